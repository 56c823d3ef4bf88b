// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// A window manager that tells a window's frame late, as a busy one does. It
// maps each window where the window asks, carries out every move and resize
// asked of it, and tells the frame it gives a window (_NET_FRAME_EXTENTS, also
// when asked beforehand by _NET_REQUEST_FRAME_EXTENTS) only after a delay. Like
// a window manager that frames a window without moving it, it never moves
// the window itself; it draws no frame. A frame of 0 0 0 0 is a window manager
// that frames without a border and says so. Given "unasked", it does not offer
// to tell the frame beforehand, and tells it only once the window is mapped.
// Usage: late_frame_wm DELAY_MS LEFT RIGHT TOP BOTTOM [unasked]   (runs until killed)

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Asks the server for the number of a named atom and waits for the answer. The 0 lets the server
// create a name it does not know yet, so XCB_ATOM_NONE comes back only when no reply arrives.
xcb_atom_t Atom(xcb_connection_t* x, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

int main(int argc, char** argv)
{
    const bool unasked = argc == 7 && std::strcmp(argv[6], "unasked") == 0;
    if (argc != 6 && !unasked) {
        std::fprintf(stderr, "usage: %s DELAY_MS LEFT RIGHT TOP BOTTOM [unasked]\n", argv[0]);
        return 2;
    }
    const auto delay = std::chrono::milliseconds(std::atoi(argv[1]));
    const uint32_t extents[4] = {uint32_t(std::atoi(argv[2])), uint32_t(std::atoi(argv[3])),
                                 uint32_t(std::atoi(argv[4])), uint32_t(std::atoi(argv[5]))};
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "late_frame_wm: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* error =
            xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask))) {
        std::fprintf(stderr, "late_frame_wm: another window manager runs\n");
        std::free(error);
        return 1;
    }

    const xcb_atom_t frameExtents = Atom(x, "_NET_FRAME_EXTENTS");
    const xcb_atom_t requestExtents = Atom(x, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t check = Atom(x, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t supported[] = {frameExtents, check, requestExtents};
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, root, Atom(x, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
                        unasked ? 2 : 3, supported);
    const xcb_window_t self = xcb_generate_id(x);
    xcb_create_window(x, XCB_COPY_FROM_PARENT, self, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, self, check, XCB_ATOM_WINDOW, 32, 1, &self);
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, root, check, XCB_ATOM_WINDOW, 32, 1, &self);
    xcb_flush(x);

    // The windows whose frame is still to be told, and when.
    std::map<xcb_window_t, Clock::time_point> due;
    const auto tellLater = [&](xcb_window_t window) {
        if (!due.count(window))
            due[window] = Clock::now() + delay;
    };
    pollfd display = {xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            switch (event->response_type & 0x7f) {
            case XCB_MAP_REQUEST: {
                const auto* map = reinterpret_cast<xcb_map_request_event_t*>(event);
                xcb_map_window(x, map->window);
                tellLater(map->window);
                break;
            }
            case XCB_CONFIGURE_REQUEST: {
                const auto* ask = reinterpret_cast<xcb_configure_request_event_t*>(event);
                uint32_t values[7];
                int n = 0;
                if (ask->value_mask & XCB_CONFIG_WINDOW_X) values[n++] = uint32_t(ask->x);
                if (ask->value_mask & XCB_CONFIG_WINDOW_Y) values[n++] = uint32_t(ask->y);
                if (ask->value_mask & XCB_CONFIG_WINDOW_WIDTH) values[n++] = ask->width;
                if (ask->value_mask & XCB_CONFIG_WINDOW_HEIGHT) values[n++] = ask->height;
                if (ask->value_mask & XCB_CONFIG_WINDOW_BORDER_WIDTH) values[n++] = ask->border_width;
                if (ask->value_mask & XCB_CONFIG_WINDOW_SIBLING) values[n++] = ask->sibling;
                if (ask->value_mask & XCB_CONFIG_WINDOW_STACK_MODE) values[n++] = ask->stack_mode;
                xcb_configure_window(x, ask->window, ask->value_mask, values);
                break;
            }
            case XCB_CLIENT_MESSAGE: {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == requestExtents && !unasked)
                    tellLater(message->window);
                break;
            }
            case XCB_DESTROY_NOTIFY:
                due.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
                break;
            default:
                break;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(x))
            return 0;
        const auto now = Clock::now();
        for (auto it = due.begin(); it != due.end();) {
            if (it->second <= now) {
                xcb_change_property(x, XCB_PROP_MODE_REPLACE, it->first, frameExtents, XCB_ATOM_CARDINAL, 32, 4,
                                    extents);
                it = due.erase(it);
            } else {
                ++it;
            }
        }
        xcb_flush(x);
        poll(&display, 1, due.empty() ? -1 : 5);
    }
}
