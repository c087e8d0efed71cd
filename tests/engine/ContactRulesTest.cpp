#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/step/Broadphase.h"
#include "support/ContactLog.h"
#include "support/TestWorld.h"

// Tags whose contacts the game ignores, and objects that nobody listens to: such pairs are not
// delivered, and a tag changed by a contact hook brings a pair back into the same step.

using engine::SceneObject;
using engine::Tag;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

using Listener = testing_support::ContactLog;

// Gives what it touches its own tag, as a tile takes a free one.
class Tagger : public engine::Behaviour {
  public:
    void OnContactEnter(engine::Collider& other) override {
        if (other.GetObject().Name() == target) other.GetObject().SetTag(GetObject().GetTag());
    }
    std::string target;
};

struct ContactRules : ::testing::Test {
    std::vector<std::string> lines;
    TestWorld t;
    const Tag side = Tag::Of("Side");
    const Tag taker = Tag::Of("Taker");
    ContactRules() {
        Listener::lines = &lines;
        t.world.IgnoreContacts(side, side);
    }
    ~ContactRules() override { Listener::lines = nullptr; }

    SceneObject& Box(const std::string& name, Tag tag, Vec3 position, bool listens = true) {
        SceneObject& o = t.Create(name, position);
        o.SetTag(tag);
        o.AddBehaviour<engine::Collider>().size = Vec3{2, 1, 2};
        if (listens) o.AddBehaviour<Listener>();
        return o;
    }
};

// A listener that ignores one tag: a box so tagged is heard only while somebody else listens,
// and one that stops being so tagged mid-overlap is heard entering.
TEST_F(ContactRules, AListenerThatIgnoresATagHearsItsBoxesOnlyWhenTheyChangeTag) {
    const Tag drowning = Tag::Of("Drowning");
    Box("a", taker, Vec3{0, 0, 0}).GetBehaviour<Listener>()->IgnoreContactsWith(drowning);
    SceneObject& b = Box("b", drowning, Vec3{1, 0, 0}, false);
    t.RunFixedSteps(2);
    EXPECT_TRUE(lines.empty());
    b.SetTag(taker);
    t.RunFixedSteps(2);
    b.SetTag(drowning);
    t.RunFixedSteps(1);
    b.AddBehaviour<Listener>();  // b hears a: the pair is delivered to both again
    t.RunFixedSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a enter b", "a stay b", "a enter b", "b enter a"}));
}

// In a row: a, whose first pair's hook gives b a's tag; b, without listeners; c, which
// ignores drowning ones and is over b only.
void TaggerRow(ContactRules& f, Tag aTag, Tag bTag) {
    SceneObject& a = f.Box("a", aTag, Vec3{0, 0, 0});
    a.AddBehaviour<Tagger>().target = "b";
    f.Box("b", bTag, Vec3{1.5f, 0, 0}, false);
    f.Box("c", f.taker, Vec3{3, 0, 0})
        .GetBehaviour<Listener>()
        ->IgnoreContactsWith(Tag::Of("Drowning"));
}

// b stops drowning in the first pair's turn: c hears it in the same step, as it would if every
// pair were walked.
TEST_F(ContactRules, ATagChangedByAHookBringsAPairAListenerIgnoredIntoTheSameStep) {
    TaggerRow(*this, taker, Tag::Of("Drowning"));
    t.RunFixedSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a enter b", "c enter b"}));
    lines.clear();
    t.world.SetContactFiltering(false);  // and with the rules off, every pair is heard
    t.RunFixedSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a stay b", "c stay b"}));
}

// And the other way: b starts drowning in the first pair's turn, and c does not hear it.
TEST_F(ContactRules, ATagChangedByAHookTakesOutAPairTheListenerNowIgnores) {
    TaggerRow(*this, Tag::Of("Drowning"), taker);
    t.RunFixedSteps(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"a enter b", "a stay b"}));
}

TEST_F(ContactRules, IgnoredTagsMeetUnheardWhileOthersStillMeetInOrder) {
    Box("a", side, Vec3{0, 0, 0});
    Box("b", side, Vec3{1, 0, 0});
    Box("c", taker, Vec3{0, 0, 1});
    t.RunFixedSteps(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"a enter c", "c enter a", "b enter c", "c enter b",
                                               "a stay c", "c stay a", "b stay c", "c stay b"}));
}

TEST_F(ContactRules, APairThatStopsBeingIgnoredIsHeardAsEnteringThenStaying) {
    Box("a", side, Vec3{0, 0, 0});
    SceneObject& b = Box("b", side, Vec3{1, 0, 0});
    t.RunFixedSteps(2);
    EXPECT_TRUE(lines.empty());
    b.SetTag(taker);
    t.RunFixedSteps(2);
    b.SetTag(side);
    t.RunFixedSteps(1);
    b.SetTag(taker);
    t.RunFixedSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a enter b", "b enter a", "a stay b", "b stay a",
                                               "a enter b", "b enter a"}));
}

// The first pair's hook gives b the taker's tag: the pair of b and c, ignored when the step's
// pairs were found, comes in its turn in the same step, as it would if every pair were walked.
TEST_F(ContactRules, ATagChangedByAHookBringsALaterPairIntoTheSameStep) {
    SceneObject& a = Box("a", taker, Vec3{0, 0, 0});
    a.AddBehaviour<Tagger>().target = "b";
    Box("b", side, Vec3{1, 0, 0});
    Box("c", side, Vec3{1.5f, 0, 1});
    t.RunFixedSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a enter b", "b enter a", "a enter c", "c enter a",
                                               "b enter c", "c enter b"}));
    lines.clear();
    t.RunFixedSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a stay b", "b stay a", "a stay c", "c stay a",
                                               "b stay c", "c stay b"}));
}

// A collider that was over b and has since been disabled stays out of it.
TEST_F(ContactRules, ATagChangedByAHookLeavesOutADisabledColliderThatWasThere) {
    SceneObject& a = Box("a", taker, Vec3{0, 0, 50});
    a.AddBehaviour<Tagger>().target = "b";
    Box("b", side, Vec3{1, 0, 0});
    Box("c", side, Vec3{1.5f, 0, 1});
    SceneObject& d = Box("d", side, Vec3{2, 0, -1.5f});
    t.RunFixedSteps(1);
    EXPECT_TRUE(lines.empty());
    d.GetBehaviour<engine::Collider>()->enabled = false;
    a.GetTransform().SetPosition(Vec3{0, 0, 0});
    t.RunFixedSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a enter b", "b enter a", "a enter c", "c enter a",
                                               "b enter c", "c enter b"}));
}

// A pair whose turn has passed when the tag changes is not delivered twice or late.
TEST_F(ContactRules, ATagChangedAfterAPairsTurnWaitsForTheNextStep) {
    Box("b", side, Vec3{1, 0, 0});
    Box("c", side, Vec3{1.5f, 0, 1});
    SceneObject& a = Box("a", taker, Vec3{0, 0, 0});
    a.AddBehaviour<Tagger>().target = "b";
    t.RunFixedSteps(1);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"b enter a", "a enter b", "c enter a", "a enter c"}));
    lines.clear();
    t.RunFixedSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"b enter c", "c enter b", "b stay a", "a stay b",
                                               "c stay a", "a stay c"}));
}

TEST_F(ContactRules, WithFilteringOffEveryPairIsDelivered) {
    t.world.SetContactFiltering(false);
    Box("a", side, Vec3{0, 0, 0});
    Box("b", side, Vec3{1, 0, 0});
    t.RunFixedSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a enter b", "b enter a"}));
}

// Objects without listeners: a pair of two is never delivered, a pair with one listener is,
// and a listener added later in the overlap hears it enter.
TEST_F(ContactRules, OnlyPairsWithAListenerAreHeard) {
    Box("a", taker, Vec3{0, 0, 0}, false);
    SceneObject& b = Box("b", taker, Vec3{1, 0, 0}, false);
    Box("c", taker, Vec3{0, 0, 1});
    t.RunFixedSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"c enter a", "c enter b"}));
    lines.clear();
    b.AddBehaviour<Listener>();
    t.RunFixedSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"b enter a", "c stay a", "b enter c", "c stay b"}));
}

// The grid leaves out only pairs the filter does not want, whatever the layers.
TEST(GridBroadphaseFilter, FindsThePairsAllPairsFindsThatTheFilterWants) {
    engine::RandomSource random{11};
    for (int round = 0; round < 12; ++round) {
        std::vector<engine::Bounds> boxes;
        std::vector<uint8_t> layers;
        std::array<uint64_t, 64> ignores{};
        for (int l = 0; l < 4; ++l)
            for (int m = 0; m < 4; ++m)
                if (m >= l && random.Range(0.0f, 1.0f) < 0.4f) {
                    ignores[l] |= uint64_t{1} << m;  // the rules go both ways
                    ignores[m] |= uint64_t{1} << l;
                }
        for (int i = 0; i < 200 + round * 40; ++i) {
            const Vec3 c{std::round(random.Range(-30.0f, 30.0f)), 0,
                         std::round(random.Range(-30.0f, 30.0f))};
            const Vec3 half{random.Range(0.5f, 2.0f), 0.5f, random.Range(0.5f, 2.0f)};
            boxes.push_back({c - half, c + half});
            layers.push_back(static_cast<uint8_t>(random.Range(0, 3)));
        }
        const engine::PairFilter filter{layers, &ignores};
        std::vector<std::pair<uint32_t, uint32_t>> want, got;
        engine::AllPairsBroadphase{}.FindPairs(boxes, want);
        std::erase_if(want, [&](const auto& p) { return filter.Ignores(p.first, p.second); });
        engine::GridBroadphase{}.FindFilteredPairs(boxes, filter, got);
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, want) << "round " << round;
        // And each box's overlaps, as a tag changed mid-step asks for them.
        engine::GridBroadphase grid;
        grid.FindFilteredPairs(boxes, filter, got);
        for (uint32_t i = 0; i < boxes.size(); i += 7) {
            std::vector<uint32_t> found, every;
            grid.FindOverlapping(boxes, i, found);
            engine::AllPairsBroadphase{}.FindOverlapping(boxes, i, every);
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, every) << "round " << round << ", box " << i;
        }
    }
}

// A kept grid while boxes leave it: one that has gone past the last column meets the box
// there, and so does that box when it moves in turn.
TEST(GridBroadphase, ABoxThatLeavesTheGridIsNotFiledInAWrongCell) {
    std::vector<engine::Bounds> boxes;
    for (int i = 0; i < 40; ++i) {
        const Vec3 corner{static_cast<float>(i % 5) * 2.0f + (i == 4 ? 1.5f : 0.0f), 0,
                          static_cast<float>(i / 5) * 3.0f};
        boxes.push_back({corner, corner + Vec3{2, 1, 2}});
    }
    auto check = [&](engine::GridBroadphase& grid, const char* step) {
        std::vector<std::pair<uint32_t, uint32_t>> got, want;
        grid.FindPairs(boxes, got);
        engine::AllPairsBroadphase{}.FindPairs(boxes, want);
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << step;
    };
    engine::GridBroadphase grid;
    check(grid, "built");
    boxes[39] = {Vec3{10.5f, 0, 0}, Vec3{12.5f, 1, 2}};  // past the last column, over box 4
    for (int i = 10; i < 27; ++i) boxes[i].min.z += 0.25f, boxes[i].max.z += 0.25f;
    check(grid, "many changed, one past the grid");
    boxes[4].min.z += 0.1f;  // box 4 moves a little and looks for what it meets
    boxes[4].max.z += 0.1f;
    check(grid, "the box beside it moved");
}

// A grid kept across steps, while a few boxes move, change layer or break each step, new ones
// come, some go and now and then most of them move at once: every step it finds what a fresh
// look at the boxes finds, and so does each box's look for its overlaps.
TEST(GridBroadphaseFilter, AKeptGridFindsWhatAFreshOneFindsAsBoxesChange) {
    engine::RandomSource random{23};
    std::array<uint64_t, 64> ignores{};
    ignores[1] = 0b0010;  // layer 1 ignores itself, as tiles of one side do
    ignores[3] = 0b1010;  // layer 3 (without listeners) ignores itself and layer 1
    ignores[1] |= 0b1000;
    ignores[4] = ~uint64_t{0};  // layer 4 meets nothing, as a collider switched off
    for (int l = 0; l < 4; ++l) ignores[l] |= 0b10000;
    std::vector<engine::Bounds> boxes;
    std::vector<uint8_t> layers;
    auto place = [&](size_t i, float reach = 20.0f) {
        const Vec3 c{std::round(random.Range(-reach, reach)), 0,
                     std::round(random.Range(-reach, reach))};
        const Vec3 half{random.Range(0.5f, 1.2f), 0.5f, random.Range(0.5f, 1.2f)};
        boxes[i] = {c - half, c + half};
    };
    boxes.resize(300);
    layers.resize(300);
    for (size_t i = 0; i < boxes.size(); ++i) {
        place(i);
        layers[i] = static_cast<uint8_t>(random.Range(0, 5));
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    engine::GridBroadphase grid;
    for (int step = 0; step < 60; ++step) {
        const int moves = step % 15 == 7 ? 250 : random.Range(0, 6);
        for (int k = 0; k < moves; ++k) {
            const auto i = static_cast<size_t>(random.Range(0, static_cast<int>(boxes.size())));
            switch (random.Range(0, 5)) {
                case 0:
                    layers[i] = static_cast<uint8_t>(random.Range(0, 5));
                    break;
                case 1:
                    boxes[i].min.x = step % 2 ? nan : -1e30f;
                    break;  // broken, or very wide
                case 2: {
                    const Vec3 d{random.Range(-0.3f, 0.3f), 0, random.Range(-0.3f, 0.3f)};
                    boxes[i].min += d;
                    boxes[i].max += d;
                    break;
                }
                default:
                    place(i, k % 4 == 0 ? 30.0f : 20.0f);  // now and then past the grid
            }
        }
        // New colliders come after the others; now and then some go.
        if (step % 10 == 3) {
            for (int k = 0; k < 3; ++k) {
                boxes.emplace_back();
                layers.push_back(static_cast<uint8_t>(random.Range(0, 5)));
                place(boxes.size() - 1);
            }
        }
        if (step == 45) {
            boxes.resize(boxes.size() - 5);
            layers.resize(boxes.size());
        }
        const engine::PairFilter filter{layers, &ignores};
        std::vector<std::pair<uint32_t, uint32_t>> want, got;
        engine::AllPairsBroadphase{}.FindPairs(boxes, want);
        std::erase_if(want, [&](const auto& p) { return filter.Ignores(p.first, p.second); });
        grid.FindFilteredPairs(boxes, filter, got);
        std::erase_if(got, [&](const auto& p) { return filter.Ignores(p.first, p.second); });
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, want) << "step " << step;
        for (uint32_t i = static_cast<uint32_t>(step % 5); i < boxes.size(); i += 5) {
            std::vector<uint32_t> found, every;
            grid.FindOverlapping(boxes, i, found);
            engine::AllPairsBroadphase{}.FindOverlapping(boxes, i, every);
            // Boxes of the layer that meets nothing may be left out.
            auto silent = [&](uint32_t j) { return layers[j] == 4; };
            std::erase_if(found, silent);
            std::erase_if(every, silent);
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, every) << "step " << step << ", box " << i;
        }
    }
}

}  // namespace
