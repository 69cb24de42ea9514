#include "app/listing_rows.h"

std::vector<std::size_t> list_rows_named_by(const std::vector<Listing_entry>& listing, std::size_t row)
{
    std::vector<std::size_t> rows;
    if (row >= listing.size())
        return rows;
    if (listing[row].list) {
        rows.push_back(row);
        return rows;
    }
    const bool layer_row = listing[row].layer != nullptr;
    for (std::size_t next = row + 1; next < listing.size(); ++next) {
        const Listing_entry& entry = listing[next];
        // A layer's lists end at the next layer; the drawing's at the next drawing.
        if (!entry.list && (layer_row || !entry.layer))
            break;
        if (entry.list)
            rows.push_back(next);
    }
    return rows;
}
