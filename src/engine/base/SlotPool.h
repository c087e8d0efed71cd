#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Equal slots carved from large blocks, for objects that are made one after another and then
// walked in that order on every step: handed out in address order while none has come back,
// they are read front to back instead of from all over the heap. Slots start on a cache line;
// a slot given back is the next one handed out. Blocks of up to 512 KiB are cut from chunks the
// size of a huge page, which outlive the pool; bigger ones are freed with it.
class SlotPool {
  public:
    explicit SlotPool(size_t objectSize, size_t slotsPerBlock = 256);
    ~SlotPool();
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    size_t SlotSize() const { return slotSize_; }
    void* Allocate();
    void Free(void* slot);
    // Lists every block it takes, so that FreeSceneMemory can tell the pool by the address.
    void ListBlocks() { listed_ = true; }

  private:
    struct FreeSlot {
        FreeSlot* next;
    };
    static constexpr size_t kAlign = 64;
    size_t slotSize_;
    size_t blockBytes_;
    std::byte* next_ = nullptr;  // the unused rest of the newest block
    std::byte* end_ = nullptr;
    FreeSlot* free_ = nullptr;
    std::vector<std::byte*> blocks_;
    bool listed_ = false;
};

// Scene objects and behaviours come from here: from pools by size (in cache lines), or from a
// pool of its own for a type that asks (AllocateSceneMemoryFor, as colliders do). What is made
// one after another, as templates build groups of tiles, then sits side by side and the
// engine's walks read memory front to back. Objects over 2 KiB go to the heap. FreeSceneMemory
// finds a slot's pool by its address.
constexpr size_t kLargestSceneSlot = 2048;
SlotPool* NewScenePool(size_t objectSize);
void* AllocateSceneMemory(size_t bytes);
void FreeSceneMemory(void* p, size_t bytes);

// Routine frames come from pools by size of their own: a battle starts and ends dozens of
// routines in one frame, and their frames are then warm memory that was used a moment ago.
void* AllocateRoutineFrame(size_t bytes);
void FreeRoutineFrame(void* p, size_t bytes);

template <class T>
void* AllocateSceneMemoryFor() {
    if constexpr (sizeof(T) > kLargestSceneSlot) {
        return ::operator new(sizeof(T));
    } else {
        // Never destroyed: objects may outlive statics.
        static SlotPool* pool = NewScenePool(sizeof(T));
        return pool->Allocate();
    }
}

}  // namespace engine
