// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The few window messages the game answers, with the old desktop's numbers.
// The platform sends them as the old desktop did: when the window's size is
// negotiated, when a point of its frame is tested, and when its system menu
// opens; the form's answers decide how the window system treats the window.

using UINT = unsigned int;

struct TSystemMenu;
using HMENU = TSystemMenu*;

constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_INITMENUPOPUP = 0x0117;

// Hit-test answers: where on the window a point lies.
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTLEFT = 10;
constexpr int HTRIGHT = 11;
constexpr int HTTOP = 12;
constexpr int HTTOPLEFT = 13;
constexpr int HTTOPRIGHT = 14;
constexpr int HTBOTTOM = 15;
constexpr int HTBOTTOMLEFT = 16;
constexpr int HTBOTTOMRIGHT = 17;

// System menu commands.
constexpr UINT SC_SIZE = 0xF000;
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_RESTORE = 0xF120;

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;

struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
};

// Sizes are the window's outer sizes, frame and title bar included. The
// window is never maximized, so only the tracking limits are asked for.
struct TMinMaxInfo {
    TPoint ptMinTrackSize;
    TPoint ptMaxTrackSize;
};

struct TWMGetMinMaxInfo {
    UINT Msg = WM_GETMINMAXINFO;
    TMinMaxInfo* MinMaxInfo = nullptr;
    long Result = 0;
};

// XPos and YPos are screen coordinates; Result is the hit-test answer.
struct TWMNCHitTest {
    UINT Msg = WM_NCHITTEST;
    int XPos = 0;
    int YPos = 0;
    long Result = HTNOWHERE;
};

struct TWMInitMenuPopup {
    UINT Msg = WM_INITMENUPOPUP;
    HMENU MenuPopup = nullptr;
    int Pos = 0;
    bool SystemMenu = false;
    long Result = 0;
};

// Greys or enables a command of a menu; returns the command's previous state
// (MF_ENABLED or MF_GRAYED), or -1 if the menu has no such command.
int EnableMenuItem(HMENU menu, UINT idEnableItem, UINT uEnable);
