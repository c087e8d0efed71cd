/*
 * Holds the one pointer to the current world's link and hands a routine's wait on to it, which is
 * fatal while no link is set.
 */
#include "engine/objects/detail/WorldLink.h"

#include "engine/base/Handle.h"

namespace engine {

WorldLink*& WorldLink::Current() {
    static WorldLink* link = nullptr;
    return link;
}

void detail::BeginWait(WaitState& wait, WaitKind kind, double seconds,
                       std::function<bool()> condition) {
    WorldLink* link = WorldLink::Current();
    if (!link) Fatal("a routine waits with no engine world running");
    link->BeginWait(wait, kind, seconds, std::move(condition));
}

}  // namespace engine
