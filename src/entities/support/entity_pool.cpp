#include "entities/support/entity_pool.h"

#include <array>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <vector>

#if DXFSCOPE_POOL_POISONS_FREE_SLOTS
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t block_bytes = 64 * 1024;

// Marks memory the pool holds but nobody may touch, and gives it back for
// use; no-ops without AddressSanitizer.
void poison(void* p, std::size_t size)
{
#if DXFSCOPE_POOL_POISONS_FREE_SLOTS
    ASAN_POISON_MEMORY_REGION(p, size);
#else
    (void)p;
    (void)size;
#endif
}

void unpoison(void* p, std::size_t size)
{
#if DXFSCOPE_POOL_POISONS_FREE_SLOTS
    ASAN_UNPOISON_MEMORY_REGION(p, size);
#else
    (void)p;
    (void)size;
#endif
}

// A block for slots; it stays with the program. Where the system can, its
// pages are made present in one call: in a virtual machine a page fault on
// each page, as slots are first written, costs far more. The general
// allocator serves builds with AddressSanitizer, whose leak check looks for
// owners of other memory only there.
char* new_block()
{
#if defined(MAP_POPULATE)
    if (!entity_pool::poisons_free_slots) {
        void* block = ::mmap(nullptr, block_bytes, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        return static_cast<char*>(block);
    }
#endif
    return static_cast<char*>(::operator new(block_bytes));
}

// The slots of one size: a chain of freed slots, threaded through the slots
// themselves, and the untouched rest of the newest block.
class Slot_size {
public:
    void* take(std::size_t slot_bytes)
    {
        if (freed_ != nullptr) {
            Freed_slot* slot = freed_;
            unpoison(slot, slot_bytes);
            freed_ = slot->next;
            return slot;
        }
        if (static_cast<std::size_t>(block_end_ - unused_) < slot_bytes) {
            start_block();
        }
        void* slot = unused_;
        unused_ += slot_bytes;
        unpoison(slot, slot_bytes);
        return slot;
    }

    void give_back(void* p, std::size_t slot_bytes) noexcept
    {
        freed_ = ::new (p) Freed_slot{freed_};
        poison(p, slot_bytes);
    }

private:
    struct Freed_slot {
        Freed_slot* next;
    };

    void start_block()
    {
        blocks_.reserve(blocks_.size() + 1);
        blocks_.push_back(new_block());
        unused_ = blocks_.back();
        block_end_ = unused_ + block_bytes;
        poison(unused_, block_bytes);
    }

    Freed_slot* freed_ = nullptr;
    char* unused_ = nullptr;
    char* block_end_ = nullptr;
    // Every block taken, so that a leak check sees them held.
    std::vector<char*> blocks_;
};

std::size_t slot_bytes_for(std::size_t size)
{
    return (size + entity_pool::slot_alignment - 1) / entity_pool::slot_alignment *
           entity_pool::slot_alignment;
}

// Indexed by slot size / slot_alignment. Never destroyed: an entity owned by
// an object of static lifetime may be freed after the pool's destructor
// would have run.
std::array<Slot_size, entity_pool::largest_pooled / entity_pool::slot_alignment + 1>& slot_sizes()
{
    static auto* sizes =
        new std::array<Slot_size, entity_pool::largest_pooled / entity_pool::slot_alignment + 1>;
    return *sizes;
}

} // namespace

void* entity_pool::allocate(std::size_t size)
{
    if (size > largest_pooled) {
        return ::operator new(size);
    }
    const std::size_t slot_bytes = slot_bytes_for(size);
    return slot_sizes()[slot_bytes / slot_alignment].take(slot_bytes);
}

void entity_pool::release(void* p, std::size_t size) noexcept
{
    if (p == nullptr) {
        return;
    }
    if (size > largest_pooled) {
        ::operator delete(p);
        return;
    }
    const std::size_t slot_bytes = slot_bytes_for(size);
    slot_sizes()[slot_bytes / slot_alignment].give_back(p, slot_bytes);
}
