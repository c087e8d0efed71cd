#include "platform/Device.h"

#include "engine/Log.h"
#include "platform/Clock.h"

namespace platform {

namespace {
std::unique_ptr<Device>& CurrentDevice() {
    static std::unique_ptr<Device> device = std::make_unique<HeadlessDevice>();
    return device;
}
std::unique_ptr<Clock>& CurrentClock() {
    static std::unique_ptr<Clock> clock = std::make_unique<LocalClock>();
    return clock;
}
}  // namespace

void HeadlessDevice::OpenUrl(const std::string& address) {
    engine::Log::Write("Open " + address);
}

Device& Services::GetDevice() {
    return *CurrentDevice();
}

void Services::SetDevice(std::unique_ptr<Device> device) {
    CurrentDevice() = device ? std::move(device) : std::make_unique<HeadlessDevice>();
}

Clock& Services::GetClock() {
    return *CurrentClock();
}

void Services::SetClock(std::unique_ptr<Clock> clock) {
    CurrentClock() = clock ? std::move(clock) : std::make_unique<LocalClock>();
}

}  // namespace platform
