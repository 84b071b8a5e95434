#pragma once
// The stop key of a script that never gives the event loop a turn (a loop that calls no editor
// object): while a script runs, a thread asks the X server every few hundredths of a second
// whether Escape (or Ctrl+Break) is down while the window has the keyboard focus, and calls the
// stop handler from that thread. Other platforms rely on the key events the window gets between
// the script's calls into the editor.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class TScriptStopKey {
public:
    // OnStop is called from the watching thread; it must be thread-safe.
    explicit TScriptStopKey(std::function<void()> onStop);
    ~TScriptStopKey();
    TScriptStopKey(const TScriptStopKey &) = delete;
    TScriptStopKey &operator=(const TScriptStopKey &) = delete;

    // Watches while a script runs; Window: the native id of the main window (0: do not watch).
    void Start(unsigned long window);
    void Finish();
    // Whether this display can be watched (an X server).
    bool Available() const { return m_available; }

private:
    struct TX;
    void Loop(unsigned long window);
    std::function<void()> m_onStop;
    std::unique_ptr<TX> m_x;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    bool m_available = false;
};
