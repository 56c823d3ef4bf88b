// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The game's end when the machine fails it: the display gone, a fault after
// it has gone, memory run out. Each ends the program at once with one line to
// the player and exit code 1, without running any destructor inside a
// toolkit that has just lost its display. Internal to the platform layer.

#include "Types.h"

#include <QString>

namespace Fatal {

// The program's name, with which every line to the player begins. Set it
// first: the lines that the signal handlers write are made here, ahead.
void SetProgramName(const String& name);

// Where the player's lines go: the standard error the program was started
// with, also while the start keeps the libraries' own output back. Safe to
// read in a signal handler.
int PlayerOutput();
void SetPlayerOutput(int fd);

// Tells the player why the game ends, in one line after the program's name,
// and ends the program with exit code 1. Whichever thread tells first is
// heard; any other waits for the end. The two fixed lines are safe in a
// signal handler; the lack of memory is told as a start that failed while
// the platform starts.
[[noreturn]] void EndWith(const QString& reason);
[[noreturn]] void EndWithDisplayLost();
[[noreturn]] void EndWithOutOfMemory();
void SetStarting(bool starting);

// Whether memory has run out: the program could not take a few megabytes
// more of its address space, as under a tight ulimit -v. Safe in a signal
// handler.
bool MemoryExhausted();

// A segmentation fault, bus error, abort or trap after the X server has gone
// is the lost display, and one while memory has run out is the lack of memory
// (a library that found no memory may follow a null pointer, or abort as
// GLib does), each told as such; any other is left to whoever handled it
// before.
void CatchFaults();

// An exception that nobody catches because memory ran out is told in one line
// instead of an abort; any other ends the program as before. Already so
// before the libraries' own start-up code runs, under the program file's
// name until SetProgramName.
void CatchOutOfMemory();

} // namespace Fatal
