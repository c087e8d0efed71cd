#include "engine/base/Handle.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {
struct SlotTable {
    std::vector<uint32_t> generation{2};  // slot 0 is never alive, also for Handle{}
    std::vector<uint32_t> free;
};
SlotTable& Slots() {
    static SlotTable table;
    return table;
}
void Publish(const SlotTable& t) {
    detail::handleGenerations = t.generation.data();
    detail::handleSlots = static_cast<uint32_t>(t.generation.size());
}
}  // namespace

void Fatal(const char* what) {
    std::fprintf(stderr, "fatal: %s\n", what);
    std::abort();
}

Handle Handle::Allocate() {
    SlotTable& t = Slots();
    uint32_t slot;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.generation.size());
        t.generation.push_back(0);
        // Every slot may come free: room for them all now, so that retiring never allocates.
        if (t.free.capacity() < t.generation.capacity()) t.free.reserve(t.generation.capacity());
        Publish(t);
    }
    return Handle{slot, ++t.generation[slot]};  // odd: alive
}

void Handle::Retire(Handle h) {
    SlotTable& t = Slots();
    if (!h.Alive()) return;
    ++t.generation[h.slot];  // even: every handle of the slot reads as none
    t.free.push_back(h.slot);
}

}  // namespace engine
