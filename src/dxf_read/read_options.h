#pragma once

#include <functional>
#include <string>

// How a file is read. The classic reading knows the entity set of the oldest
// drawings (POINT, TEXT, INSERT/ATTRIB, LINE, CIRCLE, ARC, POLYLINE/VERTEX,
// 3DFACE) and passes over everything else; the extended reading (the default)
// also maps later entity types and block references onto the same classes.
struct Read_options {
    bool classic = false;
    // How many copies (and grid cells) block references may make in one
    // read, and how many bytes (about) the copies may hold; the rest is cut,
    // so that no file can exhaust memory or time. A drawing of a million
    // copies takes about a quarter of the bytes.
    long long max_block_copies = 10'000'000;
    long long max_block_bytes = 512LL << 20;
    // Where the extended reading tells its notices (no header, no tables, the
    // extents scanned) without stopping; unset, each shows in the progress
    // box for a moment, as in the classic reading, which always does that.
    std::function<void(const std::string& notice)> notice = nullptr;
    // Told each warning of the extended reading (a missing block, a damaged
    // entity) as it is added to the message list.
    std::function<void(const std::string& warning)> warning = nullptr;
};
