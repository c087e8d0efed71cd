#include <ifaddrs.h>
#include <net/if.h>

#include "platform/Device.h"

// The desktop's network; the browser build has its own (the browser's online state).
namespace platform {

NetworkReachability HeadlessDevice::Reachability() const {
    if (offline) return NetworkReachability::NotReachable;
    // A desktop counts as on the local network while any interface other than loopback is up.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        const unsigned flags = a->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace platform
