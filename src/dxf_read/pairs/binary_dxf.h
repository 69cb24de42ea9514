#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Binary DXF: after a 22-byte sentinel, pairs of a group code (one byte in
// R12 files, 255 then two bytes for larger codes; two bytes little-endian in
// later ones) and a value whose form the code's range gives. The extended
// reading turns them into the text lines of the same pairs, so every rule
// above the lines (conversions, sections, entities) is the one of text files.

// True when the bytes start with the binary sentinel.
bool is_binary_dxf(std::string_view leading_bytes);

struct Binary_dxf_text {
    // "code\nvalue\n" for every whole pair, in file order.
    std::string text;
    // Empty when every byte was decoded, else why decoding stopped (naming
    // the byte offset); the pairs before it are in text.
    std::string damage;
};

// Decodes the whole file (sentinel included). Numbers are written in the
// shortest text that reads back to the same value; binary chunks in upper
// case hexadecimal; a CR or LF inside a string becomes a blank.
Binary_dxf_text binary_dxf_as_text(std::span<const char> bytes);

// The byte offset at which the pair of a text line (1 = the first group
// code) starts in the binary file; the file's length past its last pair.
std::int64_t binary_dxf_offset_of_line(std::span<const char> bytes, std::int64_t line);
