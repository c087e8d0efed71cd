#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {

// A shot fired in a battle: from the muzzle to the target's chest, at a moment of game time.
struct ShotEffect {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    double at = 0.0;
};

// A soldier that died: its pose as it fell, for the front end to lay down. It falls about
// `pivot` (its feet), turning round `axis`.
struct FallEffect {
    Mat4 body{1.0f};
    Mat4 head{1.0f};
    Color skin{};
    Vec3 pivot{0.0f};
    Vec3 axis{1.0f, 0.0f, 0.0f};
    double at = 0.0;
};

// What a battle shows and nothing in the game reads back: the game tells of its shots and
// deaths, the front end draws them for a moment. Nothing is kept unless a front end turns the
// recording on, so headless runs (tests, benches, the simulator) pay one test per event. Each
// kind is a ring that keeps the newest kCapacity of them without allocating once made.
struct Effects {
    static void SetRecording(bool on);
    static bool Recording();

    static void Shot(const ShotEffect& shot);
    static void Fall(const FallEffect& fall);

    // The kept events, oldest first; a front end reads them every frame and skips the old.
    static std::vector<ShotEffect> Shots();
    static std::vector<FallEffect> Falls();
    // Calls fn on each kept event, oldest first, without copying them.
    template <class F>
    static void ForEachShot(F fn);
    template <class F>
    static void ForEachFall(F fn);

    static constexpr size_t kShotCapacity = 4096;
    static constexpr size_t kFallCapacity = 512;

    // The rings, for the two templates above.
    template <class T>
    struct Ring {
        std::vector<T> slots;
        size_t first = 0;
        size_t count = 0;
        void Push(const T& value, size_t capacity) {
            if (slots.empty()) slots.resize(capacity);
            if (count == capacity) {
                slots[first] = value;  // the oldest goes
                first = (first + 1) % capacity;
                return;
            }
            slots[(first + count) % capacity] = value;
            ++count;
        }
        template <class F>
        void ForEach(F& fn) const {
            for (size_t i = 0; i < count; ++i) fn(slots[(first + i) % slots.size()]);
        }
    };
    static const Ring<ShotEffect>& ShotRing();
    static const Ring<FallEffect>& FallRing();
};

template <class F>
void Effects::ForEachShot(F fn) {
    ShotRing().ForEach(fn);
}

template <class F>
void Effects::ForEachFall(F fn) {
    FallRing().ForEach(fn);
}

}  // namespace engine
