#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The first layer index of each layer name, for the reader's lookup of every
// entity's layer. The names stay with the layers: a slot keeps a name's hash
// and index only, so a drawing of many layers finds each entity's layer in
// one small table, where a node-based map would chase a pointer or three.
class Layer_name_index {
public:
    // name_of(index) gives the name of a layer already added.
    template <class Name_of> int find(std::string_view name, Name_of name_of) const
    {
        if (slots_.empty())
            return -1;
        const std::uint64_t hash = hash_of(name);
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.index < 0)
                return -1;
            if (slot.hash == hash && name_of(slot.index) == name)
                return slot.index;
        }
    }

    // Starts fetching the name's first slot into the cache, so that a find
    // for it a little later does not wait for memory.
    void prefetch(std::string_view name) const
    {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[hash_of(name) & mask_]);
    }

    // Keeps index for the name unless the name has one already.
    template <class Name_of> void add(std::string_view name, int index, Name_of name_of)
    {
        if (find(name, name_of) >= 0)
            return;
        if (2 * (count_ + 1) > slots_.size())
            grow();
        place(hash_of(name), index);
        ++count_;
    }

    void clear()
    {
        slots_.clear();
        mask_ = 0;
        count_ = 0;
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        int index = -1;
    };

    // FNV-1a: layer names are short, and every entity's name is hashed twice.
    static std::uint64_t hash_of(std::string_view name)
    {
        std::uint64_t hash = 14695981039346656037u;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
        // The table uses the low bits: fold the better-mixed high ones in.
        return hash ^ (hash >> 29);
    }
    void place(std::uint64_t hash, int index);
    void grow();

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};
