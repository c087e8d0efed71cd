// assets/settings.json.
#include "Fuzz.h"
#include "platform/BuildSettings.h"

// The settings read are dropped, so an input fails only when Read crashes or throws.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::BuildSettings::Read(Text(data, size), "settings.json");
    return 0;
}
