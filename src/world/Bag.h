#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/world/Random.h"

namespace Varn::Utility {

// Items with weights; a draw picks each with a chance proportional to its weight. The running
// totals are derived by Reorder when the settings are authored and stored with them: a draw
// uses the stored totals as they are. `T` is a pointer-like item whose value-initialised form
// is none.
template <class T>
class Bag {
  public:
    struct Entry {
        float AccumulatedWeight = 0.0f;
        float BagWeight = 0.0f;
        float Weight = 0.0f;
        T Item{};
    };

    std::vector<Entry> list;
    float accumulatedWeight = 0.0f;

    void Reorder() {
        accumulatedWeight = 0.0f;
        for (Entry& e : list) {
            accumulatedWeight += e.Weight;
            e.AccumulatedWeight = accumulatedWeight;
        }
        for (Entry& e : list) e.BagWeight = accumulatedWeight;
    }

    // One item, or none (with an error line) when the draw is past every stored total.
    T GetRandom() const {
        const float target = engine::Random::Value() * accumulatedWeight;
        for (const Entry& e : list)
            if (target <= e.AccumulatedWeight) return e.Item;
        engine::Log::Error("Error " + Number(target) + "/" + Number(accumulatedWeight));
        return T{};
    }

  private:
    // Whole numbers without a fraction, others as short as they read back.
    static std::string Number(float v) {
        std::string s = std::to_string(v);
        if (s.find('.') != std::string::npos) {
            s.erase(s.find_last_not_of('0') + 1);
            if (!s.empty() && s.back() == '.') s.pop_back();
        }
        return s;
    }
};

}  // namespace Varn::Utility
