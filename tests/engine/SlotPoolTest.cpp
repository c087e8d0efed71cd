#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/base/SlotPool.h"

#if defined(__SANITIZE_ADDRESS__)
#define TEST_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_HAS_ASAN 1
#endif
#endif

namespace {

// Slots come in address order, each on its own cache line and over several blocks; a slot
// given back is the next one handed out, and no two held slots overlap.
TEST(SlotPool, HandsOutAlignedSlotsInAddressOrderAndReusesFreedOnes) {
    engine::SlotPool pool(100, 4);
    ASSERT_EQ(pool.SlotSize(), 128u);
    std::vector<char*> held;
    for (int i = 0; i < 10; ++i) held.push_back(static_cast<char*>(pool.Allocate()));
    for (size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(held[i]) % 64, 0u) << i;
        if (i % 4 != 0) {
            EXPECT_EQ(held[i] - held[i - 1], 128) << i;
        }
        std::memset(held[i], static_cast<int>(i), pool.SlotSize());
    }
    for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(held[i][127], static_cast<char>(i)) << i;
    EXPECT_EQ(std::set<char*>(held.begin(), held.end()).size(), held.size());

    pool.Free(held[6]);
    pool.Free(held[2]);
    EXPECT_EQ(pool.Allocate(), held[2]);
    EXPECT_EQ(pool.Allocate(), held[6]);
    EXPECT_EQ(pool.Allocate(), held[9] + 128) << "then the rest of the newest block";
}

// A slot that was given back is caught when touched, as freed heap memory would be.
TEST(SlotPool, AFreedSlotIsCaughtByTheAddressSanitizer) {
#ifndef TEST_HAS_ASAN
    GTEST_SKIP() << "built without the address sanitizer";
#else
    engine::SlotPool pool(64);
    char* kept = static_cast<char*>(pool.Allocate());
    kept[8] = 1;
    pool.Free(kept);
    EXPECT_DEATH(*static_cast<volatile char*>(kept + 8) = 2, "use-after-poison");
#endif
}

// Scene memory: objects of one size made one after another sit side by side, a freed one is
// the next handed out, sizes that round to the same cache lines share a pool, and sizes past
// the largest pool still work.
TEST(SceneMemory, KeepsObjectsOfOneSizeSideBySide) {
    void* a = engine::AllocateSceneMemory(1900);
    void* b = engine::AllocateSceneMemory(1900);
    void* c = engine::AllocateSceneMemory(1910);  // the same 30 cache lines
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 64, 0u);
    EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 1920);
    EXPECT_EQ(static_cast<char*>(c) - static_cast<char*>(b), 1920);
    engine::FreeSceneMemory(b, 1900);
    EXPECT_EQ(engine::AllocateSceneMemory(1920), b);

    void* big = engine::AllocateSceneMemory(5000);
    ASSERT_NE(big, nullptr);
    std::memset(big, 1, 5000);
    engine::FreeSceneMemory(big, 5000);
    for (void* p : {a, b, c}) engine::FreeSceneMemory(p, 1900);
}

// A type with a pool of its own: its objects sit side by side whatever else of its size is
// made in between, and one given back by size alone returns to that pool, found by its address.
TEST(SceneMemory, ATypeOfItsOwnKeepsItsPoolAndGetsItsSlotsBack) {
    struct Probe {
        char bytes[100];
    };
    void* a = engine::AllocateSceneMemoryFor<Probe>();
    void* other = engine::AllocateSceneMemory(sizeof(Probe));
    void* b = engine::AllocateSceneMemoryFor<Probe>();
    EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 128);
    engine::FreeSceneMemory(a, sizeof(Probe));
    EXPECT_EQ(engine::AllocateSceneMemoryFor<Probe>(), a);
    void* more = engine::AllocateSceneMemory(sizeof(Probe));
    EXPECT_NE(more, a);
    for (void* p : {a, b, other, more}) engine::FreeSceneMemory(p, sizeof(Probe));
}

}  // namespace
