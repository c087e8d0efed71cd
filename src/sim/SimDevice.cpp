/*
 * Reports a network state fixed at construction and turns requests to open an address into log
 * lines, launching nothing.
 */
#include "sim/SimDevice.h"

#include "engine/base/Log.h"

namespace sim {

platform::NetworkReachability SimDevice::Reachability() const {
    return online_ ? platform::NetworkReachability::ViaLocalAreaNetwork
                   : platform::NetworkReachability::NotReachable;
}

void SimDevice::OpenUrl(const std::string& address) {
    engine::Log::Write("Open " + address);
}

}  // namespace sim
