// The --input script of scripted runs.
#include "Fuzz.h"
#include "frontend/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto script = frontend::InputScript::Parse(Text(data, size));
    if (!script) return 0;
    // Every event lies on a frame a run can reach, and the script stays in proportion to its
    // text: no step makes more events than a drag's longest.
    for (const auto& e : script->Events())
        if (e.frame > frontend::InputScript::kMostFrames + 2) __builtin_trap();
    if (script->Events().size() > (size + 1) * (frontend::InputScript::kMostDragFrames + 1))
        __builtin_trap();
    return 0;
}
