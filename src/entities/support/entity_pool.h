#pragma once

#include <cstddef>

// Memory for entity objects and their vertex arrays. A large drawing holds a
// million small objects of a few sizes; carving them from big blocks, in slots of exactly their size,
// saves the 8 to 16 bytes that the general allocator adds to each one. A freed
// slot is reused by the next object of the same size; the blocks stay with
// the program for the next drawing. Objects above largest_pooled bytes use the
// general allocator. In builds with AddressSanitizer every slot not in use is
// poisoned, so a stray read or write there, or a use after free, is reported
// as it is for the general allocator. Entities live on one thread, and so does
// the pool: it takes no lock.
#if defined(__SANITIZE_ADDRESS__)
#define DXFSCOPE_POOL_POISONS_FREE_SLOTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DXFSCOPE_POOL_POISONS_FREE_SLOTS 1
#endif
#endif
#ifndef DXFSCOPE_POOL_POISONS_FREE_SLOTS
#define DXFSCOPE_POOL_POISONS_FREE_SLOTS 0
#endif

namespace entity_pool {

// True in builds with AddressSanitizer.
constexpr bool poisons_free_slots = DXFSCOPE_POOL_POISONS_FREE_SLOTS != 0;

// Slots are multiples of this, which is also the alignment every slot gets;
// no entity class needs more.
constexpr std::size_t slot_alignment = 8;
constexpr std::size_t largest_pooled = 512;

// Throws std::bad_alloc when no memory is left.
void* allocate(std::size_t size);
// p came from allocate with the same size.
void release(void* p, std::size_t size) noexcept;

} // namespace entity_pool
