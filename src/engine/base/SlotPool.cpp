#include "engine/base/SlotPool.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "engine/base/Handle.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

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

// Blocks are cut from chunks of one huge page each, which the system is asked to back with
// one: a walk over thousands of objects then costs a few address translations, not one each.
// Chunks are never given back; they are listed so that they stay reachable.
constexpr size_t kChunk = size_t{2} << 20;
constexpr size_t kLargestChunkBlock = kChunk / 4;

// The blocks of the scene's pools, by address.
struct ListedBlock {
    const std::byte* begin;
    const std::byte* end;
    SlotPool* pool;
};
std::vector<ListedBlock>& ListedBlocks() {
    static auto* blocks = new std::vector<ListedBlock>;  // never destroyed, as the pools
    return *blocks;
}

std::byte* NewBlock(size_t bytes) {
    if (bytes > kLargestChunkBlock)
        return static_cast<std::byte*>(::operator new (bytes, std::align_val_t{64}));
    struct Chunks {
        std::vector<std::byte*> all;
        std::byte* next = nullptr;
        std::byte* end = nullptr;
    };
    static auto* chunks = new Chunks;  // never destroyed: pools are not either
    if (static_cast<size_t>(chunks->end - chunks->next) < bytes) {
        chunks->all.reserve(chunks->all.size() + 1);
        auto* chunk = static_cast<std::byte*>(::operator new (kChunk, std::align_val_t{kChunk}));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(chunk, kChunk, MADV_HUGEPAGE);  // a hint: without it, plain pages
#endif
        chunks->all.push_back(chunk);
        chunks->next = chunk;
        chunks->end = chunk + kChunk;
    }
    std::byte* block = chunks->next;
    chunks->next += bytes;
    return block;
}
}  // namespace

SlotPool::SlotPool(size_t objectSize, size_t slotsPerBlock)
    : slotSize_((std::max(objectSize, sizeof(FreeSlot)) + kAlign - 1) / kAlign * kAlign),
      blockBytes_(slotSize_ * std::max<size_t>(slotsPerBlock, 1)) {}

SlotPool::~SlotPool() {
    // Blocks cut from a chunk stay with it: the engine's pools live as long as the program.
    for (std::byte* block : blocks_) {
        Unpoison(block, blockBytes_);
        if (blockBytes_ > kLargestChunkBlock) ::operator delete (block, std::align_val_t{64});
    }
}

void* SlotPool::Allocate() {
    if (free_) {
        FreeSlot* slot = free_;
        Unpoison(slot, slotSize_);
        free_ = slot->next;
        return slot;
    }
    if (next_ == end_) {
        blocks_.reserve(blocks_.size() + 1);
        std::byte* block = NewBlock(blockBytes_);
        blocks_.push_back(block);
        if (listed_) {
            std::vector<ListedBlock>& listed = ListedBlocks();
            const ListedBlock entry{block, block + blockBytes_, this};
            listed.insert(std::upper_bound(listed.begin(), listed.end(), entry,
                                           [](const ListedBlock& a, const ListedBlock& b) {
                                               return a.begin < b.begin;
                                           }),
                          entry);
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
    s->next = free_;
    free_ = s;
    Poison(slot, slotSize_);
}

namespace {
// Pools by size in cache lines, up to kLargestSceneSlot. Never destroyed: an object may go
// after every static has. The engine runs on one thread.
using SizePools = std::array<SlotPool*, kLargestSceneSlot / 64 + 1>;
// The pool of `pools` for this size, made by `make` (given the slot size) on first use.
template <class Make>
SlotPool* PoolOfSize(SizePools& pools, size_t bytes, Make make) {
    const size_t index = (bytes + 63) / 64;
    SlotPool*& pool = pools[index];
    if (!pool) pool = make(index * 64);
    return pool;
}
SlotPool* SizePool(size_t bytes) {
    static auto* pools = new SizePools{};
    return PoolOfSize(*pools, bytes, NewScenePool);
}
SlotPool* RoutineFramePool(size_t bytes) {
    static auto* pools = new SizePools{};
    return PoolOfSize(*pools, bytes, [](size_t slot) { return new SlotPool(slot, 64); });
}
}  // namespace

void* AllocateRoutineFrame(size_t bytes) {
    if (bytes > kLargestSceneSlot) return ::operator new(bytes);
    return RoutineFramePool(bytes)->Allocate();
}

void FreeRoutineFrame(void* p, size_t bytes) {
    if (!p) return;
    if (bytes > kLargestSceneSlot) {
        ::operator delete(p);
        return;
    }
    RoutineFramePool(bytes)->Free(p);
}

SlotPool* NewScenePool(size_t objectSize) {
    auto* pool = new SlotPool(objectSize);
    pool->ListBlocks();
    return pool;
}

void* AllocateSceneMemory(size_t bytes) {
    if (bytes > kLargestSceneSlot) return ::operator new(bytes);
    return SizePool(bytes)->Allocate();
}

void FreeSceneMemory(void* p, size_t bytes) {
    if (!p) return;
    if (bytes > kLargestSceneSlot) {
        ::operator delete(p);
        return;
    }
    const auto* at = static_cast<const std::byte*>(p);
    const std::vector<ListedBlock>& blocks = ListedBlocks();
    auto it =
        std::upper_bound(blocks.begin(), blocks.end(), at,
                         [](const std::byte* a, const ListedBlock& b) { return a < b.begin; });
    if (it == blocks.begin() || at >= (--it)->end) Fatal("FreeSceneMemory: not scene memory");
    it->pool->Free(p);
}

}  // namespace engine
