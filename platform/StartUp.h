#pragma once

// Why a start fails, in one line. While the platform starts, Qt's messages
// and whatever its libraries write to stderr (the X library's refusal,
// Wayland's complaints) are kept back: a start that fails is told in one line
// of our own that names the cause, and one that succeeds says nothing.
// Whoever asks Qt for its diagnostics with QT_DEBUG_PLUGINS or
// QT_LOGGING_RULES gets them as they come. Internal to the platform layer.

namespace StartUp {

// Whether Qt's own messages go out as they come, as asked for.
bool ShowsQtMessages();

// Keeps the libraries' output back from here on, unless Qt's messages were
// asked for. Call it before anything else of the start writes.
void KeepLibraryOutput();

// From here until Finished, a failure of the start ends the program with one
// line that names its cause; onlyWayland says that the game went to Wayland
// for want of an X display. Also installs the program's handler of Qt's
// messages, which tells a lost display in one line the whole run long.
void Begin(bool onlyWayland);

// The platform has started: the libraries' output goes out again, and what
// was kept back is forgotten.
void Finished();

} // namespace StartUp
