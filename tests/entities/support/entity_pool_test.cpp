/*
 * Checks the memory pool behind the entities, first with raw slots and then with real objects. A
 * slot is asked for by size and handed back with that same size, since release takes it as an
 * argument. Freed slots are reused for requests that round to the same slot size, and where the
 * build poisons free slots, touching one must be reported.
 */
#include "entities/support/entity_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if DXFSCOPE_POOL_POISONS_FREE_SLOTS
#include <sanitizer/asan_interface.h>
#endif

#include "entities/line_circle_arc.h"
#include "entities/polyline.h"

namespace {

std::uintptr_t address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

} // namespace

TEST(EntityPool, GivesAlignedSlotsThatDoNotOverlap)
{
    struct Slot {
        void* p;
        std::size_t size;
    };
    std::vector<Slot> slots;
    for (const std::size_t size : {1, 8, 40, 44, 64, 72, 112, 256, 257, 4000}) {
        for (int i = 0; i < 3; ++i) {
            void* p = entity_pool::allocate(size);
            EXPECT_EQ(address(p) % entity_pool::slot_alignment, 0U) << size;
            // Filling the whole requested size lets a memory checker notice a slot that is too
            // short.
            std::memset(p, 0xA5, size);
            slots.push_back({p, size});
        }
    }
    for (const Slot& a : slots) {
        for (const Slot& b : slots) {
            if (a.p != b.p) {
                // Two slots are apart when one ends at or before the start of the other.
                EXPECT_TRUE(address(a.p) + a.size <= address(b.p) || address(b.p) + b.size <= address(a.p));
            }
        }
    }
    for (const Slot& slot : slots) {
        entity_pool::release(slot.p, slot.size);
    }
}

TEST(EntityPool, ReusesAFreedSlotForTheNextObjectOfItsSize)
{
    void* first = entity_pool::allocate(64);
    entity_pool::release(first, 64);
    // A request of another slot size comes in between and must not take the freed slot.
    void* other_size = entity_pool::allocate(48);
    void* again = entity_pool::allocate(60); // the same 64-byte slot size
    EXPECT_EQ(again, first);
    EXPECT_NE(other_size, first);
    entity_pool::release(again, 60);
    entity_pool::release(other_size, 48);
}

#if DXFSCOPE_POOL_POISONS_FREE_SLOTS
TEST(EntityPool, OnlySlotsInUseCanBeTouched)
{
    void* slot = entity_pool::allocate(40);
    void* neighbour = entity_pool::allocate(40);
    EXPECT_EQ(__asan_region_is_poisoned(slot, 40), nullptr);
    entity_pool::release(slot, 40);
    EXPECT_NE(__asan_address_is_poisoned(slot), 0);
    EXPECT_NE(__asan_address_is_poisoned(static_cast<char*>(slot) + 39), 0);
    EXPECT_EQ(__asan_region_is_poisoned(neighbour, 40), nullptr);
    // The write runs in a child process, so only that process dies. volatile keeps the compiler
    // from dropping a store that nobody reads.
    EXPECT_DEATH(static_cast<volatile char*>(slot)[8] = 1, "use-after-poison");
    entity_pool::release(neighbour, 40);
}
#endif

TEST(EntityPool, EntitiesComeAndGoThroughIt)
{
    const std::int32_t before = entities_in_memory;
    std::vector<std::unique_ptr<DXF_Entity>> entities;
    // The third corner has y = 1, which the loop below reads back to show that neighbouring
    // objects haven't overwritten each other.
    const Point3D corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 1000; ++i) {
        entities.push_back(std::make_unique<Line_>(Point3D{0, 0, 0}, Point3D{1, 1, 1}, i));
        entities.push_back(std::make_unique<Face3D_>(4, corners, i));
    }
    EXPECT_EQ(entities_in_memory, before + 2000);
    // Lines sit at even positions and faces at the odd ones after them, so position i holds the
    // line made with colour i / 2.
    for (std::size_t i = 0; i < entities.size(); i += 2) {
        EXPECT_EQ(static_cast<const Line_&>(*entities[i]).colinx, static_cast<std::int32_t>(i / 2));
        EXPECT_EQ(static_cast<const Face3D_&>(*entities[i + 1]).vertex(2).y, 1);
    }
    // The objects are deleted through pointers to DXF_Entity, which relies on its destructor being
    // virtual.
    entities.clear();
    EXPECT_EQ(entities_in_memory, before);
}
