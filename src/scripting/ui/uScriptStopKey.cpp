#include "scripting/ui/uScriptStopKey.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <xcb/xcb.h>

namespace {
constexpr xcb_keysym_t XK_Escape = 0xff1b, XK_Pause = 0xff13, XK_Break = 0xff6b, XK_Control_L = 0xffe3,
                       XK_Control_R = 0xffe4;
} // namespace

// A connection of its own: Qt's connection belongs to its own threads.
struct TScriptStopKey::TX {
    xcb_connection_t *Connection = nullptr;
    std::vector<xcb_keycode_t> Escape, Break, Control;

    ~TX()
    {
        if (Connection) xcb_disconnect(Connection);
    }
    bool Open()
    {
        Connection = xcb_connect(nullptr, nullptr);
        if (!Connection || xcb_connection_has_error(Connection)) return false;
        const xcb_setup_t *setup = xcb_get_setup(Connection);
        const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
            Connection, xcb_get_keyboard_mapping(Connection, setup->min_keycode, uint8_t(count)), nullptr);
        if (!map) return false;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
        const int per = map->keysyms_per_keycode;
        for (int k = 0; k < count; ++k)
            for (int j = 0; j < per; ++j) {
                const xcb_keysym_t s = syms[k * per + j];
                const auto code = xcb_keycode_t(first + k);
                if (s == XK_Escape) Escape.push_back(code);
                else if (s == XK_Pause || s == XK_Break) Break.push_back(code);
                else if (s == XK_Control_L || s == XK_Control_R) Control.push_back(code);
            }
        std::free(map);
        return !Escape.empty();
    }
    // The window and its ancestors up to the root (a window manager's frame among them).
    std::vector<xcb_window_t> Chain(xcb_window_t w) const
    {
        std::vector<xcb_window_t> chain;
        while (w != XCB_WINDOW_NONE && chain.size() < 32) {
            chain.push_back(w);
            xcb_query_tree_reply_t *tree = xcb_query_tree_reply(Connection, xcb_query_tree(Connection, w), nullptr);
            if (!tree) break;
            const xcb_window_t parent = tree->parent == tree->root ? xcb_window_t(XCB_WINDOW_NONE) : tree->parent;
            std::free(tree);
            w = parent;
        }
        return chain;
    }
    static bool Down(const uint8_t *keys, const std::vector<xcb_keycode_t> &codes)
    {
        for (xcb_keycode_t c : codes)
            if (keys[c / 8] & (1 << (c % 8))) return true;
        return false;
    }
};

TScriptStopKey::TScriptStopKey(std::function<void()> onStop) : m_onStop(std::move(onStop))
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    m_x = std::make_unique<TX>();
    m_available = m_x->Open();
    if (!m_available) m_x.reset();
}

TScriptStopKey::~TScriptStopKey()
{
    Finish();
}

void TScriptStopKey::Start(unsigned long window)
{
    if (!m_available || window == 0 || m_thread.joinable()) return;
    m_running = true;
    m_thread = std::thread([this, window] { Loop(window); });
}

void TScriptStopKey::Finish()
{
    m_running = false;
    if (m_thread.joinable()) m_thread.join();
}

void TScriptStopKey::Loop(unsigned long window)
{
    xcb_connection_t *c = m_x->Connection;
    // A key already down when the script started (the one that started it) does not count until
    // it has been let go.
    bool armed = false;
    const std::vector<xcb_window_t> frame = m_x->Chain(xcb_window_t(window));
    while (m_running) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
        xcb_get_input_focus_reply_t *focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        if (!keymap || !focus) {
            std::free(keymap);
            std::free(focus);
            return;
        }
        // The focus is on our window, inside it, or on the frame around it.
        bool ours = false;
        if (focus->focus > XCB_INPUT_FOCUS_POINTER_ROOT) {
            const std::vector<xcb_window_t> up = m_x->Chain(focus->focus);
            ours = std::find(up.begin(), up.end(), xcb_window_t(window)) != up.end() ||
                   std::find(frame.begin(), frame.end(), focus->focus) != frame.end();
        }
        const bool stop = TX::Down(keymap->keys, m_x->Escape) ||
                          (TX::Down(keymap->keys, m_x->Break) && TX::Down(keymap->keys, m_x->Control));
        std::free(keymap);
        std::free(focus);
        if (!stop) armed = true;
        else if (armed && ours) {
            m_onStop();
            armed = false;
        }
    }
}
