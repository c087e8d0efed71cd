/*
 * Checks how tiles with unit slots collect drowning units, seat them, share them with a new
 * neighbour and lose them when their group is gone, and how a sail turns to its group's heading. A
 * test sets up a scene, runs a counted number of fixed steps and compares tags, parents, slots and
 * positions. A unit is claimed on touch, runs to the tile, joins the group on arrival, takes a
 * slot and walks to it, so the step counts decide which stage is seen. Scripted random draws are
 * used up in call order, which makes the order of setup calls matter.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "islands/FreeInputIslandSystem.h"
#include "support/IslandScene.h"
#include "world/Node.h"
#include "world/SailIsland.h"
#include "world/TurrelIsland.h"
#include "world/Unit.h"

using engine::Vec3;
using testing_support::IslandScene;
using testing_support::SteeredGroup;
using testing_support::TestWorld;
using Varn::IslandsNamespace::ControlSystem;
using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::LevelManager;
using Varn::IslandsNamespace::SailIsland;
using Varn::IslandsNamespace::TurrelIsland;
using Varn::IslandsNamespace::UnitsIsland;
using Varn::UnitNamespace::Unit;
using Varn::UnitNamespace::UnitContainer;
using Varn::Utility::FreeInputIslandSystem;

namespace {

// The copy has no parent, so the tile belongs to no group until something claims it. The result is
// dereferenced unchecked, so Tile must be a behaviour the template carries or a base of it, as
// GenericIsland is for the units, turret and plain templates.
template <class Tile>
Tile& CopyFree(const engine::Template& tmpl, const Vec3& position) {
    return *engine::Copy(tmpl, nullptr, position).GetBehaviour<Tile>();
}

// Gives `tile` `count` slots in a row instead of the template's four; before any unit sits.
void SetSlots(UnitsIsland& tile, int count) {
    // A seated unit's CurrentContainer points into this array, so clearing it later would leave
    // that pointer dangling.
    tile.Units.clear();
    for (int i = 0; i < count; ++i) {
        UnitContainer slot;
        // Eight slots run from x = -0.7 to 0.7. Units scatter by at most 0.4 x 0.2 = 0.08 from a
        // slot's centre, less than half the 0.2 spacing, so neighbours' areas do not overlap.
        slot.Position = Vec3{-0.7f + 0.2f * static_cast<float>(i), 0.5f, 0.0f};
        slot.Size = 0.2f;
        slot.owner = tile.GetHandle();
        tile.Units.push_back(slot);
    }
}

// Fills the first `count` slots of a free tile, as a plain record would be filled.
void FillSlots(IslandScene& scene, UnitsIsland& tile, int count) {
    // Only StoredUnit is written: the units get no CurrentContainer or CurrentIsland and stay 6
    // away from the tile. `count` must not exceed the number of slots, as the index is not
    // checked.
    for (int i = 0; i < count; ++i) {
        Unit& unit = scene.DrowningUnit(tile.IslandPosition() + Vec3{0, 0, 6});
        unit.GetObject().SetTag("Unit");
        tile.Units[static_cast<size_t>(i)].StoredUnit = &unit;
    }
}

// The slots that hold a unit, also on a turret whose gunner makes it count as full.
int Occupied(const UnitsIsland& tile) {
    // The qualified name switches off virtual dispatch, so a turret's own UnitCount is not used.
    return tile.UnitsIsland::UnitCount();
}

// Members are initialised in the order they are declared, after the base class: `scene` exists
// first, then the group, then the tile that is added to it.
struct UnitTilesTest : testing_support::IslandSceneTest {
    // Units tile of the group at world (2, 0, 0), next to the group's plain first tile.
    FreeInputIslandSystem& group = scene.MakeGroup<FreeInputIslandSystem>(Vec3{0.0f});
    UnitsIsland& tile = scene.AddUnitsTile(group, Vec3{2, 0, 0});
};

TEST_F(UnitTilesTest, AFullTileIgnoresATouchingDrowningUnit) {
    for (int i = 0; i < 4; ++i) scene.AddUnit(group, tile);
    // 1.4 from the tile's centre is nearer than kCorner, where a tile with a free slot claims a
    // unit in one step. What holds this one back is that all four slots are taken.
    Unit& drowning = scene.DrowningUnit(Vec3{3.4f, 0, 0});
    t.RunFixedSteps(3);
    EXPECT_EQ(drowning.GetObject().Tag(), "NeutralUnit");
    EXPECT_FALSE(drowning.isMoving());
    EXPECT_EQ(drowning.GlobePosition(), (Vec3{3.4f, 0, 0}));
    EXPECT_EQ(group.Units.size(), 4u);
}

// Diagonally off the units tile: the run to it takes four steps.
const Vec3 kCorner{3.45f, 0, 1.45f};

TEST_F(UnitTilesTest, ACollectedUnitJoinsTheGroupAndStaysMovingUntilItStandsInItsSlot) {
    auto cell = std::make_shared<Varn::Generic::Node>(kCorner, 0, 0);
    Unit& unit = scene.DrowningUnit(Vec3{0, 0, 12});
    // The unit was made far away at (0, 0, 12). It can be claimed in the first step only because
    // SetObject puts it on the cell, which stands at kCorner.
    cell->SetObject(&unit.GetObject());
    ASSERT_EQ(unit.MyNode(), cell);
    t.RunFixedSteps(1);
    EXPECT_EQ(unit.GetObject().Tag(), "Unit") << "claimed on touch";
    EXPECT_TRUE(unit.isMoving());
    EXPECT_TRUE(cell->IsEmpty()) << "its grid cell is freed as it is taken";
    // The health bar is hidden from the claim until the arrival, so it also shows which of the two
    // stages a unit has reached.
    EXPECT_FALSE(unit.meshRenderer->GetObject().ActiveSelf());
    t.RunFixedSteps(3);  // arrives, joins, starts walking to its slot
    ASSERT_EQ(group.Units.size(), 1u);
    EXPECT_EQ(group.Units[0].Get(), &unit);
    // The parent is the group and not the tile, so a joined unit's Position() is in the group's
    // frame and the unit does not go down with its tile.
    EXPECT_EQ(unit.GetTransform().Parent(), &group.GetTransform());
    EXPECT_FALSE(unit.unitCollider->enabled);
    EXPECT_TRUE(unit.UnitAnimator->IsTriggerSet("Onboat"));
    EXPECT_TRUE(unit.meshRenderer->GetObject().ActiveSelf()) << "health bar shown on arrival";
    EXPECT_EQ(unit.bodyRenderer->material, LevelManager::GetColorUnit(1));
    EXPECT_EQ(unit.CurrentIsland.Get(), &tile);
    EXPECT_EQ(tile.UnitCount(), 1) << "the slot is taken before the walk ends";

    int steps = 0;
    // The limit keeps a unit that never arrives from hanging the test; the check that "Run" is off
    // then fails instead.
    while (unit.isMoving() && steps < 200) {
        EXPECT_TRUE(unit.UnitAnimator->GetBool("Run")) << steps;
        t.RunFixedSteps(1);
        ++steps;
    }
    EXPECT_GT(steps, 5) << "the walk to the slot takes a while and counts as moving throughout";
    EXPECT_FALSE(unit.UnitAnimator->GetBool("Run"));
    // An exact comparison: the walk has to end on its target point itself, not merely close to it.
    EXPECT_EQ(unit.Position(), unit._lastPoint);
    const UnitContainer* slot = unit.CurrentContainer();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->StoredUnit.Get(), &unit);
    // Within 0.4 x Size of the slot's centre, at the slot's height, in the group's frame.
    const Vec3 centre = tile.GetTransform().LocalPosition() + slot->Position;
    // Both sides are in the group's frame. The slot's position is added without rotation, which
    // holds only while the tile is not turned.
    const Vec3 d = unit.Position() - centre;
    EXPECT_LE(std::hypot(d.x, d.z), 0.4f * slot->Size + 1e-5f);
    EXPECT_NEAR(d.y, 0.0f, 1e-5f);
}

// Three units leave one free slot. A claim does not reserve it, so both newcomers are taken in the
// same step, and the slot goes to the one that is seated first. The other still joins the group,
// giving 3 + 2 = 5 units for 4 seats.
TEST_F(UnitTilesTest, UnitsClaimedTogetherForTheLastSlotAllJoinButOnlyTheFirstIsSeated) {
    for (int i = 0; i < 3; ++i) scene.AddUnit(group, tile);
    Unit& a = scene.DrowningUnit(kCorner);
    Unit& b = scene.DrowningUnit(kCorner + Vec3{0, 0, -0.2f});
    t.RunFixedSteps(1);
    EXPECT_EQ(a.GetObject().Tag(), "Unit");
    EXPECT_EQ(b.GetObject().Tag(), "Unit");
    t.RunFixedSteps(4);
    EXPECT_EQ(group.Units.size(), 5u);
    EXPECT_EQ(tile.UnitCount(), 4);
    // Either unit may be the seated one; the test fixes only that exactly one of them is.
    const bool aSeated = a.CurrentIsland.Get() == &tile;
    Unit& seated = aSeated ? a : b;
    Unit& left = aSeated ? b : a;
    EXPECT_TRUE(seated.isMoving());
    EXPECT_FALSE(left.isMoving());
    // A unit without a seat is a child of the group but has neither island nor slot, so code that
    // walks group.Units cannot count on CurrentIsland being set.
    EXPECT_FALSE(left.CurrentIsland);
    EXPECT_EQ(left.CurrentContainer(), nullptr);
    EXPECT_EQ(left.GetTransform().Parent(), &group.GetTransform());
    const Vec3 stopped = left.GlobePosition();
    t.RunFixedSteps(20);
    EXPECT_EQ(left.GlobePosition(), stopped) << "stays where it stopped";
}

TEST_F(UnitTilesTest, AFreeTileLetsATakenUnitGoAgainAtEveryStepItTouches) {
    auto& free = CopyFree<UnitsIsland>(scenes::Templates::UnitsTile(), Vec3{0, 0, 10});
    // The same offset from the tile as kCorner has from the fixture's tile, (1.45, 0, 1.45), so
    // the run again takes four steps: one with the claim and three more.
    Unit& unit = scene.DrowningUnit(free.IslandPosition() + kCorner - tile.IslandPosition());
    t.RunFixedSteps(1);
    EXPECT_EQ(unit.GetObject().Tag(), "Unit");
    t.RunFixedSteps(3);
    EXPECT_EQ(unit.GetObject().Tag(), "NeutralUnit");
    EXPECT_FALSE(unit.isMoving());
    EXPECT_EQ(unit.GetTransform().Parent(), nullptr);
    EXPECT_EQ(free.UnitCount(), 0);
    const Vec3 stopped = unit.GlobePosition();
    // The run started about 2.05 from the centre, so stopping within 1.41 shows that the unit
    // really moved before it was let go.
    EXPECT_LE(glm::length(stopped - free.IslandPosition()), std::sqrt(2.0f));
    for (int step = 0; step < 3; ++step) {
        // The trigger stays set from the previous step, so without the reset the check below would
        // pass even if nothing took the unit again. Tag and position look the same before and
        // after such a step.
        unit.UnitAnimator->ResetTrigger("Onboat");
        t.RunFixedSteps(1);
        EXPECT_TRUE(unit.UnitAnimator->IsTriggerSet("Onboat")) << "taken and let go again";
        EXPECT_EQ(unit.GetObject().Tag(), "NeutralUnit");
        EXPECT_EQ(unit.GlobePosition(), stopped);
    }
}

TEST(UnitTilesGroupGone, AUnitRunningToAGroupThatIsGoneEndsFreeWhereItStopped) {
    const struct {
        const char* name;
        float draw;  // for the units tile: above 0.5 it sinks
        bool reachesTile;
    } cases[] = {{"tile left on the water", 0.1f, true}, {"tile sunk", 0.9f, false}};
    for (const auto& c : cases) {
        TestWorld w;
        IslandScene s{w};
        auto& g = s.MakeGroup<FreeInputIslandSystem>(Vec3{0.0f});
        s.AddUnitsTile(g, Vec3{2, 0, 0});
        Unit& unit = s.DrowningUnit(kCorner);
        w.RunFixedSteps(1);
        ASSERT_TRUE(unit.isMoving()) << c.name;
        // Being without a parent proves that the unit has not joined yet; otherwise the group
        // would vanish around a member, which is another case.
        ASSERT_EQ(unit.GetTransform().Parent(), nullptr) << c.name << ": still on its way";
        // The first draw goes to the units tile, which was added last, and the second to the
        // group's first tile, which stays on the water at 0.1.
        w.Random().Script({c.draw, 0.1f});  // tiles are walked from the last
        g.DisableIsland(Vec3{0.0f});
        // With the claiming step this makes five, one more than the whole run needs, so a unit
        // whose tile is still there has arrived.
        w.RunFixedSteps(4);
        EXPECT_EQ(unit.GetObject().Tag(), "NeutralUnit") << c.name;
        EXPECT_FALSE(unit.isMoving()) << c.name;
        EXPECT_EQ(unit.GetTransform().Parent(), nullptr) << c.name;
        EXPECT_TRUE(unit.unitCollider->enabled) << c.name << ": can be taken again";
        // The bar hidden at the claim comes back only on arrival, so with a sunk tile it stays
        // hidden although the unit is free again.
        EXPECT_EQ(unit.meshRenderer->GetObject().ActiveSelf(), c.reachesTile) << c.name;
        const Vec3 stopped = unit.GlobePosition();
        w.RunFixedSteps(3);
        EXPECT_EQ(unit.GlobePosition(), stopped) << c.name;
        EXPECT_EQ(unit.GetObject().Tag(), "NeutralUnit") << c.name;
    }
}

// `occupied` and `expected` are indices into the whole Units array, not into the matching slots.
// No value in `expected` means the draw must return nullptr.
struct SlotCase {
    const char* name;
    std::vector<int> occupied;
    bool empty;  // drawing among the empty slots, else among the occupied ones
    float draw;
    std::optional<int> expected;
};

TEST_F(UnitTilesTest, RandomSlotsAreDrawnInArrayOrderAmongTheMatchingOnes) {
    // The results fit the whole part of draw x matches. With slots 0 and 2 taken, 1 and 3 are
    // empty: 0.99 x 2 = 1.98 gives the second empty slot, index 3. Among the taken ones 0.5 x 2 =
    // 1 gives the second, index 2.
    const SlotCase cases[] = {
        {"first empty", {0, 2}, true, 0.0f, 1},
        {"last empty", {0, 2}, true, 0.99f, 3},
        {"second occupied", {0, 2}, false, 0.5f, 2},
        {"full: no empty slot", {0, 1, 2, 3}, true, 0.5f, std::nullopt},
        {"empty: no occupied slot", {}, false, 0.5f, std::nullopt},
    };
    for (const SlotCase& c : cases) {
        auto& free = CopyFree<UnitsIsland>(scenes::Templates::UnitsTile(), Vec3{-10, 0, 10});
        for (int i : c.occupied)
            free.Units[static_cast<size_t>(i)].StoredUnit = &scene.DrowningUnit(Vec3{-10, 0, 0});
        t.Random().Script({c.draw});
        UnitContainer* slot =
            c.empty ? free.GetRandomEmptyUnitContainer() : free.GetRandomNotEmptyUnitContainer();
        if (c.expected) {
            EXPECT_EQ(slot, &free.Units[static_cast<size_t>(*c.expected)]) << c.name;
            // Choosing a slot costs exactly one draw. The nullptr cases leave open whether the
            // draw is used.
            EXPECT_EQ(t.Random().ScriptedLeft(), 0u) << c.name;
        } else {
            EXPECT_EQ(slot, nullptr) << c.name;
        }
        t.Random().Seed(1);
        // The next case copies its tile to the same position.
        engine::Destroy(free.GetObject());
    }
}

// No step runs between Destroy and the counts, so the slot's reference to a destroyed unit must
// read as empty at once. Being inactive does not free a slot: one is full and three are empty.
TEST_F(UnitTilesTest, ASlotHeldByAHiddenUnitIsFullAndOneWhoseUnitIsDestroyedIsEmpty) {
    Unit& hidden = scene.AddUnit(group, tile);
    Unit& destroyed = scene.AddUnit(group, tile);
    hidden.GetObject().SetActive(false);
    engine::Destroy(destroyed.GetObject());
    EXPECT_EQ(tile.UnitCount(), 1);
    EXPECT_EQ(tile.GetEmptyUnitContainerCount(), 3);
}

TEST_F(UnitTilesTest, ConnectUnitScattersWithinFourTenthsOfTheSlotSize) {
    Unit& unit = scene.DrowningUnit(Vec3{0, 0, 8});
    UnitContainer& slot = tile.Units[1];  // centre (0.5, 0.5, 0.5), size 0.8
    // The offset is r x 0.4 x 0.8 = r x 0.32 in x and z. In the last case r = (0.3, -0.4), which
    // gives (0.096, -0.128) and so the point (0.596, 0.5, 0.372).
    const struct {
        float u, v;  // the two draws of the point in the unit circle: r = (2u - 1, 2v - 1)
        Vec3 expected;
    } cases[] = {{1.0f, 0.5f, {0.82f, 0.5f, 0.5f}},
                 {0.5f, 0.0f, {0.5f, 0.5f, 0.18f}},
                 {0.65f, 0.3f, {0.596f, 0.5f, 0.372f}}};
    for (const auto& c : cases) {
        t.Random().Script({c.u, c.v});
        // ConnectUnit returns a point in the tile's frame and links slot and unit both ways. A
        // caller that starts a walk has to add the tile's local position to it.
        const Vec3 offset = slot.ConnectUnit(&unit);
        EXPECT_NEAR(glm::length(offset - c.expected), 0.0f, 1e-5f) << c.u << ", " << c.v;
        EXPECT_EQ(slot.StoredUnit.Get(), &unit);
        EXPECT_EQ(unit.CurrentContainer(), &slot);
    }
    t.Random().Seed(7);
    for (int i = 0; i < 200; ++i) {
        const Vec3 d = slot.ConnectUnit(&unit) - slot.Position;
        EXPECT_LE(std::hypot(d.x, d.z), 0.32f + 1e-5f);
        EXPECT_EQ(d.y, 0.0f);
    }
    // Connecting no unit is how a slot is cleared; the returned zero is no place to walk to.
    EXPECT_EQ(slot.ConnectUnit(nullptr), Vec3{0.0f});
    EXPECT_TRUE(slot.isEmpty());
}

TEST_F(UnitTilesTest, SeatingAUnitElsewhereEmptiesItsOldSlot) {
    UnitsIsland& other = scene.AddUnitsTile(group, Vec3{2, 0, 2});
    Unit& unit = scene.AddUnit(group, tile);
    UnitContainer* old = unit.CurrentContainer();
    ASSERT_NE(old, nullptr);
    // The old slot has to be emptied as part of seating. Otherwise the unit would count on both
    // tiles and the first would run out of room too early.
    other.OnUnitConnectToThis(unit);
    EXPECT_TRUE(old->isEmpty());
    EXPECT_EQ(tile.UnitCount(), 0);
    EXPECT_EQ(other.UnitCount(), 1);
    EXPECT_EQ(unit.CurrentContainer()->StoredUnit.Get(), &unit);
    EXPECT_EQ(unit.CurrentIsland.Get(), &other);
    // _lastPoint is the target of the walk, so it can be checked without running a step. The full
    // length will do because the scatter has no height.
    const Vec3 d =
        unit._lastPoint - other.GetTransform().LocalPosition() - unit.CurrentContainer()->Position;
    EXPECT_LE(glm::length(d), 0.4f * unit.CurrentContainer()->Size + 1e-5f)
        << "walks to the new slot, in the group's frame";
    unit.SetCurrentContainer(nullptr);
    EXPECT_EQ(other.UnitCount(), 0) << "none empties the old slot too";
    EXPECT_EQ(unit.CurrentContainer(), nullptr);
}

TEST_F(UnitTilesTest, AUnitWhoseTileSankCanBeSeatedElsewhere) {
    UnitsIsland& other = scene.AddUnitsTile(group, Vec3{2, 0, 2});
    Unit& unit = scene.AddUnit(group, tile);
    engine::Destroy(tile.GetObject());
    // Seating a unit empties its old slot, so the link to a slot that went away with its tile must
    // already be gone by then.
    t.RunFrames(1);  // the sunk tile and its slots are released
    EXPECT_EQ(unit.CurrentContainer(), nullptr);
    other.OnUnitConnectToThis(unit);  // must not touch the released slot (asan)
    EXPECT_EQ(other.UnitCount(), 1);
}

// `moved` is half of what the tile holds beyond the newcomer's UnitCount, rounded down and never
// below zero: (7 - 0) / 2 gives 3, and 2 against 3 gives 0.
struct ShareCase {
    const char* name;
    int slots;          // of the tile already in the group
    int units;          // seated on it
    const char* kind;   // of the newcomer: "units", "turret", "plain"
    int newcomerUnits;  // already in the newcomer's slots
    int moved;
};

TEST(UnitSharing, ANewNeighbourGetsHalfTheSurplusOfTheTileThatCollectedIt) {
    const ShareCase cases[] = {
        {"7 and 0", 8, 7, "units", 0, 3},
        {"3 and 0", 4, 3, "units", 0, 1},
        {"1 and 0", 4, 1, "units", 0, 0},
        {"2 and 2", 4, 2, "units", 2, 0},
        {"2 and 3", 4, 2, "units", 3, 0},
        {"a turret with its gunner counts as full", 4, 4, "turret", 0, 1},
        {"a plain tile takes none", 4, 4, "plain", 0, 0},
    };
    for (const ShareCase& c : cases) {
        TestWorld t;
        IslandScene scene{t};
        auto& group = scene.MakeGroup<FreeInputIslandSystem>(Vec3{0.0f});
        UnitsIsland& tile = scene.AddUnitsTile(group, Vec3{2, 0, 0});
        // Has to come before the units are added, since it throws the old slots away.
        SetSlots(tile, c.slots);
        for (int i = 0; i < c.units; ++i) scene.AddUnit(group, tile);
        const std::string kind = c.kind;
        const engine::Template& tmpl = kind == "units"    ? scenes::Templates::UnitsTile()
                                       : kind == "turret" ? scenes::Templates::TurretTile()
                                                          : scenes::Templates::PlainTile();
        auto& newcomer = CopyFree<GenericIsland>(tmpl, Vec3{4.1f, 0, 0.5f});
        // Null for the plain tile, which has no slots to fill or to count.
        auto* units = dynamic_cast<UnitsIsland*>(&newcomer);
        if (units) FillSlots(scene, *units, c.newcomerUnits);
        // Enough steps for the newcomer to be claimed, to arrive and to join; the assertion after
        // it makes sure of that before anything is counted.
        t.RunFixedSteps(12);

        ASSERT_EQ(newcomer.islandSystem.Get(), &group) << c.name;
        EXPECT_EQ(Occupied(tile), c.units - c.moved) << c.name;
        if (units) {
            EXPECT_EQ(Occupied(*units), c.newcomerUnits + c.moved) << c.name;
        }
        // Counts from the units' side what the slot counts show from the tiles' side. Units from
        // FillSlots have no CurrentIsland, so those that came with the newcomer are left out.
        int walkingOver = 0;
        for (auto& unit : group.Units)
            if (unit && unit->CurrentIsland.Get() == &newcomer) ++walkingOver;
        EXPECT_EQ(walkingOver, c.moved) << c.name;
    }
}

TEST(UnitSharing, AMovingUnitThatIsDrawnIsSkippedAndNotReplaced) {
    // Slots 0-5 hold units still walking to them, slot 6 a unit standing in it.
    const struct {
        const char* name;
        std::initializer_list<float> draws;
        int moved;
    } cases[] = {
        {"three moving units drawn", {0.0f, 0.0f, 0.0f}, 0},
        // the standing unit (7th of 7), then its slot on the newcomer and its scatter, then
        // two moving units of the six left
        {"the standing unit drawn first", {0.95f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f}, 1},
    };
    for (const auto& c : cases) {
        TestWorld t;
        IslandScene scene{t};
        auto& group = scene.MakeGroup<FreeInputIslandSystem>(Vec3{0.0f});
        UnitsIsland& tile = scene.AddUnitsTile(group, Vec3{2, 0, 0});
        SetSlots(tile, 8);
        // These units are seated by hand from 8 units away, so that they are still walking when
        // the newcomer joins.
        for (int i = 0; i < 6; ++i) {
            Unit& unit = scene.DrowningUnit(Vec3{2, 0, -8});
            group.AddUnit(unit);
            // Links the unit to a chosen slot, which makes it count on the tile at once, long
            // before it gets there.
            const Vec3 offset = tile.Units[static_cast<size_t>(i)].ConnectUnit(&unit);
            unit.MoveUnit(tile.GetTransform().LocalPosition() + offset, &tile, {});
        }
        Unit& standing = scene.DrowningUnit(tile.IslandPosition());
        group.AddUnit(standing);
        // Setting the position directly puts the unit in its slot without a walk, so it is not
        // moving. AddUnit comes first because the point is in the group's frame.
        standing.SetPosition(tile.GetTransform().LocalPosition() +
                             tile.Units[6].ConnectUnit(&standing));
        // The units above name their island in MoveUnit; without a walk it has to be set here.
        standing.CurrentIsland = &tile;

        auto& newcomer = CopyFree<UnitsIsland>(scenes::Templates::UnitsTile(), Vec3{4.1f, 0, 0.5f});
        // Each ConnectUnit above takes two draws for its scatter, so the script is set only after
        // the seating, or its numbers would be spent there.
        t.Random().Script(c.draws);
        t.RunFixedSteps(12);
        ASSERT_EQ(newcomer.islandSystem.Get(), &group) << c.name;
        EXPECT_EQ(t.Random().ScriptedLeft(), 0u) << c.name << ": one draw per unit handed over";
        EXPECT_EQ(newcomer.UnitCount(), c.moved) << c.name;
        EXPECT_EQ(standing.CurrentIsland.Get(), c.moved == 1 ? &newcomer : &tile) << c.name;
        EXPECT_EQ(tile.UnitCount(), 7 - c.moved) << c.name;
    }
}

TEST_F(UnitTilesTest, ATurretCountsAsFullAndItsGunnerJoinsWithIt) {
    auto& turret = CopyFree<TurrelIsland>(scenes::Templates::TurretTile(), Vec3{-1.5f, 0, 1});
    Varn::UnitNamespace::StaticUnit& gunner = *turret.SelfUnit;
    // Two taken and two empty are reported before the turret joins, and the taken count is the
    // same afterwards: joining a group does not change it.
    EXPECT_EQ(turret.UnitCount(), 2);
    EXPECT_EQ(turret.GetEmptyUnitContainerCount(), 2);
    t.RunFixedSteps(12);
    ASSERT_EQ(turret.islandSystem.Get(), &group);
    ASSERT_EQ(group.Units.size(), 1u);
    // The group had no units before, so its only entry must be the gunner, who is also moved from
    // the turret to the group.
    EXPECT_EQ(group.Units[0].Get(), &gunner);
    EXPECT_EQ(gunner.GetTransform().Parent(), &group.GetTransform());
    EXPECT_TRUE(gunner.UnitAnimator->IsTriggerSet("Onboat"));
    EXPECT_EQ(gunner.bodyRenderer->material, LevelManager::GetColorUnit(1));
    EXPECT_EQ(turret.UnitCount(), 2);
}

TEST(UnitTilesGroupGone, ATurretArrivingAtAGroupThatIsGoneKeepsItsGunner) {
    const struct {
        const char* name;
        float draw;  // for the claiming tile: above 0.5 it sinks
    } cases[] = {{"claimer left on the water", 0.1f}, {"claimer sunk", 0.9f}};
    for (const auto& c : cases) {
        TestWorld w;
        IslandScene s{w};
        auto& g = s.MakeGroup<FreeInputIslandSystem>(Vec3{0.0f});
        auto& turret = CopyFree<TurrelIsland>(scenes::Templates::TurretTile(), Vec3{1.5f, 0, 1});
        Varn::UnitNamespace::StaticUnit& gunner = *turret.SelfUnit;
        w.RunFixedSteps(1);
        // The group has to vanish while the turret is on its way, after the claim and before it
        // joins.
        ASSERT_TRUE(turret.isMoving()) << c.name;
        // One draw is enough: the group holds just its first tile, and the turret has not joined
        // it yet.
        w.Random().Script({c.draw});
        g.DisableIsland(Vec3{0.0f});
        w.RunFixedSteps(12);
        EXPECT_FALSE(turret.isMoving()) << c.name;
        EXPECT_EQ(turret.GetObject().Tag(), "NeutralIsland") << c.name;
        EXPECT_FALSE(turret.islandSystem) << c.name;
        // Parent, trigger and colour are the three things that joining changes on a gunner, so all
        // of them must be as they were on the free turret.
        EXPECT_EQ(gunner.GetTransform().Parent(), &turret.GetTransform()) << c.name;
        EXPECT_FALSE(gunner.UnitAnimator->IsTriggerSet("Onboat")) << c.name;
        EXPECT_EQ(gunner.bodyRenderer->material, LevelManager::GetDefaultSkinUnit()) << c.name;
    }
}

TEST_F(UnitTilesTest, TheSailFacesTheGroupsDirectionOfTravel) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    auto& steered = scene.MakeGroup<SteeredGroup>(Vec3{0, 0, -10});
    auto& sail = CopyFree<SailIsland>(scenes::Templates::SailTile(), Vec3{2, 0, -10});
    steered.AddIslandTile(&sail);
    // `look` is the angle from +z towards +x in degrees. Only the direction counts, so 0.05 along
    // x gives a full 90. The order matters: the last four axes give no usable direction and expect
    // the 90 left by the case before them.
    const struct {
        Vec3 axis;
        float look;
    } cases[] = {{{0, 0, 1}, 0.0f},
                 {{1, 0, 0}, 90.0f},
                 {{0, 0, -1}, 180.0f},
                 {{-1, 0, 0}, -90.0f},
                 {{1, 0, 1}, 45.0f},
                 {{0.05f, 0, 0}, 90.0f},
                 // No direction to face: the sail keeps its heading.
                 {{0, 0, 0}, 90.0f},
                 {{kNaN, 0, 1}, 90.0f},
                 {{0, 0, kInf}, 90.0f},
                 {{0, 1, 0}, 90.0f}};
    for (const auto& c : cases) {
        steered.axis = c.axis;
        t.RunFixedSteps(1);
        EXPECT_NEAR(sail.look, c.look, 1e-4f) << c.axis.x << ", " << c.axis.z;
        const engine::Quat expected = engine::FromEuler(Vec3{-90.0f, c.look, 0.0f});
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(sail.RotatorTF->Rotation(), expected)), 1.0f, 1e-5f)
            << c.axis.x << ", " << c.axis.z;
    }
}

TEST_F(UnitTilesTest, TheSailKeepsFacingTheHeadingWhateverTurnsUnderIt) {
    auto& steered = scene.MakeGroup<SteeredGroup>(Vec3{0, 0, -10});
    auto& sail = CopyFree<SailIsland>(scenes::Templates::SailTile(), Vec3{2, 0, -10});
    steered.AddIslandTile(&sail);
    steered.axis = Vec3{1, 0, 0};
    const engine::Quat facing = engine::FromEuler(Vec3{-90.0f, 90.0f, 0.0f});
    // The heading stays the same throughout this test, so it passes only if the sail is turned
    // back at each step and not just when the axis changes.
    const auto facesTheHeading = [&] {
        return std::abs(glm::dot(sail.RotatorTF->Rotation(), facing)) > 1.0f - 1e-5f;
    };
    t.RunFixedSteps(2);
    ASSERT_TRUE(facesTheHeading());
    // The same heading, while the tile turns and while something else turns the sail.
    sail.GetTransform().SetEulerAngles(Vec3{0.0f, 30.0f, 0.0f});
    t.RunFixedSteps(1);
    EXPECT_TRUE(facesTheHeading()) << "the tile turned";
    // Turns the sail itself, past the tile, so a check on the tile's rotation alone would not
    // notice it.
    sail.RotatorTF->SetEulerAngles(Vec3{0.0f, 0.0f, 0.0f});
    t.RunFixedSteps(1);
    EXPECT_TRUE(facesTheHeading()) << "the sail was turned away";
}

TEST_F(UnitTilesTest, AFreeSailTileKeepsItsSailAndIsPulledBackIntoTheArea) {
    // Starts 0.1 beyond x = 18, where the tile must end up. The pull moves the tile, but without a
    // group there is no heading, so the sail must not follow that movement.
    auto& sail = CopyFree<SailIsland>(scenes::Templates::SailTile(), Vec3{18.1f, 0, 0});
    const engine::Quat before = sail.RotatorTF->Rotation();
    t.RunFixedSteps(3);
    EXPECT_EQ(sail.RotatorTF->Rotation(), before);
    EXPECT_NEAR(sail.IslandPosition().x, 18.0f, 1e-4f);
}

}  // namespace
