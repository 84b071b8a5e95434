#pragma once
// The working-time clock of the open project: time counts while the program is the active
// application. An activation starts the clock, a deactivation adds the time since then to the
// project; saving and the project information add what has run so far. The clock reads the time
// through a function, so that tests can drive it.
#include <functional>

class TProject;

class TWorkClock {
public:
    using TClock = std::function<double()>; // now, in days

    // Clock: the source of the time (NowAsDouble when none). Active: whether the program is the
    // active application now.
    explicit TWorkClock(TClock clock = {}, bool active = true);

    void SetClock(TClock clock);
    double Now() const;
    // The project was created or opened: the clock starts now.
    void Restart();
    // The program became active: the clock starts now.
    void Activated();
    // The program stopped being active: the time so far goes to the project (if any).
    void Deactivated(TProject *project);
    // Adds the time since the last start to the project (while active) and starts again.
    void AddTo(TProject &project);
    bool Active() const { return m_active; }

private:
    TClock m_clock;
    double m_start = 0;
    bool m_active = true;
};
