/*
 * Checks that float properties set on a renderer stay with that renderer while the material is
 * shared, and that materials are registered under unique names.
 */
#include <gtest/gtest.h>

#include "engine/look/MeshRenderer.h"
#include "support/TestWorld.h"

using engine::Materials;
using engine::MeshRenderer;

TEST(MeshRenderer, PropertyBlockBelongsToOneRenderer) {
    testing_support::TestWorld t;
    const engine::Material* red = Materials::Create("MeshRendererTest.Red", {1, 0, 0, 1});
    MeshRenderer& a = t.Create("A").AddBehaviour<MeshRenderer>();
    MeshRenderer& b = t.Create("B").AddBehaviour<MeshRenderer>();
    a.material = red;
    b.material = red;
    a.SetFloat("_Fill", 0.25f);
    EXPECT_TRUE(a.HasFloat("_Fill"));
    EXPECT_FLOAT_EQ(a.GetFloat("_Fill"), 0.25f);
    EXPECT_FALSE(b.HasFloat("_Fill"));
    // The second argument is what a property that was never set reads as.
    EXPECT_FLOAT_EQ(b.GetFloat("_Fill", 1.0f), 1.0f);
    b.SetFloat("_Fill", 0.75f);
    EXPECT_FLOAT_EQ(a.GetFloat("_Fill"), 0.25f);
    EXPECT_EQ(a.material, b.material);
    EXPECT_EQ(red->GetColor(), (engine::Color{1, 0, 0, 1}));
}

TEST(Materials, AreRegisteredOnceByName) {
    testing_support::TestWorld t;
    const engine::Material* m = Materials::Create("MaterialsTest.Sea", {0, 0, 1, 1}, "waves");
    EXPECT_EQ(Materials::Find("MaterialsTest.Sea"), m);
    // Asking again with the same values returns the same material and logs nothing.
    EXPECT_EQ(Materials::Create("MaterialsTest.Sea", {0, 0, 1, 1}, "waves"), m);
    EXPECT_TRUE(t.log.Lines().empty());
    // A clash over the name returns the first material with its colour and texture unchanged, and
    // logs an error. Pointers already held by renderers therefore keep their look.
    EXPECT_EQ(Materials::Create("MaterialsTest.Sea", {0, 1, 0, 1}), m);
    EXPECT_EQ(m->GetColor(), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(m->Texture(), "waves");
    EXPECT_TRUE(t.log.Contains("error: material 'MaterialsTest.Sea'"));
    EXPECT_EQ(Materials::Find("MaterialsTest.None"), nullptr);
}
