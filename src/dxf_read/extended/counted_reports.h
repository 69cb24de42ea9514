#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Messages whose cause can repeat thousands of times in one file (a block
// placed beyond the number range by every one of its references): each text
// is kept once, in the order it first came, with how often it came.
class Counted_reports {
public:
    void add(std::string_view text);
    // Each text once: as it came, or with "(N times)" after it.
    std::vector<std::string> texts() const;
    void clear();

private:
    std::vector<std::pair<std::string, std::int64_t>> reports_;
    std::unordered_map<std::string, std::size_t> index_of_;
};
