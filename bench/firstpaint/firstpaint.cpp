// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// Starts a program and tells, from outside, when its window was first painted.
//
// It asks the X server (the X DAMAGE extension) to report every change to the
// contents of each top-level window that appears, so it learns of each paint
// as soon as the server has carried it out, without polling; after each
// report it reads the window's pixels back. Once the window has shown the
// same picture for the settling time, that picture counts as the finished
// window, and:
//   first paint = the first picture that agrees with the finished one in at
//                 least 99 % of its pixels (what is left may be a focus frame
//                 that comes with the activation);
//   settled     = the first picture identical to the finished one.
// Both are counted from just before the program is started (fork and exec
// included). The program knows nothing of this: it is measured as it runs.
// The resolution: the report reaches us well under a millisecond after the
// server drew; reading the pixels back takes about a millisecond more, which
// is not counted (the time is taken when the report arrives).
//
// Usage: bench_firstpaint [--size WxH] [--settle MS] [--timeout MS] [--save PREFIX] -- COMMAND [ARGS...]
// Prints "FIRST_PAINT_MS SETTLED_MS PICTURES CPU_MS" and ends the program
// (SIGTERM); CPU_MS is the processor time the program (all its threads) had
// used at its first paint, which depends less on a busy machine than the time.
// --save writes each picture seen as PREFIX-N-MS.ppm, to look at.
// Exit code 0, or 2 when it could not tell (no display, no DAMAGE, no window).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0; // windows come and go under us; a failed request just means "not this one"
}

struct Picture {
    double ms;
    double cpuMs; // processor time the program had used by then
    std::vector<std::uint32_t> pixels;
};

// Processor time used so far by all threads of a process, in milliseconds,
// from the scheduler's nanosecond counts.
double CpuMs(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task", int(pid));
    double ns = 0;
    if (DIR* tasks = opendir(path)) {
        while (const dirent* task = readdir(tasks)) {
            if (task->d_name[0] == '.')
                continue;
            char file[512];
            std::snprintf(file, sizeof file, "%s/%s/schedstat", path, task->d_name);
            if (FILE* f = std::fopen(file, "r")) {
                unsigned long long run = 0;
                if (std::fscanf(f, "%llu", &run) == 1)
                    ns += double(run);
                std::fclose(f);
            }
        }
        closedir(tasks);
    }
    return ns / 1e6;
}

// The window's pixels, or nothing if it cannot be read (not viewable yet).
bool Read(Display* display, Window window, int width, int height, std::vector<std::uint32_t>& out)
{
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    const bool ok = image->bits_per_pixel == 32;
    if (ok) {
        out.resize(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(&out[std::size_t(y) * std::size_t(width)], image->data + std::ptrdiff_t(y) * image->bytes_per_line,
                        std::size_t(width) * 4);
        for (auto& p : out)
            p &= 0xFFFFFFu; // depth 24: the top byte is padding
    }
    XDestroyImage(image);
    return ok;
}

void Stop(pid_t child)
{
    kill(child, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(20000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char* argv[])
{
    int width = 672, height = 409, settleMs = 1000, timeoutMs = 20000;
    const char* save = nullptr;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc)
            settleMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            timeoutMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc)
            save = argv[++i];
    }
    if (i + 1 >= argc) {
        std::fputs("usage: bench_firstpaint [--size WxH] [--settle MS] [--timeout MS] [--save PREFIX] -- COMMAND...\n",
                   stderr);
        return 2;
    }
    char** command = argv + i + 1;

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("bench_firstpaint: no X display\n", stderr);
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fputs("bench_firstpaint: the X server has no DAMAGE extension\n", stderr);
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    if (child < 0) {
        std::perror("bench_firstpaint: fork");
        return 2;
    }

    std::map<Window, Damage> watched;
    Window target = 0;
    std::vector<Picture> pictures;
    std::vector<std::uint32_t> pixels;
    Clock::time_point settledAt = Clock::time_point::max();
    const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
    const int fd = ConnectionNumber(display);
    bool ended = false;

    while (Clock::now() < deadline && Clock::now() < settledAt) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root
                && !event.xcreatewindow.override_redirect) {
                const Window w = event.xcreatewindow.window;
                watched[w] = XDamageCreate(display, w, XDamageReportNonEmpty);
            } else if (event.type == damageEvent + XDamageNotify) {
                const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
                const Clock::time_point seen = Clock::now();
                XDamageSubtract(display, notify.damage, None, None);
                if (!target) {
                    XWindowAttributes a;
                    if (XGetWindowAttributes(display, notify.drawable, &a) && a.width == width
                        && a.height == height && a.map_state == IsViewable)
                        target = notify.drawable;
                }
                if (notify.drawable != target || !Read(display, target, width, height, pixels))
                    continue;
                if (pictures.empty() || pictures.back().pixels != pixels) {
                    pictures.push_back({Ms(start, seen), CpuMs(child), pixels});
                    settledAt = seen + std::chrono::milliseconds(settleMs);
                }
            }
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            ended = true;
            break;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 20);
    }
    if (!ended)
        Stop(child);
    for (auto& [w, damage] : watched)
        XDamageDestroy(display, damage);
    XCloseDisplay(display);

    if (ended || pictures.empty() || Clock::now() < settledAt) {
        std::fprintf(stderr, "bench_firstpaint: %s\n",
                     ended ? "the program ended before its window settled"
                           : pictures.empty() ? "no window of that size was painted" : "the window never settled");
        return 2;
    }
    if (save) {
        for (std::size_t n = 0; n < pictures.size(); ++n) {
            char name[4096];
            std::snprintf(name, sizeof name, "%s-%zu-%.0f.ppm", save, n + 1, pictures[n].ms);
            if (FILE* f = std::fopen(name, "wb")) {
                std::fprintf(f, "P6\n%d %d\n255\n", width, height);
                for (const std::uint32_t p : pictures[n].pixels) {
                    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                                  static_cast<unsigned char>(p)};
                    std::fwrite(rgb, 1, 3, f);
                }
                std::fclose(f);
            }
        }
    }
    const std::vector<std::uint32_t>& finished = pictures.back().pixels;
    double firstPaint = -1, settled = -1, firstPaintCpu = -1;
    for (const Picture& picture : pictures) {
        std::size_t same = 0;
        for (std::size_t k = 0; k < finished.size(); ++k)
            same += picture.pixels[k] == finished[k];
        if (firstPaint < 0 && double(same) >= 0.99 * double(finished.size())) {
            firstPaint = picture.ms;
            firstPaintCpu = picture.cpuMs;
        }
        if (settled < 0 && same == finished.size())
            settled = picture.ms;
    }
    std::printf("%.1f %.1f %zu %.1f\n", firstPaint, settled, pictures.size(), firstPaintCpu);
    return 0;
}
