// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The one command that runs, and everything that waits for its end: the
// player's clicks and keys, a screen reader's presses and toggles, a close
// that the window manager asks for. No command starts inside another.

#include <functional>

class QAbstractButton;
class QObject;
class QWidget;

namespace CommandQueue {

// As many held events as the old desktop's queue kept for a window; the rest
// of a flood is dropped, the oldest kept.
constexpr int MaxHeld = 10000;

// Whether a command runs now.
bool Running();

// Nothing runs and nothing waits.
bool Idle();

// Runs command as the running command, or, if one runs already, holds it
// until that one and everything held before it have ended. However the
// command ends, even by an exception, it no longer runs afterwards.
void Run(QObject* window, std::function<void()> command);

// Work for when nothing runs and nothing held before it waits: at once if so,
// held otherwise.
void AfterCommand(QObject* window, std::function<void()> work);

// Holds work for its turn even when nothing runs: after the running command
// and everything held before it.
void Queue(QObject* window, std::function<void()> work);

// Holds the clicks and keys that reach the window (a shown top-level
// widget) while a command runs or held work waits, and hands each on in its
// turn.
void HoldInput(QWidget* window);

// A button of a control: its click is the control's command, and a screen
// reader's press or toggle waits its turn like a click. A button that does
// not show when the screen reader acts (hidden, or covered by another
// control) is not pressed.
// (CommandQueueButtons.cpp)
void MakeClickable(QAbstractButton* button, std::function<void()> click);

} // namespace CommandQueue
