#pragma once
// Stops scripts that run too long. A watchdog thread waits while a script runs and calls the
// time-out handler (from that thread) when the script is still running after the limit; the
// handler asks the engine to stop. Start/Finish bracket one outermost script run.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TScriptWatchdog {
public:
    explicit TScriptWatchdog(std::function<void()> onTimeout);
    ~TScriptWatchdog();
    TScriptWatchdog(const TScriptWatchdog &) = delete;
    TScriptWatchdog &operator=(const TScriptWatchdog &) = delete;

    // Arms the watchdog for a run of at most Milliseconds (0 or less: no limit).
    void Start(int milliseconds);
    // Disarms it; true when the run was stopped by the time-out.
    bool Finish();

private:
    void Loop();

    std::function<void()> m_onTimeout;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_quit = false;
    bool m_armed = false;
    bool m_timedOut = false;
    std::chrono::steady_clock::time_point m_deadline;
};
