#pragma once

// The game's built-in pictures and icon, compiled into the program.

#include "Types.h"

#include <QImage>

namespace Resources {

// A picture by file name ("lower.bmp"); null if there is none.
QImage Picture(const String& name);

} // namespace Resources
