// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The faces the game draws with. The old face names stand for the free
// Liberation faces of version 2 or later, which have the old faces' metrics,
// found as fontconfig finds any face: by family and style, wherever a
// release's package puts them (fonts-liberation2 on Debian 12,
// fonts-liberation from Debian 13 on). Only those files may answer to the
// free faces' names: a machine that also has older copies (the 1.x faces,
// whose letters differ by a pixel here and there) still shows the game as
// designed. Internal to the platform layer.

#include "Types.h"

#include <QString>

namespace Fonts {

// The package that brings the free faces on the oldest release the game
// runs on; on later releases it is a transitional package for them.
inline constexpr char Package[] = "fonts-liberation2";

// Finds the free faces and, where the configuration lists older copies of
// them too, hides those from this program. Call it before the application
// object exists; once the toolkit has listed the fonts it has the effect
// only on a later listing. Calling it again does nothing.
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

// Where the configuration in use (FONTCONFIG_FILE) leaves the free faces
// out: the folder in which the machine's own configuration lists them;
// otherwise empty. Asked only to advise, after Pin.
String MachineFolder();

} // namespace Fonts
