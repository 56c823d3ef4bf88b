// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// Why a start fails, in one line. While the platform starts, Qt's messages
// and whatever its libraries write to stderr (the X library's refusal,
// Wayland's complaints) are kept back: a start that fails is told in one line
// of our own that names the cause, and one that succeeds says nothing.
// Whoever asks Qt for its diagnostics with QT_DEBUG_PLUGINS or
// QT_LOGGING_RULES gets them as they come. Internal to the platform layer.
//
// Five files do it: StartUp.cpp follows the start and reads Qt's messages,
// QtDiagnostics.cpp decides whether Qt's own messages go out as they come,
// StartOutput.cpp keeps the libraries' output back, StartFailure.cpp names
// the cause of a failed start, StartWatch.cpp watches for a start stuck for
// want of memory.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace StartUp {

// What one of Qt's messages tells the game.
enum class QtMessageMeaning {
    Ordinary,    // passed on as Qt would
    DisplayLost, // the game ends: the connection to the display was lost
    OutOfMemory, // the game ends: there is not enough memory
    ScreenReaderLate, // Qt's bridge gave up waiting for the screen reader's
                      // answer on a key: nothing is said (the keypad keys it
                      // hands on are dropped, see ScreenReaderKeys.h)
    ScreenReaderMixUp, // the bridge found an answer without its key, after it
                       // gave up waiting: nothing is said
    NoEgl, // Qt's Wayland plugin could not start EGL on the display, as when
           // the compositor ends while the window is made: the game draws
           // without it, and nothing is said unless Qt's messages are asked
           // for (a display that ended is told when Qt finds it gone)
    ScreenReaderBridge, // the bridge's own bookkeeping (an object the screen
                        // reader asked for that is gone, an event it does
                        // not pass on): nothing is said unless Qt's messages
                        // are asked for
};

// The meaning of one of Qt's messages; displayAlive says whether the display
// is still there as far as the game can tell (its own connection to the X
// server holds), and category is the message's logging category, if it has
// one. Once the display has gone, whatever Qt says is about that.
QtMessageMeaning MeaningOf(const QString& message, bool displayAlive, const char* category = nullptr);

// Whether Qt's own messages go out as they come, as asked for.
bool ShowsQtMessages();

// The start begins: the libraries' output is kept back from here on, unless
// Qt's messages were asked for, and the lack of memory is told as a start
// that failed. Call it before anything else of the start writes, the font
// configuration included.
void KeepLibraryOutput();

// From here until Finished, a failure of the start ends the program with one
// line that names its cause; onlyWayland says that the game went to Wayland
// for want of an X display. Also installs the program's handler of Qt's
// messages, which tells a lost display and the lack of memory in one line
// the whole run long.
void Begin(bool onlyWayland);

// The platform has started: the libraries' output goes out again, and what
// was kept back is forgotten. Where it told that memory ran out (the font
// configuration may go on without it), the game ends in one line after all.
void Finished();

// Between the start's own files.

// Whether the words are those in which Qt and the libraries under it say
// that memory ran out.
bool NamesLackOfMemory(const QString& text);
// The first kilobytes that the libraries wrote to stderr while kept back.
QString LibraryOutput();
// The libraries' output goes to the player's stderr again.
void ReleaseLibraryOutput();
// Why the platform did not start, in the words the player needs, from Qt's
// fatal message, the messages before it and the libraries' output; ends the
// program at once where memory ran out or the display has gone.
QString Failure(const QString& fatal, const QStringList& messages, bool onlyWayland);

// What a start that failed is told from.
struct StartFacts {
    QString fatal;            // Qt's fatal message
    QStringList messages;     // Qt's messages before it
    QString libraryOutput;    // what the libraries wrote to stderr meanwhile
    bool onlyWayland = false; // the game went to Wayland for want of an X display
    bool memoryExhausted = false;
    QString platforms;        // QT_QPA_PLATFORM
    QString display;          // DISPLAY
    QString waylandDisplay;   // WAYLAND_DISPLAY
    QString runtimeDir;       // XDG_RUNTIME_DIR
    bool watchingX = false;   // the game's own connection to the X server holds
    QString missingScreen;    // the screen DISPLAY names that the server lacks, in words
    QString refusal;          // the X server's reason for refusing the game
    // Asked only where they matter: whether the X server has gone (which
    // waits a moment), and why the system loader does not load a plugin.
    std::function<bool()> xServerGone;
    std::function<QString(const QString& plugin)> pluginLoadError;
};
// How a failed start ends: told in its own line, or as a lost display or
// the lack of memory.
enum class StartEnd { Told, DisplayLost, OutOfMemory };
struct FailedStart {
    StartEnd end;
    QString line; // where told
};
FailedStart FailureOf(const StartFacts& facts);
// Watches, while running holds, for a start stuck for want of memory.
void WatchForStuckStart(const std::atomic<bool>& running);

} // namespace StartUp
