// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The advice on the machine's fonts, told once at start.

#include "FontAdvice.h"

#include "Fonts.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

void TellFontAdvice(const String& programName)
{
    // Advice on the fonts names the package only where it is missing; where
    // it is there, the configuration is what leaves the fonts out. (Written
    // with fputs: printf's fortified form would be the program's only one.)
    const QByteArray file = qgetenv("FONTCONFIG_FILE");
    const String configuration =
        file.isEmpty() ? String("the machine's font configuration") : "FONTCONFIG_FILE " + file.toStdString();
    const String package = Fonts::Package;
    const auto tell = [&](const String& line) { std::fputs((programName + ": " + line + "\n").c_str(), stderr); };
    if (!Fonts::AnyConfigured()) {
        tell("no fonts are configured (" + configuration + " lists none), so every text shows as empty boxes");
    } else if (!Fonts::HasCyrillic()) {
        const String folder = Fonts::MachineFolder();
        if (!folder.empty())
            tell("no font that " + configuration + " lists has Cyrillic letters, so every text shows as empty boxes "
                 "(the Liberation fonts have them, in " + folder + ")");
        else
            tell("no installed font has Cyrillic letters, so every text shows as empty boxes "
                 "(apt-get install " + package + ")");
    } else if (!Fonts::Installed()) {
        const String folder = Fonts::MachineFolder();
        if (!folder.empty())
            tell(configuration + " leaves out the Liberation fonts (in " + folder + "); texts will look different");
        else
            tell("the Liberation fonts are missing (apt-get install " + package + "); texts will look different");
    }
}
