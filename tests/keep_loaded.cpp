// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// For the sanitizer run only: preloaded into the tests' processes, it makes
// dlclose() keep every module loaded until the process ends. LeakSanitizer
// looks at exit for pointers in the loaded modules' data and names a module
// in a report by its mapping; a module that a library unloaded before then
// takes both with it, so what it still held shows as a leak of an
// "<unknown module>" that no suppression can name. Kept loaded, such memory
// is as reachable as a loaded library's, and a true leak in the module is
// reported with its name. Built without the sanitizers, as it is also
// preloaded into the uninstrumented programs the tests start.

extern "C" int dlclose(void*)
{
    return 0;
}
