#pragma once

#include <cstddef>

// Memory for entity objects. A large drawing holds a million small objects of
// a few sizes; carving them from big blocks, in slots of exactly their size,
// saves the 8 to 16 bytes that the general allocator adds to each one. A freed
// slot is reused by the next object of the same size; the blocks stay with
// the program for the next drawing. Objects above largest_pooled bytes, and
// every object in builds with AddressSanitizer (so that it sees each one),
// use the general allocator. Entities live on one thread, and so does the
// pool: it takes no lock.
#if defined(__SANITIZE_ADDRESS__)
#define DXFSCOPE_POOL_ENTITIES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DXFSCOPE_POOL_ENTITIES 0
#endif
#endif
#ifndef DXFSCOPE_POOL_ENTITIES
#define DXFSCOPE_POOL_ENTITIES 1
#endif

namespace entity_pool {

// False in builds with AddressSanitizer.
constexpr bool pooled = DXFSCOPE_POOL_ENTITIES != 0;

// Slots are multiples of this, which is also the alignment every slot gets;
// no entity class needs more.
constexpr std::size_t slot_alignment = 8;
constexpr std::size_t largest_pooled = 256;

// Throws std::bad_alloc when no memory is left.
void* allocate(std::size_t size);
// p came from allocate with the same size.
void release(void* p, std::size_t size) noexcept;

} // namespace entity_pool
