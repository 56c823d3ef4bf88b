// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The pictures built into the program.

#include "Resources.h"

#include <cstdint>

namespace {

// A picture as the build wrote it from its bitmap: top row first, each pixel
// a 32-bit premultiplied 0xAARRGGBB word, the key colour already see-through.
struct BakedPicture {
    const char* name;
    int width;
    int height;
    const std::uint32_t* pixels;
};

// BakedPictures[], written by resources/bake.cmake.
#include "pictures.inc"

} // namespace

namespace Resources {

QImage Glyph(const String& name)
{
    // The game's pictures are shown from the program's own pixels, in the form
    // the painter draws from: nothing is decoded, converted or copied at start.
    for (const BakedPicture& picture : BakedPictures) {
        if (name == picture.name)
            return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                          qsizetype(picture.width) * 4, QImage::Format_ARGB32_Premultiplied);
    }
    return QImage();
}

} // namespace Resources
