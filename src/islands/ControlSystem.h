#pragma once

#include <vector>

#include "engine/base/EventList.h"
#include "engine/base/Math.h"
#include "engine/look/AudioSource.h"
#include "engine/look/Material.h"
#include "engine/objects/Behaviour.h"

namespace Varn::UnitNamespace {
class Unit;
}

namespace Varn::IslandsNamespace {

class GenericIsland;
using UnitNamespace::Unit;

// Base of every island group: its tiles and units move together, join new tiles to their
// neighbours and wear the group's colour.
class ControlSystem : public engine::Behaviour {
  public:
    static constexpr float MoveSpeed = 5.0f;
    // How far off its cell a joining tile may be for rounding alone to explain it.
    static constexpr float kCellDrift = 0.01f;

    engine::Ref<engine::Transform> SystemTransform;
    engine::Ref<engine::AudioSource> moveSounder;
    std::vector<const engine::SoundClip*> moveSounds;
    std::vector<engine::Ref<GenericIsland>> Islands;
    std::vector<engine::Ref<Unit>> Units;
    bool Lock = false;
    bool IsConnecting = false;
    int offsetSize = 0;
    int battleCounter = 0;
    int taskCounter = 0;
    engine::Callback<> OnEndBattle;
    engine::Callback<> OnStartBattle;
    engine::EventList<> OnDisableIsland;
    std::vector<engine::Vec3> OuterSides;
    engine::Ref<engine::Transform> IconPlacer;

    float Speed() const { return speed_; }
    int Size() const { return size_; }
    bool Ready() const { return battleCounter >= taskCounter; }
    // The direction of this fixed step, read once at its start: what its move and its sails
    // follow.
    engine::Vec3 StepAxis() const { return stepAxis_; }

    // Overridable, in this order.
    virtual int Influence() const { return influence_; }
    virtual void SetInfluence(int value) { influence_ = value; }
    // The direction the group asks to move in now; reading it changes nothing.
    virtual engine::Vec3 Axis() { return engine::Vec3{0.0f}; }
    virtual const engine::Material* IslandSkin() const { return islandSkin; }
    virtual void SetIslandSkin(const engine::Material* skin) { islandSkin = skin; }
    virtual int IslandSkinID() const { return islandSkinID_; }
    virtual void SetIslandSkinID(int id) { islandSkinID_ = id; }
    virtual void OnIslandConnect(GenericIsland& island);
    virtual void OnUnitConnect(Unit& unit);
    virtual void DisableIsland(engine::Vec3 position);
    void OnFirstFrame() override;
    virtual void StartBattle(engine::Ref<ControlSystem> targetIsland, engine::Vec3 contactPoint);
    // Whether the group's tiles pull in the free tiles they touch (the player's and the
    // enemies' do; a plain group's do not).
    virtual bool TakesFreeTiles() const { return false; }
    void OnDrawGizmos(engine::Gizmos& gizmos) override;

    // Battles and unit moves.
    engine::Routine BattleProcess(engine::Ref<ControlSystem> targetIsland);
    void Action(engine::Ref<Unit> unit, engine::Ref<ControlSystem> targetIsland);
    void SetUnitNearTo(engine::Vec3 contactPoint);
    void PutUnitToRandomTiles();
    void PutAllUnitsToRandomTiles();
    engine::Routine RandomUnitsMove();

    void AddIslandTile(GenericIsland* island);
    // Makes room for every tile the group's tiles are pulling in (in Islands, Units and under
    // the group's transform), so that a tile joining later, in a frame that may start and make
    // nothing, does not allocate.
    void ReserveForClaims();
    // The member tile on the cell at `position` other than `except`, or none.
    GenericIsland* TileAt(const engine::Vec3& position,
                          const GenericIsland* except = nullptr) const;
    void AddUnit(Unit& unit);
    void PaintSystem();
    void PutIslandNearTo(GenericIsland* island);

    void OnCreate() override;
    void OnFixedStep() override;

  protected:
    void SetSpeed(float v) { speed_ = v; }
    void SetSize(int v) { size_ = v; }
    void CreateOffsetZone(int size);
    // Detaches a tile from the group and leaves it free on the water.
    static void FreeTile(GenericIsland& tile);
    void DestroyGroupObject();

    const engine::Material* islandSkin = nullptr;

  private:
    engine::Vec3 stepAxis_{0.0f};
    float speed_ = 0.0f;
    int size_ = 0;
    int influence_ = 0;
    int islandSkinID_ = 0;
};

}  // namespace Varn::IslandsNamespace
