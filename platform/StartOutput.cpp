// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// What the libraries write to stderr while the platform starts, kept back in a
// file of memory and let out again when the start has succeeded.

#include "StartUp.h"

#include "Fatal.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#endif

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace StartUp {

namespace {

int Kept = -1; // the file that stands in for stderr meanwhile

} // namespace

QString LibraryOutput()
{
    if (Kept < 0)
        return {};
    char text[4096];
    const ssize_t read = pread(Kept, text, sizeof text, 0);
    return read > 0 ? QString::fromLocal8Bit(text, read) : QString();
}

void ReleaseLibraryOutput()
{
    if (Kept < 0)
        return;
    const int original = Fatal::PlayerOutput();
    dup2(original, STDERR_FILENO);
    Fatal::SetPlayerOutput(STDERR_FILENO);
    close(original);
    close(Kept);
    Kept = -1;
}

void KeepLibraryOutput()
{
    Fatal::SetStarting(true);
    if (ShowsQtMessages())
        return;
    const int kept = memfd_create("start-output", MFD_CLOEXEC);
    const int original = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (kept >= 0 && original >= 0 && dup2(kept, STDERR_FILENO) >= 0) {
        Kept = kept;
        Fatal::SetPlayerOutput(original);
#ifdef __SANITIZE_ADDRESS__
        // A sanitizer's report written meanwhile reaches the developer after all.
        __sanitizer_set_death_callback([] {
            char text[4096];
            for (off_t at = 0;;) {
                const ssize_t read = pread(Kept, text, sizeof text, at);
                if (read <= 0 || write(Fatal::PlayerOutput(), text, std::size_t(read)) != read)
                    break;
                at += read;
            }
        });
#endif
        return;
    }
    if (kept >= 0)
        close(kept);
    if (original >= 0)
        close(original);
}

} // namespace StartUp
