// The level settings and their index, as check-assets and the game read them.
#include <vector>

#include "Fuzz.h"
#include "engine/base/Log.h"
#include "levels/SettingsReader.h"
#include "scenes/Templates.h"

using Varn::GeneratorNameSpace::SettingsReader;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scenes::Templates::RegisterAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::Capture quiet;
    const engine::TextFile file{"levels/fuzz.json", Text(data, size)};
    std::vector<std::string> problems;
    const auto level = SettingsReader::ReadLevel(file, problems);
    SettingsReader::ReadIndex(file, problems);
    // What was read without a problem is within the bounds the game can afford.
    for (int i = 0; i < 5; ++i) {
        const auto& s = level.GetStage(i);
        if (s.GameArea > s.MaxGameArea || s.EnemyInfluence > s.MaxEnemyInfluence ||
            s.BossInfluence > s.MaxBossInfluence || s.DebrisCount > s.MaxDebrisCount ||
            s.DrowersCount > s.MaxDrowersCount || s.Mines < 0 || s.Chests < 0)
            __builtin_trap();
    }
    return 0;
}
