/*
 * Steers a group by its input axis, turns it back once it is outside the play area and keeps its
 * labels up to date. Joining tiles widen the stored extents, which place and scale the label;
 * joining units refresh the score, the sum of unit health. A live ScoreBatch postpones that count.
 * The area size is first read half a second after the first frame.
 */
#include "islands/IslandSystem.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Math.h"
#include "engine/world/Random.h"
#include "levels/LevelManager.h"
#include "levels/PlayArea.h"
#include "screens/StoredKeys.h"
#include "world/GenericIsland.h"
#include "world/Unit.h"

namespace Varn::IslandsNamespace {

using engine::Vec3;

bool IslandSystem::IsOutsideArea(const Vec3& p) const {
    return PlayArea::Outside(p, gameAreaSize);
}

int IslandSystem::Influence() const {
    float sum = 0.0f;
    for (const auto& unit : Units)
        if (const Unit* u = unit.Get()) sum += u->CurrentHealth();
    // Halfway goes to the even neighbour; beyond the int range the value saturates.
    return engine::SaturatingInt(std::nearbyint(static_cast<double>(sum)));
}

// The value is ignored: the score comes from the units' health, so there is only the label to
// refresh.
void IslandSystem::SetInfluence(int) {
    UpdateScoreText();
}

// Outside the area the input gives way to a vector of length 0.5 towards the origin: from (30, 0,
// 40) it is (-0.3, 0, -0.4).
Vec3 IslandSystem::SteerWithin(const Vec3& input) const {
    const Vec3 p = SystemTransform->Position();
    if (IsOutsideArea(p)) return -0.5f * engine::Normalized(p);
    return input;
}

Vec3 IslandSystem::Axis() {
    return SteerWithin(inputAxis_);
}

// The extents start at 0 and only grow, and the y pair holds local z. Tiles reaching from x = -2
// to 2 give the label a scale of 1 + 4 * 0.075 = 1.3.
void IslandSystem::OnIslandConnect(GenericIsland& island) {
    ControlSystem::OnIslandConnect(island);
    SetSize(Size() + 1);
    const Vec3 local = island.GetTransform().LocalPosition();
    if (local.x > xmax) {
        xmax = local.x;
    } else if (local.x < xmin) {
        xmin = local.x;
    }
    if (local.z > ymax) {
        ymax = local.z;
    } else if (local.z < ymin) {
        ymin = local.z;
    }
    if (TextTransf) {
        TextTransf->SetLocalPosition(Vec3{0.0f, 0.0f, ymax});
        TextTransf->SetLocalScale(Vec3{1.0f} * (1.0f + (xmax - xmin) * 0.075f));
    }
}

void IslandSystem::OnUnitConnect(Unit& unit) {
    ControlSystem::OnUnitConnect(unit);
    UpdateScoreText();
}

void IslandSystem::OnFirstFrame() {
    ControlSystem::OnFirstFrame();
    UpdateNameText();
    UpdateScoreText();
    Invoke("GetAreaSize", 0.5f, [this] { GetAreaSize(); });
}

void IslandSystem::UpdateScoreText() {
    if (scoreBatches_ > 0) {
        scoreStale_ = true;
        return;
    }
    if (ScoreText) ScoreText->text = std::to_string(Influence());
}

IslandSystem::ScoreBatch::ScoreBatch(ControlSystem* group)
    : group_(dynamic_cast<IslandSystem*>(group)) {
    if (group_) ++group_->scoreBatches_;
}

IslandSystem::ScoreBatch::~ScoreBatch() {
    // Batches may nest; only the last to end recounts, and only if an update was asked for
    // meanwhile.
    if (!group_ || --group_->scoreBatches_ > 0 || !group_->scoreStale_) return;
    group_->scoreStale_ = false;
    group_->UpdateScoreText();
}

void IslandSystem::UpdateNameText() {
    if (!NameText) return;
    const long number = std::lround(engine::Random::Value() * 1000.0f);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03ld", number);
    NameText->text = std::string{" "} + digits;
}

void IslandSystem::GetAreaSize() {
    gameAreaSize = LevelManager::Size();
    engine::Ref<IslandSystem> self{this};
    LevelManager::OnGameAreaSizeChanged().Add(
        self, [self](int size) { self->gameAreaSize = static_cast<float>(size); });
}

}  // namespace Varn::IslandsNamespace
