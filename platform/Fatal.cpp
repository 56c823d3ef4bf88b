// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The game's end when the machine fails it: the one line to the player, the
// handler of faults, bus errors, aborts and traps, the handler of an
// exception that memory ran out for, and the hook that has the latter in
// place before any library starts.

#include "Fatal.h"

#include "DisplayWatch.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <iterator>
#include <new>

namespace Fatal {

namespace {

// The lines the signal handlers write, made ahead so that telling them
// needs no memory. Named says when they are made: before that (the hook below
// runs before any constructor) they are not read.
String DisplayLost;
String OutOfMemory;
String NoMemoryToStart;
String Name;
constinit std::atomic<bool> Named = false;
constinit std::atomic<bool> Starting = false;

constinit std::atomic<int> PlayerStderr = STDERR_FILENO;

// The game keeps no files, so when the machine fails it there is nothing to
// save: the player is told in one line and the process ends at once. A
// closed stderr changes nothing. Safe in a signal handler.
[[noreturn]] void EndWithLine(const char* line)
{
    static constinit std::atomic_flag told = ATOMIC_FLAG_INIT;
    if (told.test_and_set())
        for (;;)
            pause();
    const int fd = PlayerStderr;
    for (std::size_t left = std::strlen(line); left > 0;) {
        const ssize_t written = write(fd, line, left);
        if (written <= 0 && errno != EINTR)
            break;
        if (written > 0) {
            line += written;
            left -= std::size_t(written);
        }
    }
    _exit(1);
}

// How long a fault waits for the game's own connection to the X server to
// hang up, to tell a lost display from a crash. When the server ends, the
// system closes its clients' connections one after another in the same
// moment, microseconds apart; over a forwarded or remote display each close
// travels on its own and may come a network round trip after the one that
// made Qt fault. 100 ms covers a round trip across a continent; a crash that
// is no lost display is handed on after that long, not more.
constexpr int HangUpWaitMs = 100;

// Qt does not expect the X server to end while it asks about the screens and
// may follow an empty answer into a crash; a library that found no memory
// may follow a null pointer, or end the program itself: GLib aborts (or
// traps, from g_error) after writing its own words. A fault, abort or trap
// after the server has gone is the lost display, one while memory has run
// out the lack of memory; any other goes to whoever handled it before us.
constexpr int Caught[] = {SIGSEGV, SIGBUS, SIGABRT, SIGTRAP};
struct sigaction BeforeUs[std::size(Caught)];

void OnFault(int signal)
{
    if (DisplayWatch::XServerGone(HangUpWaitMs))
        EndWithDisplayLost();
    if (MemoryExhausted())
        EndWithOutOfMemory();
    const auto caught = std::find(std::begin(Caught), std::end(Caught), signal) - std::begin(Caught);
    sigaction(signal, &BeforeUs[caught], nullptr);
    // A fault comes again from the same instruction; an abort or a trap is
    // raised again, and comes once this handler returns (g_error would go on
    // after its trap into a loop of its own).
    if (signal == SIGABRT || signal == SIGTRAP)
        raise(signal);
}

// Out of memory, Qt and the standard library throw, and nothing catches it.
constinit std::terminate_handler TerminateBefore = nullptr;

void OnTerminate()
{
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            EndWithOutOfMemory();
        } catch (...) {
        }
    }
    TerminateBefore();
}

// Under a tight limit the libraries' own start-up code, which runs before
// the game's (Qt's registers its types), may already find no memory. That is
// told in one line too, under the program file's name, the game's own name
// being unknown then. The system loader runs this first of all, before any
// object of the program is constructed: it touches only plain storage.
constinit char EarlyLine[256] = {};

void WatchFromTheStart(int argc, char** argv, char**)
{
    const char* program = argc > 0 && argv[0] ? argv[0] : "";
    if (const char* slash = std::strrchr(program, '/'))
        program = slash + 1;
    const char said[] = ": there is not enough memory to start the game\n";
    const std::size_t length = std::min(std::strlen(program), sizeof EarlyLine - sizeof said);
    std::memcpy(EarlyLine, program, length);
    std::memcpy(EarlyLine + length, said, sizeof said);
    CatchOutOfMemory();
}

[[gnu::used, gnu::section(".preinit_array")]] void (*const FromTheStart)(int, char**, char**) = WatchFromTheStart;

} // namespace

void SetProgramName(const String& name)
{
    Name = name;
    DisplayLost = name + ": the connection to the display was lost; the game ends\n";
    OutOfMemory = name + ": there is not enough memory to run the game\n";
    NoMemoryToStart = name + ": there is not enough memory to start the game\n";
    Named = true;
}

int PlayerOutput()
{
    return PlayerStderr;
}

void SetPlayerOutput(int fd)
{
    PlayerStderr = fd;
}

void EndWith(const QString& reason)
{
    EndWithLine(QStringLiteral("%1: %2\n").arg(QString::fromStdString(Named ? Name : String()), reason)
                    .toUtf8().constData());
}

void EndWithDisplayLost()
{
    EndWithLine(Named ? DisplayLost.c_str() : ": the connection to the display was lost; the game ends\n");
}

void EndWithOutOfMemory()
{
    if (!Named)
        EndWithLine(EarlyLine);
    EndWithLine(Starting ? NoMemoryToStart.c_str() : OutOfMemory.c_str());
}

void SetStarting(bool starting)
{
    Starting = starting;
}

bool MemoryExhausted()
{
    // Only reserved, never touched: the probe costs address space, not memory.
    constexpr std::size_t probe = std::size_t(16) << 20;
    const int before = errno;
    void* room = mmap(nullptr, probe, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    const bool exhausted = room == MAP_FAILED && errno == ENOMEM;
    if (room != MAP_FAILED)
        munmap(room, probe);
    errno = before;
    return exhausted;
}

void CatchFaults()
{
    struct sigaction action = {};
    action.sa_handler = OnFault;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(Caught); ++i)
        sigaction(Caught[i], &action, &BeforeUs[i]);
}

void CatchOutOfMemory()
{
    if (const std::terminate_handler before = std::set_terminate(OnTerminate); before != OnTerminate)
        TerminateBefore = before;
}

} // namespace Fatal
