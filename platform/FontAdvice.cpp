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
    const String pinned = Fonts::PinnedFolder;
    const auto tell = [&](const String& line) { std::fputs((programName + ": " + line + "\n").c_str(), stderr); };
    if (!Fonts::AnyConfigured())
        tell("no fonts are configured (" + configuration + " lists none), so every text shows as empty boxes");
    else if (!Fonts::HasCyrillic() && Fonts::PackageInstalled())
        tell("no font that " + configuration + " lists has Cyrillic letters, so every text shows as empty boxes "
             "(fonts-liberation2 has them, in " + pinned + ")");
    else if (!Fonts::HasCyrillic())
        tell("no installed font has Cyrillic letters, so every text shows as empty boxes "
             "(apt-get install fonts-liberation2)");
    else if (!Fonts::Installed() && Fonts::PackageInstalled())
        tell(configuration + " leaves out the Liberation fonts of fonts-liberation2 (in " + pinned
             + "); texts will look different");
    else if (!Fonts::Installed())
        tell("the Liberation fonts are missing (apt-get install fonts-liberation2); texts will look different");
}
