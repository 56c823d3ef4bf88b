// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The application object: the start of the platform, the message loop and the
// program's identity.

#include "Types.h"

#include <functional>
#include <memory>
#include <vector>

class QApplication;
class TForm;

// Who the program is to the player and the desktop, handed to the platform
// once, by Initialize: the name that begins every line the program tells the
// player, the id under which its desktop entry, icons and metadata are
// installed, and the window icon, as the lines of an XPM picture built into
// the program.
struct TAppIdentity {
    String Name;
    String DesktopId;
    const char* const* Icon = nullptr;
};

// The application object: it sets up the desktop's look, owns the forms and
// runs the message loop until the main form closes. The program has one, made
// at start and never destroyed (see Application.cpp).
class TApplication {
public:
    TApplication();
    ~TApplication();

    // Sets up the platform: the X display if there is one, else a Wayland
    // display. When the platform cannot start (no display, a display that
    // refuses, a missing plugin, no screen, too little memory), and whenever
    // the display is lost later, the player is told why in one line and the
    // program ends with exit code 1. It never starts a session bus of its own.
    void Initialize(int& argc, char** argv, const TAppIdentity& identity);

    // Creates a form; the first one created is the main form.
    template <class T>
    void CreateForm(T*& form)
    {
        form = new T();
        Adopt(form, [&form] { form = nullptr; });
    }

    // Shows the main form and runs the loop until it closes; then frees the
    // forms. Returns the program's exit code; natively on Wayland, where
    // Qt's end may never come, the program ends with it after 300 ms of
    // that end at most (see Application.cpp).
    int Run();

    TForm* MainForm() const { return m_forms.empty() ? nullptr : m_forms.front().form; }

private:
    struct Owned {
        TForm* form;
        std::function<void()> forget;
    };
    void Adopt(TForm* form, std::function<void()> forget);
    // Starts Qt on the display the game goes to, keeping watch over the start.
    void StartPlatform(int& argc, char** argv);

    TAppIdentity m_identity;
    std::vector<Owned> m_forms;
    std::unique_ptr<QApplication> m_app;
};

extern TApplication* Application;

// Applies the classic look to an application that already exists, and gives
// it the program's title (its name as the desktop shows it: the program
// file's name without its folder, cut at its first dot, lower case after the
// first letter) and identity (tests).
void SetUpClassicLook(const String& title, const TAppIdentity& identity);
