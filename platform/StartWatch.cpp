// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The watch over a start stuck for want of memory. Short of memory, Qt's X11
// plugin may give up a connection it has half made and then wait for ever for
// its own thread that reads the display's events.

#include "StartUp.h"

#include "Fatal.h"

#include <pthread.h>

#include <ctime>

namespace StartUp {

namespace {

clockid_t StartClock;

// While the platform starts, the watch looks twice a second: a start whose
// thread has not run since the last look while the address space is used up
// is stuck for want of memory, and is told so.
void* WatchTheStart(void* running)
{
    const auto& starting = *static_cast<const std::atomic<bool>*>(running);
    timespec before{};
    clock_gettime(StartClock, &before);
    while (starting) {
        const timespec pause{0, 500'000'000};
        nanosleep(&pause, nullptr);
        timespec now{};
        clock_gettime(StartClock, &now);
        if (starting && now.tv_sec == before.tv_sec && now.tv_nsec == before.tv_nsec && Fatal::MemoryExhausted())
            Fatal::EndWithOutOfMemory();
        before = now;
    }
    return nullptr;
}

} // namespace

// The watch's thread is small: a thread's usual stack would take megabytes of
// the very address space it watches.
void WatchForStuckStart(const std::atomic<bool>& running)
{
    if (pthread_getcpuclockid(pthread_self(), &StartClock) != 0)
        return;
    pthread_attr_t small;
    if (pthread_attr_init(&small) != 0)
        return;
    pthread_attr_setstacksize(&small, 64 * 1024);
    pthread_attr_setdetachstate(&small, PTHREAD_CREATE_DETACHED);
    pthread_t watch;
    pthread_create(&watch, &small, WatchTheStart, const_cast<std::atomic<bool>*>(&running));
    pthread_attr_destroy(&small);
}

} // namespace StartUp
