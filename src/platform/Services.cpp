#include "platform/Device.h"

namespace platform {

namespace {
std::unique_ptr<Device>& CurrentDevice() {
    static std::unique_ptr<Device> device = std::make_unique<HeadlessDevice>();
    return device;
}
}  // namespace

Device& Services::GetDevice() {
    return *CurrentDevice();
}

void Services::SetDevice(std::unique_ptr<Device> device) {
    CurrentDevice() = device ? std::move(device) : std::make_unique<HeadlessDevice>();
}

}  // namespace platform
