#include <emscripten.h>

#include "platform/Device.h"

// In the browser the network is what the browser says of it.
namespace platform {

NetworkReachability HeadlessDevice::Reachability() const {
    if (offline) return NetworkReachability::NotReachable;
    const bool online = EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
    return online ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace platform
