/*
 * Compares the world values a Transform reports, and the box of a Collider on it, bit for bit with
 * values composed afresh from the local ones. LocalMatrix and the Composed functions are the plain
 * reference; WorldValues builds chains of transforms, changes them step by step and compares after
 * each change. The last test covers the other side: setting an equal value must leave the world
 * version alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/step/Collider.h"
#include "support/TestWorld.h"

using engine::Mat4;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

// Bit for bit, so that a zero's sign counts too.
template <class T>
bool SameBits(const T& a, const T& b) {
    // This compares storage, so -0 and 0 differ although == calls them equal, and a NaN matches a
    // NaN of the same bits.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The world values as they were once composed: the parent's matrix times the local one with
// the library's full product, and a fresh inverse for every point taken into a local frame.
Mat4 LocalMatrix(const Transform& t) {
    Mat4 m = glm::mat4_cast(t.LocalRotation());
    // Scaling the columns of the rotation gives rotation times scale, so a point is scaled first,
    // then turned, then moved by the fourth column.
    m[0] *= t.LocalScale().x;
    m[1] *= t.LocalScale().y;
    m[2] *= t.LocalScale().z;
    m[3] = glm::vec4{t.LocalPosition(), 1.0f};
    return m;
}
// Recursion reaches the root first, so a chain of three is multiplied as (root * middle) * last.
// The grouping matters: floating-point products grouped otherwise can differ in their last bits.
Mat4 ComposedWorld(const Transform& t) {
    return t.Parent() ? ComposedWorld(*t.Parent()) * LocalMatrix(t) : LocalMatrix(t);
}
Vec3 ComposedPosition(const Transform& t) {
    // A root's position is returned as stored; sending it through a matrix could change the sign
    // of a zero.
    if (!t.Parent()) return t.LocalPosition();
    return Vec3{ComposedWorld(*t.Parent()) * glm::vec4{t.LocalPosition(), 1.0f}};
}
Vec3 ComposedInverse(const Transform& t, const Vec3& p) {
    return Vec3{glm::inverse(ComposedWorld(t)) * glm::vec4{p, 1.0f}};
}

struct Link {
    Vec3 position, euler, scale;
};
struct ChainCase {
    const char* name;
    std::vector<Link> links;  // root first
};
// GoogleTest finds this function by the argument's type and uses it to print the parameter of a
// failing case.
void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldValues : public ::testing::TestWithParam<ChainCase> {};

// Every world value of every link reads exactly what composing afresh gives, after the chain
// is built, after the root moves and turns, and after links are placed in world terms.
TEST_P(WorldValues, MatchTheFullCompositionToTheBit) {
    TestWorld t;
    std::vector<Transform*> chain;
    // The object made in the previous round becomes the parent, so the last link depends on all
    // the others.
    for (const Link& link : GetParam().links) {
        auto& o = t.world.CreateObject("link", chain.empty() ? nullptr : chain.back());
        o.GetTransform().SetLocalPosition(link.position);
        o.GetTransform().SetLocalEulerAngles(link.euler);
        o.GetTransform().SetLocalScale(link.scale);
        chain.push_back(&o.GetTransform());
    }
    // The collider sits on the last link, so a change anywhere up the chain has to reach its box.
    auto& collider = chain.back()->GetObject().AddBehaviour<engine::Collider>();
    collider.center = Vec3{0.3f, -0.25f, 1.7f};
    collider.size = Vec3{2.2f, 1.0f, 0.6f};

    auto check = [&](const std::string& when) {
        for (size_t i = 0; i < chain.size(); ++i) {
            const Transform& link = *chain[i];
            SCOPED_TRACE(when + ", link " + std::to_string(i));
            EXPECT_TRUE(SameBits(link.LocalToWorld(), ComposedWorld(link)));
            EXPECT_TRUE(SameBits(link.Position(), ComposedPosition(link)));
            const Vec3 p{-7.5f, 0.125f, 1e3f};
            EXPECT_TRUE(SameBits(link.InverseTransformPoint(p), ComposedInverse(link, p)));
        }
        const Transform& last = *chain.back();
        const Vec3 c{ComposedWorld(last) * glm::vec4{collider.center, 1.0f}};
        // Mirrored links have a negative scale, and abs keeps the half size positive: a size of 2
        // at scale -3 gives 3, not -3. Without it min and max would trade places.
        const Vec3 half = glm::abs(collider.size * last.LossyScale()) * 0.5f;
        const engine::Bounds box = collider.GetBounds();
        EXPECT_TRUE(SameBits(box.min, c - half)) << when;
        EXPECT_TRUE(SameBits(box.max, c + half)) << when;
    };
    // Reading everything before the first change matters: a value kept from this round and not
    // renewed would show up in the next one.
    check("built");
    chain.front()->SetPosition(Vec3{-3.75f, 2.0f, 11.1f});
    chain.front()->Rotate(Vec3{0.0f, 71.0f, -3.0f});
    check("root moved");
    // No transform changes here, so the box has to notice a new size by itself.
    collider.size = Vec3{0.5f, 3.0f, 0.5f};
    check("box resized");
    // Goes from the root's child downwards, so a parent already stands in its final place when its
    // child's local position is worked out. Link 0 is left out because it has no parent to
    // dereference.
    for (size_t i = 1; i < chain.size(); ++i) {
        const Vec3 target{1.5f * static_cast<float>(i), -0.5f, 4.25f};
        // Worked out before the call, from the parent alone, because SetPosition has to arrive at
        // this local position to the bit.
        const Vec3 expected = ComposedInverse(*chain[i]->Parent(), target);
        chain[i]->SetPosition(target);
        EXPECT_TRUE(SameBits(chain[i]->LocalPosition(), expected)) << "link " << i;
    }
    check("links placed");
    chain.front()->Translate(Vec3{0.5f, 0.0f, -0.25f});
    check("root translated");
}

// The chains aim at places where rounding or signs would show: negative scales with negative
// zeros, large distances under tiny scales, and eight links in which small differences can add up.
INSTANTIATE_TEST_SUITE_P(
    Chains, WorldValues,
    ::testing::Values(ChainCase{"RotatedAndScaled",
                                {{{3, 1, -2}, {10, 33, 5}, {1.5f, 1.0f, 0.7f}},
                                 {{1.1f, 0.2f, 0.9f}, {0, 45, 0}, {2.0f, 2.0f, 2.0f}}}},
                      ChainCase{"MirroredAndFlat",
                                {{{-0.0f, 0.0f, -0.0f}, {0, 180, 0}, {-1.0f, 2.0f, 0.5f}},
                                 {{0.0f, -0.0f, 2.0f}, {90, 0, 0}, {1.0f, -1.0f, 1.0f}},
                                 {{-2.0f, 0.0f, -0.0f}, {0, 0, 90}, {0.25f, 4.0f, -3.0f}}}},
                      ChainCase{"FarAndTiny",
                                {{{1e5f, -3e4f, 7e4f}, {1, 2, 3}, {1e-3f, 1e-3f, 2e-3f}},
                                 {{512.5f, 0.0f, -256.25f}, {45, 45, 45}, {1e3f, 1e3f, 1e3f}}}},
                      ChainCase{"DeepChain",
                                {{{1, 0, 1}, {0, 30, 0}, {1.1f, 0.9f, 1.0f}},
                                 {{2, 0.5f, 0}, {5, 10, 0}, {0.9f, 1.2f, 1.1f}},
                                 {{0, 0, 2}, {0, -40, 7}, {1.3f, 1.0f, 0.8f}},
                                 {{-1, 1, 0}, {12, 0, -9}, {0.7f, 1.4f, 1.0f}},
                                 {{0.3f, 0, -0.7f}, {0, 90, 0}, {1.0f, 0.5f, 2.0f}},
                                 {{1, 1, 1}, {33, 33, 33}, {1.2f, 1.2f, 0.6f}},
                                 {{0, -2, 0.5f}, {-15, 200, 0}, {0.8f, 1.5f, 1.25f}},
                                 {{2.5f, 0, 0}, {0, 0, 0}, {1.0f, 1.0f, 1.0f}}}}),
    [](const ::testing::TestParamInfo<ChainCase>& tc) { return tc.param.name; });

}  // namespace

namespace {

// Setting what a transform already holds is no change: its world version stays, so nothing
// derived from it (a collider's box, a child's place) is worked out again. A real change, also
// one of a zero's sign, counts.
TEST(TransformSetters, LeavingAValueAsItIsMarksNothingChanged) {
    TestWorld t;
    Transform& parent = t.Create("parent", Vec3{3, 0, -2}).GetTransform();
    Transform& child = t.Create("child").GetTransform();
    child.SetParent(&parent, false);
    child.SetLocalPosition(Vec3{2, 0, 0});
    child.SetLocalEulerAngles(Vec3{0, 30, 0});
    // Taken after the setup, so that just the calls below can move it.
    const uint64_t version = child.WorldVersion();

    child.SetLocalPosition(Vec3{2, 0, 0});
    child.SetLocalEulerAngles(Vec3{0, 30, 0});
    child.SetLocalScale(child.LocalScale());
    parent.Translate(Vec3{0.0f});
    parent.SetPosition(parent.Position());
    // The parent's setters are covered through the child, whose version must not move when its
    // parent is given the values it already has.
    parent.SetEulerAngles(parent.EulerAngles());
    EXPECT_EQ(child.WorldVersion(), version);

    // An ordinary float comparison calls -0 and 0 equal and would miss this change.
    child.SetLocalPosition(Vec3{2, -0.0f, 0});
    EXPECT_NE(child.WorldVersion(), version) << "-0 is another value to the bit";
}

}  // namespace
