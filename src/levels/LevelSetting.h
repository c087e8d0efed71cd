#pragma once

#include "levels/StageSetting.h"

namespace Varn::GeneratorNameSpace {

// The five stages of one level.
class LevelSetting {
  public:
    StageSetting Stage1;
    StageSetting Stage2;
    StageSetting Stage3;
    StageSetting Stage4;
    StageSetting Stage5;

    // 1 to 4 give the second to fifth stage; anything else the first.
    const StageSetting& GetStage(int id) const {
        switch (id) {
            case 1:
                return Stage2;
            case 2:
                return Stage3;
            case 3:
                return Stage4;
            case 4:
                return Stage5;
            default:
                return Stage1;
        }
    }
};

}  // namespace Varn::GeneratorNameSpace
