/*
 * Measures working time as the span from m_start to Now. Construction, SetClock, Restart,
 * Activated and AddTo each reset that start, and AddTo credits the span to the project only while
 * the clock is active.
 */
#include "projects/uWorkClock.h"

#include "core/uUtils.h"
#include "projects/uProject.h"

TWorkClock::TWorkClock(TClock clock, bool active) : m_clock(std::move(clock)), m_active(active)
{
    m_start = Now();
}

void TWorkClock::SetClock(TClock clock)
{
    m_clock = std::move(clock);
    m_start = Now();
}

double TWorkClock::Now() const
{
    return m_clock ? m_clock() : NowAsDouble();
}

void TWorkClock::Restart()
{
    m_start = Now();
}

void TWorkClock::Activated()
{
    m_active = true;
    m_start = Now();
}

void TWorkClock::Deactivated(TProject *project)
{
    if (project) AddTo(*project);
    m_active = false;
}

void TWorkClock::AddTo(TProject &project)
{
    const double now = Now();
    // Time while another application was active is not the project's.
    if (m_active && now > m_start) project.AddWorkTime(now - m_start);
    m_start = now;
}
