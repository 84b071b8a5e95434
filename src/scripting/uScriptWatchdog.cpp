#include "scripting/uScriptWatchdog.h"

TScriptWatchdog::TScriptWatchdog(std::function<void()> onTimeout) : m_onTimeout(std::move(onTimeout)) {}

TScriptWatchdog::~TScriptWatchdog()
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void TScriptWatchdog::Start(int milliseconds)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_timedOut = false;
    m_armed = milliseconds > 0;
    if (!m_armed) return;
    m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The thread is made when a limit is first needed, so runs without one cost nothing.
    if (!m_thread.joinable()) m_thread = std::thread([this] { Loop(); });
    m_wake.notify_all();
}

bool TScriptWatchdog::Finish()
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_armed = false;
    m_wake.notify_all();
    return m_timedOut;
}

void TScriptWatchdog::Loop()
{
    std::unique_lock<std::mutex> l(m_mutex);
    while (!m_quit) {
        if (!m_armed) {
            m_wake.wait(l);
            continue;
        }
        if (m_wake.wait_until(l, m_deadline) != std::cv_status::timeout) continue;
        if (m_armed && !m_quit && std::chrono::steady_clock::now() >= m_deadline) {
            m_armed = false;
            m_timedOut = true;
            // The handler only flags the engine; holding the lock keeps Finish from returning
            // before the flag is set, so a finished run is never interrupted afterwards.
            m_onTimeout();
        }
    }
}
