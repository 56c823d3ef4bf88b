// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The top-level window and the window messages it answers.

#include "WinControl.h"
#include "Messages.h"

enum TPosition { poDesigned, poScreenCenter };

// A top-level window. Its Width and Height are outer sizes, frame and title bar
// included, as the old desktop counted them, whether asked of the form or of
// it as a control: a sizeable frame of 4 pixels on each side and a title bar
// of 16 leave the client area 8 narrower and 24 lower. The window system
// draws the real frame.
class TForm : public TWinControl {
public:
    static constexpr int FrameWidth = 4;
    static constexpr int CaptionHeight = 16;
    static constexpr int NonClientWidth = 2 * FrameWidth;
    static constexpr int NonClientHeight = CaptionHeight + 2 * FrameWidth;

    TForm();
    ~TForm() override;

    int Width() const override;
    int Height() const override;
    int ClientWidth() const;
    int ClientHeight() const;
    void SetBounds(int left, int top, int width, int height) override;
    void SetPosition(TPosition position) { m_position = position; }

    // Raised once, when the window first takes the focus after start-up, or,
    // where nothing gives it the focus, before the first click or key reaches
    // it. Never again: not when a message closes, not on return from another
    // program.
    TNotifyEvent OnActivate;

    // Shows the window: negotiates its size and frame with the handlers below,
    // places it and gives the focus to the first control in tab order.
    void Show();
    void Close();

    // The messages as the platform sends them, for the window system and tests.
    TMinMaxInfo SendGetMinMaxInfo();
    long SendNCHitTest(int screenX, int screenY);
    // Prepares the system menu for opening: the usual states, then
    // WM_INITMENUPOPUP to the form.
    HMENU SendInitSystemMenu();

protected:
    // The usual handling of each message; a form that changes the answer calls
    // these first.
    virtual void WMGetMinMaxInfo(TWMGetMinMaxInfo& message);
    virtual void WMNCHitTest(TWMNCHitTest& message);
    virtual void WMInitMenuPopup(TWMInitMenuPopup& message);

    void CaptionChanged() override;
    // A command never runs on a window that was not activated.
    void CommandStarting() override { RaiseActivate(); }

private:
    friend class FormWidget;
    void RaiseActivate();
    void ShowSystemMenu();
    bool IsSizeable(const TMinMaxInfo& info);
    // Asks the handlers for the size limits and sets the window's size
    // limits, title bar buttons and desktop id from them (Placement.cpp).
    void SetUpFrame();
    // Puts the window where it first shows.
    void Place();
    // Once the window manager has framed the window, or told its frame's
    // size, centres the real frame, however late that comes.
    void PlaceInFrame();
    // A window of fixed size that was resized, whoever asked, is put back.
    void HoldSize();
    // The window manager told the window its size without carrying out the
    // resize the window asked for.
    void ToldSize(int width, int height);
    // The window manager keeps the window at another size: the window is
    // hidden and shown again, at its size, once.
    void HandAnew();
    // The window moved: framed, moved by the player or by another client.
    // Where it stands at its size, in its normal state, is where it goes
    // back to after a refused growing state.
    void Moved();
    // A window of fixed size that was made to grow (maximized, full-screen),
    // whoever asked, takes its normal state again, at its size, where it
    // stood.
    void RefuseGrowing();
    // For a moment, the window goes back to where it stood (GoBack) each
    // time it is moved away.
    void StartGoingBack();
    void GoBack();

    TPosition m_position = poDesigned;
    int m_designLeft = 0;
    int m_designTop = 0;
    bool m_activated = false;
    // Show has set the window up: its tab chain, its guard, its size limits
    // and its first place.
    bool m_setUp = false;
    bool m_placing = false;
    bool m_sizeable = true;
    // The client size a window of fixed size keeps.
    int m_heldWidth = 0;
    int m_heldHeight = 0;
    // Resizes put back in a row without the window manager carrying them out.
    int m_refusedHolds = 0;
    // A resize that puts the window back is asked and not carried out yet.
    bool m_puttingBack = false;
    // Where the window's inside stood, at its size and in its normal state,
    // and whether it has stood anywhere yet.
    int m_stoodLeft = 0;
    int m_stoodTop = 0;
    bool m_hasStood = false;
    // A growing state was refused a moment ago: the window goes back to where
    // it stood whenever it is moved away (GoBack, a few times at most).
    bool m_goingBack = false;
    int m_goingBackSerial = 0;
    int m_goingBackRequests = 0;
    TSystemMenu* m_systemMenu;
};

// The state of a menu command: MF_GRAYED if it is greyed, MF_ENABLED if not,
// -1 if the menu has no such command.
int GetMenuState(HMENU menu, UINT idItem, UINT flags);
