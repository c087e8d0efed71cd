/*
 * Passes vibration and page opening on to the real device; without one, vibrating does nothing and
 * the address is logged.
 */
#include "frontend/ReplayDevice.h"

#include "engine/base/Log.h"

namespace frontend {

void ReplayDevice::Vibrate() {
    if (real_) real_->Vibrate();
}

void ReplayDevice::OpenUrl(const std::string& address) {
    if (real_)
        real_->OpenUrl(address);
    else
        engine::Log::Write("replay: the game opened " + address + " (not opened again)");
}

}  // namespace frontend
