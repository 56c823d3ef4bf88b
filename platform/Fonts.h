// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The faces the game draws with. The old face names stand for free faces of
// the same metrics from Debian's fonts-liberation2, and only those files may
// answer to the free faces' names: a machine that also has the older
// fonts-liberation (1.x), whose letters differ by a pixel here and there,
// still shows the game as designed. Internal to the platform layer.

#include "Types.h"

#include <QString>

namespace Fonts {

// The folder of fonts-liberation2's files.
inline constexpr char PinnedFolder[] = "/usr/share/fonts/truetype/liberation2/";

// Where fonts-liberation2 is installed, hides every other copy of its
// families from this program, whatever the machine's font configuration
// lists. Call it before the application object exists; once the toolkit has
// listed the fonts it has the effect only on a later listing. Calling it
// again does nothing.
void Pin();

// The free face that stands in for an old face name; other names pass
// unchanged.
QString Family(const String& name);

// Whether the free faces that stand in for the old face names are installed,
// as Pin found them.
bool Installed();

// Whether any installed face has the Cyrillic letters of the game's texts,
// as Pin found it; without one, every text is a row of empty boxes.
bool HasCyrillic();

// Whether the font configuration lists any font at all, as Pin found it.
bool AnyConfigured();

// Whether fonts-liberation2's files are on the machine, listed by the font
// configuration or not, as Pin found them.
bool PackageInstalled();

} // namespace Fonts
