#include "DisplayWatch.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <new>

namespace DisplayWatch {

namespace {

// The lines the signal handlers write, made ahead so that telling them
// needs no memory.
String Name;
String DisplayLost;
String OutOfMemory;
String NoMemoryToStart;
std::atomic<bool> Starting = false;

std::atomic<int> PlayerStderr = STDERR_FILENO;

// The game keeps no files, so when the machine fails it there is nothing to
// save: the player is told in one line and the process ends at once. A
// closed stderr changes nothing. Safe in a signal handler.
[[noreturn]] void EndWithLine(const char* line)
{
    static std::atomic_flag told = ATOMIC_FLAG_INIT;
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

// Our own connection to the X server, opened before Qt's and kept the whole
// run: it tells whether the server is still there when Qt cannot say so.
xcb_connection_t* XWatch = nullptr;
std::atomic<int> XWatchSocket = -1; // read in signal handlers
QString XRefusal;

// Qt does not expect the X server to end while it asks about the screens and
// may follow an empty answer into a crash; a library that found no memory
// may follow a null pointer. A fault after the server has gone is the lost
// display, one while memory has run out the lack of memory; any other fault
// goes to whoever handled it before us.
struct sigaction BeforeUs[2];

void OnFault(int signal)
{
    if (XServerGone(500))
        EndWithLine(DisplayLost.c_str());
    if (MemoryExhausted())
        EndWithOutOfMemory();
    sigaction(signal, &BeforeUs[signal == SIGBUS], nullptr);
}

// Out of memory, Qt and the standard library throw, and nothing catches it.
std::terminate_handler TerminateBefore = nullptr;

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
// being unknown then. The system loader runs this first of all.
char EarlyLine[256];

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
    EndWithLine(QStringLiteral("%1: %2\n").arg(QString::fromStdString(Name), reason).toUtf8().constData());
}

void EndWithDisplayLost()
{
    EndWithLine(DisplayLost.c_str());
}

void EndWithOutOfMemory()
{
    if (Name.empty())
        EndWithLine(EarlyLine);
    EndWithLine(Starting ? NoMemoryToStart.c_str() : OutOfMemory.c_str());
}

void SetStarting(bool starting)
{
    Starting = starting;
}

void WatchX(bool showRefusal)
{
    // The library writes the server's reason for a refusal to stderr; it is
    // kept for the player's line even when Qt's diagnostics go out as they come.
    const int reason = memfd_create("x-refusal", MFD_CLOEXEC);
    const int before = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const bool keep = reason >= 0 && before >= 0 && dup2(reason, STDERR_FILENO) >= 0;
    XWatch = xcb_connect(nullptr, nullptr);
    if (keep)
        dup2(before, STDERR_FILENO);
    if (before >= 0)
        close(before);
    if (xcb_connection_has_error(XWatch)) {
        char text[1024];
        const ssize_t read = keep ? pread(reason, text, sizeof text, 0) : 0;
        if (read > 0) {
            if (showRefusal)
                (void)!write(STDERR_FILENO, text, std::size_t(read));
            XRefusal = QString::fromLocal8Bit(text, read).section(QLatin1Char('\n'), 0, 0).trimmed();
        }
        xcb_disconnect(XWatch);
        XWatch = nullptr;
    } else {
        XWatchSocket = xcb_get_file_descriptor(XWatch);
    }
    if (reason >= 0)
        close(reason);
}

bool WatchingX()
{
    return XWatch != nullptr;
}

QString Refusal()
{
    return XRefusal;
}

void StopWatchingX()
{
    if (!XWatch)
        return;
    XWatchSocket = -1;
    xcb_disconnect(XWatch);
    XWatch = nullptr;
}

bool XServerGone(int waitMs)
{
    const int watched = XWatchSocket;
    if (watched < 0)
        return false;
    // The server may have sent us an event everybody gets (the keyboard's
    // mapping changed), which stays unread: the hang-up says it all.
    pollfd watch{watched, POLLIN | POLLRDHUP, 0};
    if (poll(&watch, 1, waitMs) <= 0)
        return false;
    if (watch.revents & (POLLHUP | POLLERR | POLLRDHUP))
        return true;
    char byte = 0;
    const ssize_t got = recv(watched, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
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
    sigaction(SIGSEGV, &action, &BeforeUs[0]);
    sigaction(SIGBUS, &action, &BeforeUs[1]);
}

void CatchOutOfMemory()
{
    if (const std::terminate_handler before = std::set_terminate(OnTerminate); before != OnTerminate)
        TerminateBefore = before;
}

} // namespace DisplayWatch
