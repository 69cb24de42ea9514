/*
 * Counts repeated messages, using a map from text to list position so that the list keeps
 * first-come order.
 */
#include "dxf_read/extended/counted_reports.h"

void Counted_reports::add(std::string_view text)
{
    // The current list size is the position a new text will take.
    const auto [found, added] = index_of_.try_emplace(std::string(text), reports_.size());
    if (added)
        reports_.emplace_back(std::string(text), 0);
    ++reports_[found->second].second;
}

std::vector<std::string> Counted_reports::texts() const
{
    std::vector<std::string> texts;
    for (const auto& [text, count] : reports_)
        texts.push_back(count == 1 ? text : text + " (" + std::to_string(count) + " times)");
    return texts;
}

void Counted_reports::clear()
{
    reports_.clear();
    index_of_.clear();
}
