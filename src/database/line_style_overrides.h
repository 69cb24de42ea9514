#pragma once

#include "entities/styles/line_style.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The entities of one list whose line style is not their layer's, by their
// index in the list, ascending, each naming one of the list's few distinct
// styles. Entities that follow their layer have no entry, so a drawing
// without line styles of its own pays nothing per entity.
class Line_style_overrides {
public:
    struct Entry {
        std::uint32_t index;
        std::uint32_t style;
    };

    // Entity `index` draws in `style`. Indices normally come in ascending
    // order (entities are added at the end); an index given again takes the
    // new style.
    void add(std::uint32_t index, const Line_style& style);
    // The style of entity `index`, or null when it follows its layer.
    const Line_style* find(std::uint32_t index) const;

    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<Line_style>& styles() const { return styles_; }

private:
    std::uint32_t style_id(const Line_style& style);

    std::vector<Line_style> styles_;
    std::vector<Entry> entries_;
    // Style ids by a key of their contents, so that many styles stay quick.
    std::unordered_map<std::string, std::uint32_t> ids_;
};

// Walks the entries along a list drawn in order (every index asked for is
// larger than the one before): each step moves on, never back.
class Line_style_cursor {
public:
    explicit Line_style_cursor(const Line_style_overrides* overrides) : overrides_(overrides) {}

    // The style id of entity `index`, or -1 when it follows its layer.
    std::int64_t style_at(std::uint32_t index)
    {
        if (overrides_ == nullptr)
            return -1;
        const auto& entries = overrides_->entries();
        while (next_ < entries.size() && entries[next_].index < index)
            ++next_;
        if (next_ < entries.size() && entries[next_].index == index)
            return entries[next_].style;
        return -1;
    }

private:
    const Line_style_overrides* overrides_;
    std::size_t next_ = 0;
};
