#pragma once

#include "engine/look/TextLabel3D.h"
#include "islands/ControlSystem.h"

namespace Varn::IslandsNamespace {

// A group that stays inside the play area, steers by an input axis and shows its labels.
class IslandSystem : public ControlSystem {
  public:
    engine::Ref<engine::TextLabel3D> NameText;
    engine::Ref<engine::TextLabel3D> ScoreText;
    engine::Ref<engine::Transform> TextTransf;
    float xmin = 0.0f, xmax = 0.0f;
    float ymin = 0.0f, ymax = 0.0f;
    float gameAreaSize = 0.0f;

    engine::Vec3 InputAxis() const { return inputAxis_; }
    void SetInputAxis(const engine::Vec3& axis) { inputAxis_ = axis; }
    float AreaSize() const { return gameAreaSize; }
    // The play area is not symmetric: from -S to S - 2 on both axes.
    bool IsOutsideArea(const engine::Vec3& p) const;
    // `input`, or the way home while the group is outside the play area.
    engine::Vec3 SteerWithin(const engine::Vec3& input) const;

    int Influence() const override;
    void SetInfluence(int value) override;
    engine::Vec3 Axis() override;
    void OnIslandConnect(GenericIsland& island) override;
    void OnUnitConnect(Unit& unit) override;
    void OnFirstFrame() override;

    void UpdateScoreText();
    void UpdateNameText();

    // While one lives, the group's score is counted once, when it ends, instead of at every
    // change: a volley of hits, with nothing in between that reads the score, counts it once.
    // Nothing is held of a group that is gone by then (or that is no IslandSystem).
    class ScoreBatch {
      public:
        explicit ScoreBatch(ControlSystem* group);
        ~ScoreBatch();
        ScoreBatch(const ScoreBatch&) = delete;
        ScoreBatch& operator=(const ScoreBatch&) = delete;

      private:
        engine::Ref<IslandSystem> group_;
    };

  private:
    void GetAreaSize();
    engine::Vec3 inputAxis_{0.0f};
    int scoreBatches_ = 0;
    bool scoreStale_ = false;
};

}  // namespace Varn::IslandsNamespace
