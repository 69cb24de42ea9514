#pragma once

#include "geometry/display_text.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct Text_face;

// Where a letter puts its ink, in small cells, for drawing a text too small
// to read as the tint its letters leave on each pixel. Lengths count in cap
// heights of the face, before any widening along the baseline.
struct Letter_ink {
    // Cells per cap height, each way.
    static constexpr int cells_per_cap = 8;
    // The lowest height measured (descenders), and how many rows of cells
    // up from there (to above the capitals' accents).
    static constexpr double lowest = -0.5;
    static constexpr int rows = 2 * cells_per_cap;

    struct Cell {
        std::int16_t column; // from the pen position along the baseline
        std::int16_t row;    // up from the lowest height
        float ink;           // the cell's area the letter covers, in cap heights squared
    };
    double advance = 0; // to the next letter's pen position
    std::vector<Cell> cells;
};

// Letters' ink by font name and code point, measured as they are first asked
// for. Safe to use from several threads.
class Text_ink {
public:
    // The letters of utf8 (UTF-8; a malformed byte gives the replacement letter), each
    // given to visit(const Letter_ink&). The table is locked meanwhile.
    template <class Visit>
    void for_each_letter(const Text_face& face, std::string_view font_name, std::string_view utf8,
                         Visit visit)
    {
        const std::lock_guard lock(mutex_);
        Letters& letters = fonts_[std::string(font_name)];
        for (std::size_t i = 0; i < utf8.size();)
            visit(letter(face, letters, next_code_point(utf8, i)));
    }

private:
    using Letters = std::unordered_map<char32_t, Letter_ink>;
    static const Letter_ink& letter(const Text_face& face, Letters& letters, char32_t code);

    std::mutex mutex_;
    std::unordered_map<std::string, Letters> fonts_;
};

// The one table every canvas shares: each letter is measured once a run.
Text_ink& shared_text_ink();
