// Replay files (islands replay FILE, and the ones F2 saves).
#include "Fuzz.h"
#include "frontend/Replay.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto replay = frontend::Replay::Parse(Text(data, size));
    if (!replay) {
        if (replay.Error().rfind("line ", 0) != 0) __builtin_trap();  // every error names a line
        return 0;
    }
    // What was read keeps to the bounds, and writes itself back as a file that reads the same.
    for (const auto& step : replay->steps)
        if (step.frame >= replay->frames) __builtin_trap();
    const std::string text = replay->Write();
    const auto again = frontend::Replay::Parse(text);
    if (!again || again->Write() != text) __builtin_trap();
    return 0;
}
