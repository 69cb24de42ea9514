/*
 * Stores each distinct text once and appends an index for every message.
 */
#include "dxf_read/message_list.h"

void Message_list::push_back(std::string_view text)
{
    const auto found = index_of_.find(text);
    if (found != index_of_.end()) {
        order_.push_back(found->second);
        return;
    }
    const auto index = static_cast<std::uint32_t>(texts_.size());
    texts_.emplace_back(text);
    // The key must view the stored copy, not the caller's text.
    index_of_.emplace(texts_.back(), index);
    order_.push_back(index);
}
