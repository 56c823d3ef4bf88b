#pragma once

// The frame a window manager will put around a top-level window, asked for
// before the window shows. Internal to the platform layer.

#include <QMargins>

#include <cstdint>

class QWidget;
struct xcb_connection_t;

// Asks the window manager of the X display, on creation, what frame it will
// give the window, which must not show yet; the answer comes meanwhile, and
// Answer waits for it. The window is made (given its X window) if the window
// manager is asked.
class FrameQuestion {
public:
    explicit FrameQuestion(QWidget* window);

    // The frame's breadth on each side, or null margins where the window
    // manager cannot say (no X display, no window manager, or one that does
    // not answer such questions, or not soon).
    QMargins Answer() const;
    bool Asked() const { return m_extents != 0; }

private:
    xcb_connection_t* m_x = nullptr;
    std::uint32_t m_window = 0;
    std::uint32_t m_extents = 0; // the atom of the answer; 0 if nobody was asked
};

// Sends what the program has asked of the X display so far on its way now,
// not when the event loop next runs; nothing elsewhere.
void SendToDisplayNow();
