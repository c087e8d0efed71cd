/*
 * Checks the two-way link between a grid cell and what stands on it. Placing moves the object onto
 * the cell, the cell remembers it in NodeObject, and a tile finds its cell through MyNode. Neither
 * end keeps the other alive, so each has to cope with the other disappearing.
 */
#include <gtest/gtest.h>

#include "islands/IslandSystem.h"
#include "support/IslandScene.h"
#include "world/Node.h"

using engine::Vec3;
using testing_support::IslandScene;
using testing_support::TestWorld;
using Varn::Generic::Node;
using Varn::IslandsNamespace::GenericIsland;

namespace {

struct NodeTest : testing_support::IslandSceneTest {
    // The fixture holds the only lasting owner, so resetting it destroys the cell.
    std::shared_ptr<Node> node = std::make_shared<Node>(Vec3{4, 0, 6}, 2, 3);
};

TEST_F(NodeTest, PlacesAnObjectAndRefusesASecondOne) {
    GenericIsland& tile = scene.FreeTile(Vec3{0.0f});
    engine::SceneObject& plain = t.Create("plain", Vec3{1, 0, 1});
    EXPECT_EQ(node->SetIsland(&tile), &tile);
    EXPECT_EQ(tile.IslandPosition(), (Vec3{4, 0, 6}));
    EXPECT_EQ(tile.MyNode(), node);

    // The cell is taken: its occupant stays and the refused object is not moved.
    node->SetObject(&plain);
    EXPECT_EQ(node->NodeObject.Get(), &tile.GetObject());
    EXPECT_EQ(plain.GetTransform().Position(), (Vec3{1, 0, 1}));
    EXPECT_EQ(node->SetIsland(nullptr), nullptr);

    node->SetObject(nullptr);  // frees the cell; the tile is not told
    EXPECT_TRUE(node->IsEmpty());
    EXPECT_EQ(tile.MyNode(), node);
    node->SetObject(&plain);  // no INodeable: placed, no back reference
    EXPECT_EQ(plain.GetTransform().Position(), (Vec3{4, 0, 6}));
}

TEST_F(NodeTest, ACellWhoseOccupantIsDestroyedIsEmpty) {
    GenericIsland& tile = scene.FreeTile(Vec3{0.0f});
    node->SetIsland(&tile);
    engine::Destroy(tile.GetObject());
    // No frame has run since Destroy, so the cell must read as empty at once.
    EXPECT_TRUE(node->IsEmpty());
    EXPECT_EQ(node->SetIsland(&scene.FreeTile(Vec3{0.0f})) != nullptr, true);
}

TEST_F(NodeTest, ACellOfAGridLaidAnewReadsAsGone) {
    GenericIsland& tile = scene.FreeTile(Vec3{0.0f});
    node->SetIsland(&tile);
    node.reset();  // the grid is laid anew
    EXPECT_EQ(tile.MyNode(), nullptr);
    // Joining a group frees the tile's cell only while it still has one.
    auto& g = scene.MakeGroup<Varn::IslandsNamespace::IslandSystem>(Vec3{10, 0, 0});
    t.RunFrames(1);
    // Gives the group exactly one open cell to put the tile on.
    g.OuterSides = {Vec3{2, 0, 0}};
    g.PutIslandNearTo(&tile);
    EXPECT_EQ(tile.islandSystem.Get(), &g);
}

}  // namespace
