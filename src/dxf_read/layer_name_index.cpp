/*
 * Places name hashes by linear probing in a power-of-two table, which is rehashed into double the
 * room when add finds it too full.
 */
#include "dxf_read/layer_name_index.h"

#include <utility>

void Layer_name_index::place(std::uint64_t hash, int index)
{
    std::size_t at = hash & mask_;
    // Ends because add keeps at least half the slots free.
    while (slots_[at].index >= 0)
        at = (at + 1) & mask_;
    slots_[at] = {hash, index};
}

void Layer_name_index::grow()
{
    const std::size_t size = slots_.empty() ? 16 : 2 * slots_.size();
    const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old)
        if (slot.index >= 0)
            place(slot.hash, slot.index);
}
