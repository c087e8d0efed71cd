#include <gtest/gtest.h>

#include <imgui.h>

#include <map>
#include <ostream>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/UiRect.h"
#include "engine/world/World.h"
#include "frontend/GameIcon.h"
#include "frontend/HouseAdOverlay.h"
#include "frontend/TextFit.h"
#include "frontend/TextFitCheck.h"
#include "frontend/UiFonts.h"
#include "frontend/UiTree.h"
#include "platform/Device.h"
#include "scenes/GameScene.h"
#include "screens/LanguageFiles.h"
#include "screens/LocalizationManager.h"
#include "support/Installed.h"
#include "support/TestWorld.h"

namespace {

// The game's own font, built on the CPU as the window would build it.
struct Fonts {
    Fonts() {
        ImGui::CreateContext();
        fonts.Load();
    }
    ~Fonts() { ImGui::DestroyContext(); }
    frontend::UiFonts fonts;
};

using Alignment = engine::TextElement::Alignment;

TEST(TextFit, ShrinksThenWrapsThenCutsWithAnEllipsis) {
    Fonts f;
    ImFont* font = f.fonts.Text();
    frontend::RichText text;
    const engine::Color white{1, 1, 1, 1};
    // Short: as it is.
    auto fit =
        frontend::TextFit::Lay(text, {{"Play", white}}, font, 40.0f, {400, 60}, Alignment::Center);
    EXPECT_EQ(fit.how, frontend::TextFit::How::AsIs);
    EXPECT_EQ(fit.size, 40.0f);
    // A little too long for one line: smaller, still one line.
    text.Layout({{"Start with reinforcement", white}}, font, 40.0f, 0.0f, Alignment::Center);
    const float wide = text.Widest();
    fit = frontend::TextFit::Lay(text, {{"Start with reinforcement", white}}, font, 40.0f,
                                 {wide * 0.85f, 60}, Alignment::Center);
    EXPECT_EQ(fit.how, frontend::TextFit::How::Shrunk);
    EXPECT_LT(fit.size, 40.0f);
    EXPECT_LE(text.Widest(), wide * 0.85f + 0.5f);
    // Far too long for one line but two lines high: wrapped at the minimum.
    fit = frontend::TextFit::Lay(text, {{"Start with reinforcement", white}}, font, 40.0f,
                                 {wide * 0.45f, 120}, Alignment::Center);
    EXPECT_EQ(fit.how, frontend::TextFit::How::Wrapped);
    EXPECT_FLOAT_EQ(fit.size, 40.0f * frontend::TextFit::kMinimumShare);
    EXPECT_LE(text.Widest(), wide * 0.45f + 0.5f);
    // A long name in a short field: cut, never spilled.
    fit = frontend::TextFit::Lay(text, {{"WWWWWWWWWWWWWWWW", white}}, font, 52.0f, {300, 100},
                                 Alignment::Center);
    EXPECT_EQ(fit.how, frontend::TextFit::How::Cut);
    EXPECT_LE(text.Widest(), 300.5f);
    ASSERT_FALSE(text.Pieces().empty());
    const std::string& last = text.Pieces().back().text;
    EXPECT_EQ(last.substr(last.size() - 3), "...");

    // The check finds a text that would need cutting, with its object and box.
    testing_support::TestWorld t;
    t.world.SetScreenSize({1080, 1920});
    auto& canvas = t.Create("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    auto& o = t.world.CreateObject("Cramped", &canvas.GetTransform());
    o.AddBehaviour<engine::UiRect>().Place({0.5f, 0.5f}, {0, 0}, {200, 50});
    o.AddBehaviour<engine::TextElement>().text = "Start with reinforcement, now and always";
    frontend::UiTree tree;
    tree.Build(t.world);
    const auto over =
        frontend::TextFit::Overflowing(tree, font, [](const std::string&) { return true; });
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0].object, "Cramped");
    EXPECT_NEAR(over[0].box.x, 200.0f, 0.5f);
}

// The store of fitted texts gives the layout a fresh fit would, and fits again exactly when
// something the layout depends on changed: the text, its colour, alignment, box or size, or
// a new build of the atlas; a text not drawn in a frame is forgotten.
TEST(FittedTexts, FitAgainOnlyWhenWhatTheLayoutDependsOnChanges) {
    Fonts f;
    ImFont* font = f.fonts.Text();
    testing_support::TestWorld t;
    auto& element = t.Create("Text").AddBehaviour<engine::TextElement>();
    element.text = "Start with reinforcement";
    element.color = {1, 1, 1, 1};
    frontend::FittedTexts store;
    float size = 40.0f;
    engine::Vec2 box{300, 60};
    uint64_t atlas = 1;
    auto expectFresh = [&](const char* what, uint64_t fitted) {
        SCOPED_TRACE(what);
        const frontend::RichText& laid = store.Lay(element, font, atlas, size, box);
        EXPECT_EQ(store.Fitted(), fitted);
        frontend::RichText fresh;
        frontend::TextFit::Lay(fresh, element.Runs(), font, size, box, element.alignment);
        ASSERT_EQ(laid.Pieces().size(), fresh.Pieces().size());
        for (size_t i = 0; i < fresh.Pieces().size(); ++i) {
            EXPECT_EQ(laid.Pieces()[i].text, fresh.Pieces()[i].text);
            EXPECT_EQ(laid.Pieces()[i].color, fresh.Pieces()[i].color);
            EXPECT_EQ(laid.Pieces()[i].offset, fresh.Pieces()[i].offset);
        }
        store.EndFrame();
    };
    expectFresh("first", 1);
    expectFresh("unchanged", 1);
    element.text = "Start with reinforcement, now";
    expectFresh("text", 2);
    element.color = {1, 0, 0, 1};
    expectFresh("colour", 3);
    element.alignment = Alignment::Left;
    expectFresh("alignment", 4);
    box = {150, 120};
    expectFresh("box", 5);
    size = 30.0f;
    expectFresh("size", 6);
    atlas = 2;
    expectFresh("atlas", 7);
    expectFresh("unchanged again", 7);
    store.EndFrame();  // a frame that did not draw it
    EXPECT_EQ(store.Count(), 0u);
    expectFresh("after a frame away", 8);
}

struct FitCase {
    std::string language;
    engine::Vec2 screen;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.language << " at " << c.screen.x << " x " << c.screen.y;
}

class EveryLanguage : public ::testing::TestWithParam<FitCase> {};

// Every language's texts laid out in their boxes, with every panel up, at the reference canvas
// and at the smallest screen: none needs cutting. This is the check `check-assets` runs.
TEST_P(EveryLanguage, EveryTextFitsItsBoxAtTheMinimumSize) {
    const FitCase c = GetParam();
    frontend::TextFitCheck::Language language{c.language, c.language + ".json", {}};
    for (const engine::TextFile& file : LanguageFiles::Load({c.language})) {
        auto data = LanguageFiles::Read(file);
        ASSERT_TRUE(data) << data.Error();
        for (const auto& item : data->items) language.keyOf[item.value] = item.key;
    }
    ASSERT_FALSE(language.keyOf.empty());
    testing_support::Installed<platform::RecordingDevice> device;
    const auto load = [&](engine::World& world, const std::string& name) {
        device->language = name;
        scenes::GameScene::Register(world);
        world.LoadScene(scenes::GameScene::Index);
        world.StepFrame();
    };
    size_t checked = 0;
    for (const std::string& problem :
         frontend::TextFitCheck::Problems({language}, load, {c.screen}, &checked))
        ADD_FAILURE() << problem;
    EXPECT_GE(checked, 25u);  // the start screen, the settings, the result, the terms...
}

std::vector<FitCase> Cases() {
    std::vector<FitCase> out;
    for (const std::string& language : LanguageFiles::Shipped())
        for (const engine::Vec2 screen : {engine::Vec2{1080, 1920}, engine::Vec2{320, 480}})
            out.push_back({language, screen});
    return out;
}

INSTANTIATE_TEST_SUITE_P(AtEachSize, EveryLanguage, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FitCase>& p) {
                             return p.param.language + "_" +
                                    std::to_string(static_cast<int>(p.param.screen.x)) + "x" +
                                    std::to_string(static_cast<int>(p.param.screen.y));
                         });

}  // namespace

namespace {

// The house ad's own labels come from the language files like every other text; a key the
// game lacks keeps the English label.
TEST(HouseAdLabels, ComeFromThePlayersLanguage) {
    testing_support::Installed<platform::RecordingDevice> device;
    device->language = "French";
    testing_support::TestWorld t;
    scenes::GameScene::Register(t.world);
    t.world.LoadScene(scenes::GameScene::Index);
    t.RunFrames(1);
    frontend::HouseAdOverlay overlay;
    EXPECT_EQ(overlay.Label("AD_SKIP", "skip"), "skip");  // no texts given: English
    overlay.SetTexts([](const std::string& key) {
        const std::string text = LocalizationManager::Localized(key);
        return text == "Error" ? std::string{} : text;
    });
    EXPECT_EQ(overlay.Label("AD_LABEL", "AD"), "PUB");
    EXPECT_EQ(overlay.Label("AD_SKIP", "skip"), "passer");
    EXPECT_EQ(overlay.Label("AD_OPEN", "OPEN ›"), "OUVRIR ›");
    EXPECT_EQ(overlay.Label("NO_SUCH_KEY", "fallback"), "fallback");
}

}  // namespace

namespace {

// The icon the window and the desktop entry show: round water with a white ring and the raft
// in the first skin's colour, clear in the corners.
TEST(GameIconTest, DrawsTheRaftInItsRingOnRoundWater) {
    for (const int size : {48, 128}) {
        const std::vector<unsigned char> p = frontend::GameIcon::Pixels(size);
        ASSERT_EQ(p.size(), static_cast<size_t>(size * size * 4));
        auto at = [&](float u, float v) {
            const size_t x = static_cast<size_t>(u * static_cast<float>(size));
            const size_t y = static_cast<size_t>(v * static_cast<float>(size));
            return &p[(y * static_cast<size_t>(size) + x) * 4];
        };
        EXPECT_EQ(at(0.01f, 0.01f)[3], 0) << size;  // a clear corner
        const unsigned char* raft = at(0.5f, 0.5f);
        EXPECT_GT(raft[0], 200);
        EXPECT_LT(raft[2], 60);
        const unsigned char* ring = at(0.5f, 0.16f);
        EXPECT_GT(ring[0] + ring[1] + ring[2], 700);
        const unsigned char* water = at(0.5f, 0.07f);
        EXPECT_GT(water[2], water[0] + 60);
    }
}

}  // namespace
