# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Writes the game's bitmaps as C++ arrays of pixels in the form the painter
# draws from (32-bit premultiplied 0xAARRGGBB words), so that the program shows
# them without decoding anything at start (platform/Resources.cpp wraps them).
# A picture's key colour, that of its bottom-left pixel, is written see-through
# (0), as the picture buttons show it (Classic::TransparentGlyph does the same
# for any other picture).
# The bitmaps stay the pictures' editable form (render.sh draws them); the
# build runs this again whenever one of them changes:
#   cmake -DOUTPUT=pictures.inc -DPICTURES="upper.bmp;lower.bmp" -P bake.cmake
# Only plain 24-bit bitmaps without compression are taken, as render.sh writes
# them; anything else stops the build.

set(table "")
set(arrays "")
foreach(picture ${PICTURES})
    get_filename_component(file ${picture} NAME)
    string(MAKE_C_IDENTIFIER "${file}" id)
    file(READ ${picture} hex HEX)
    string(LENGTH "${hex}" hex_length)
    # Little-endian fields of the file header and the 40-byte info header.
    macro(field var at size)
        math(EXPR _at "2 * (${at})")
        math(EXPR _len "2 * (${size})")
        string(SUBSTRING "${hex}" ${_at} ${_len} _bytes)
        set(_value "")
        string(LENGTH "${_bytes}" _blen)
        while(_blen GREATER 0)
            math(EXPR _blen "${_blen} - 2")
            string(SUBSTRING "${_bytes}" ${_blen} 2 _byte)
            string(APPEND _value "${_byte}")
        endwhile()
        math(EXPR ${var} "0x${_value}")
    endmacro()
    string(SUBSTRING "${hex}" 0 4 magic)
    field(offset 10 4)
    field(info 14 4)
    field(width 18 4)
    field(height 22 4)
    field(planes 26 2)
    field(bits 28 2)
    field(compression 30 4)
    if(NOT magic STREQUAL "424d" OR NOT info EQUAL 40 OR NOT planes EQUAL 1 OR NOT bits EQUAL 24
       OR NOT compression EQUAL 0 OR width LESS 1 OR height LESS 1 OR height GREATER 2147483647)
        message(FATAL_ERROR "${picture} is not a plain 24-bit bitmap stored bottom up")
    endif()
    math(EXPR stride "(${width} * 3 + 3) / 4 * 4")
    math(EXPR needed "2 * (${offset} + ${stride} * ${height})")
    if(hex_length LESS needed)
        message(FATAL_ERROR "${picture} is shorter than its ${width} x ${height} pixels")
    endif()
    math(EXPR row_hex "2 * ${width} * 3")
    set(pixels "")
    # The bottom-left pixel comes first in the file.
    math(EXPR at "2 * ${offset}")
    string(SUBSTRING "${hex}" ${at} 6 key)
    string(REGEX REPLACE "(..)(..)(..)" "0xff\\3\\2\\1," key "${key}")
    # Rows are stored bottom up; the array runs top down, as the picture shows.
    math(EXPR last "${height} - 1")
    foreach(y RANGE ${last})
        math(EXPR at "2 * (${offset} + ${stride} * (${height} - 1 - ${y}))")
        string(SUBSTRING "${hex}" ${at} ${row_hex} row)
        # Blue, green, red in the file; 0xFFRRGGBB in the array.
        string(REGEX REPLACE "(..)(..)(..)" "0xff\\3\\2\\1," row "${row}")
        # Every word ends in a comma and none holds another's "0x", so only whole
        # pixels of the key colour are replaced.
        string(REPLACE "${key}" "0x00000000," row "${row}")
        string(APPEND pixels "${row}\n")
    endforeach()
    string(APPEND arrays "alignas(16) const std::uint32_t ${id}[] = {\n${pixels}};\n\n")
    string(APPEND table "    {\"${file}\", ${width}, ${height}, ${id}},\n")
endforeach()

file(WRITE ${OUTPUT} "// Written by resources/bake.cmake from the bitmaps in resources/: do not edit.\n\n"
     "${arrays}const BakedPicture BakedPictures[] = {\n${table}};\n")
