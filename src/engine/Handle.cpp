/*
 * Keeps one process-wide table of slots, where a handle is alive only while its slot is in use and
 * the generations match.
 */
#include "engine/Handle.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {
struct SlotTable {
    std::vector<uint32_t> generation{0};  // slot 0 is never alive
    std::vector<uint32_t> alive{0};
    std::vector<uint32_t> free;
};
SlotTable& Slots() {
    static SlotTable table;
    return table;
}
}  // namespace

void Fatal(const char* what) {
    std::fprintf(stderr, "fatal: %s\n", what);
    std::abort();
}

bool Handle::Alive() const {
    const SlotTable& t = Slots();
    return slot != 0 && slot < t.alive.size() && t.alive[slot] && t.generation[slot] == generation;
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
        t.alive.push_back(0);
    }
    t.alive[slot] = 1;
    // Raising the generation outdates older handles: slot 1 first goes out as generation 1, and
    // after Retire as generation 2, so the first handle stays dead.
    return Handle{slot, ++t.generation[slot]};
}

void Handle::Retire(Handle h) {
    SlotTable& t = Slots();
    // Retiring twice would list the slot twice and give it to two owners.
    if (!h.Alive()) return;
    t.alive[h.slot] = 0;
    t.free.push_back(h.slot);
}

}  // namespace engine
