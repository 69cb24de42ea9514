/*
 * Stores each distinct style once and lets entries refer to it by its position in the style table.
 * Adding an override first turns the style into an id, then files the entry so that indices stay
 * ascending and unique, which both the binary search and the cursor depend on.
 */
#include "database/line_style_overrides.h"

#include <algorithm>
#include <cstring>

namespace {

std::string key_of(const Line_style& style)
{
    // The zero byte ends the variable-length name, so its letters cannot run into the bytes of the
    // numbers. Names differing only in case share a key, and the first spelling stored is kept.
    std::string key = upper_case_linetype(style.linetype);
    key += '\0';
    const auto append_bytes = [&key](const auto& value) {
        char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        key.append(bytes, sizeof value);
    };
    append_bytes(style.scale);
    append_bytes(style.lineweight);
    for (const double dash : style.dashes)
        append_bytes(dash);
    return key;
}

} // namespace

std::uint32_t Line_style_overrides::style_id(const Line_style& style)
{
    // Styled entities tend to come in runs of one style.
    if (!entries_.empty() && styles_[entries_.back().style] == style)
        return entries_.back().style;
    // The id offered is the next free position: with two styles stored, a new one gets 2 and is
    // pushed to styles_[2]. A known key keeps its old id.
    const auto [at, added] = ids_.try_emplace(key_of(style), static_cast<std::uint32_t>(styles_.size()));
    if (added)
        styles_.push_back(style);
    return at->second;
}

void Line_style_overrides::add(std::uint32_t index, const Line_style& style)
{
    const std::uint32_t id = style_id(style);
    if (entries_.empty() || entries_.back().index < index) {
        entries_.push_back({index, id});
        return;
    }
    // With entries at 2, 5 and 9, index 5 only changes its style, while 7 is inserted before 9.
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), index,
                                     [](const Entry& entry, std::uint32_t i) { return entry.index < i; });
    if (at != entries_.end() && at->index == index)
        at->style = id;
    else
        entries_.insert(at, {index, id});
}

const Line_style* Line_style_overrides::find(std::uint32_t index) const
{
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), index,
                                     [](const Entry& entry, std::uint32_t i) { return entry.index < i; });
    if (at == entries_.end() || at->index != index)
        return nullptr;
    // Points into styles_, so a later add that stores a new style can invalidate it.
    return &styles_[at->style];
}
