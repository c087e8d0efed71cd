#pragma once

#include <gtest/gtest.h>

#include "engine/look/Camera.h"
#include "engine/ui/Image.h"
#include "levels/Generator.h"
#include "scenes/GameCamera.h"
#include "scenes/Templates.h"
#include "support/IslandScene.h"

namespace testing_support {

// A stage setting with nothing in it but its pools: plain tiles and drowning units.
Varn::GeneratorNameSpace::StageSetting EmptyStage(int gameArea);

// The generator as the game scene sets it up: at the origin with a first child that is never
// cleaned, the boss timer bar, marker and mask, the enemy and boss templates, and plain
// stand-ins for the chest and the mine (their behaviours are not the generator's business).
class StageScene {
  public:
    explicit StageScene(TestWorld& world);

    TestWorld& t;
    IslandScene islands;
    Varn::GeneratorNameSpace::Generator& generator;
    engine::SceneObject& firstChild;
    engine::Transform& bossTimer;
    engine::Transform& bossMarker;
    engine::Image& markerImage;
    engine::Transform& zoneMask;

    static const engine::Template& Chest();
    static const engine::Template& Mine();

    // A camera over the origin as the game's: everything near the middle is in view.
    engine::Camera& AddCamera(const engine::Vec3& position = scenes::GameCamera::LookOffset,
                              const engine::Vec3& angles = scenes::GameCamera::Angle);
    // Five levels, each with `stage` in all five places, and starts the given stage.
    void Play(const Varn::GeneratorNameSpace::StageSetting& stage, int level = 0,
              int stageIndex = 0);
    // The generator's children other than its first.
    std::vector<engine::SceneObject*> Placed() const;
    // Objects with `tag` at the scene's root, in creation order.
    std::vector<engine::SceneObject*> AtRoot(const std::string& tag) const;
    std::shared_ptr<Varn::Generic::Node> Cell(int x, int y) const {
        return generator.nodes[static_cast<size_t>(x)][static_cast<size_t>(y)];
    }
};

// A table of cases, each played on a stage scene of its own.
template <class Case>
class StageCaseTest : public ::testing::TestWithParam<Case> {
  protected:
    TestWorld t;
    StageScene scene{t};
};

}  // namespace testing_support
