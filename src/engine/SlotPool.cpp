/*
 * Hands out slots of one size cut from aligned blocks, taking returned slots first. The free list
 * is threaded through the unused slots themselves, and blocks are released only by the destructor.
 */
#include "engine/SlotPool.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_POOL_POISONS 1
#endif
#endif

#ifdef ENGINE_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {
// A slot that is not handed out reads as freed memory to the address sanitizer, so that a
// pointer kept past its object's end is still caught.
void Poison([[maybe_unused]] void* p, [[maybe_unused]] size_t bytes) {
#ifdef ENGINE_POOL_POISONS
    ASAN_POISON_MEMORY_REGION(p, bytes);
#endif
}
void Unpoison([[maybe_unused]] void* p, [[maybe_unused]] size_t bytes) {
#ifdef ENGINE_POOL_POISONS
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#endif
}
}  // namespace

// A slot must hold a free-list link and keep its neighbour aligned, so the size is rounded up: if
// kAlign were 16, a 20-byte object would take 32 bytes.
SlotPool::SlotPool(size_t objectSize, size_t slotsPerBlock)
    : slotSize_((std::max(objectSize, sizeof(FreeSlot)) + kAlign - 1) / kAlign * kAlign),
      blockBytes_(slotSize_ * std::max<size_t>(slotsPerBlock, 1)) {}

SlotPool::~SlotPool() {
    for (std::byte* block : blocks_) {
        Unpoison(block, blockBytes_);
        ::operator delete (block, std::align_val_t{kAlign});
    }
}

void* SlotPool::Allocate() {
    if (free_) {
        FreeSlot* slot = free_;
        // The link lies inside the poisoned slot, so it can be read only after this.
        Unpoison(slot, slotSize_);
        free_ = slot->next;
        return slot;
    }
    // The block size is a multiple of the slot size, so next_ lands exactly on end_.
    if (next_ == end_) {
        auto* block =
            static_cast<std::byte*>(::operator new (blockBytes_, std::align_val_t{kAlign}));
        // If the list cannot grow, nothing else would own the new block.
        try {
            blocks_.push_back(block);
        } catch (...) {
            ::operator delete (block, std::align_val_t{kAlign});
            throw;
        }
        Poison(block, blockBytes_);
        next_ = block;
        end_ = block + blockBytes_;
    }
    void* slot = next_;
    next_ += slotSize_;
    Unpoison(slot, slotSize_);
    return slot;
}

void SlotPool::Free(void* slot) {
    if (!slot) return;
    auto* s = static_cast<FreeSlot*>(slot);
    // The link is written before the slot is poisoned; the last slot freed is the first reused.
    s->next = free_;
    free_ = s;
    Poison(slot, slotSize_);
}

}  // namespace engine
