// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// Sending what the program has asked of the X display on its way at once.
// Internal to the platform layer.

// Sends what the program has asked of the X display so far on its way now,
// not when the event loop next runs; nothing elsewhere.
void SendToDisplayNow();
