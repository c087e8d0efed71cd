/*
 * Covers the way from UTF-8 bytes to drawable letters: decoding, shaping, right-to-left ordering,
 * and loading of letters the UI atlas does not start with. The loading tests share one cycle: lay
 * text out, hand the missing letters to the fonts, call LoadWanted, then lay the text out again,
 * because the earlier layout was made while those letters were absent. The ordering and shaping
 * tables compare plain strings and run without an atlas.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "frontend/Bidi.h"
#include "frontend/RichText.h"
#include "frontend/TextShaping.h"
#include "frontend/UiFonts.h"
#include "frontend/Utf32.h"

namespace {

using Alignment = engine::TextElement::Alignment;
using frontend::Utf32;
const engine::Color kWhite{1, 1, 1, 1};

// A UI font atlas built on the CPU, as the window builds it.
struct Atlas {
    explicit Atlas(
        std::vector<frontend::UiFonts::Fallback> fallbacks = frontend::UiFonts::DefaultFallbacks())
        : fonts(std::move(fallbacks)) {
        // The ImGui context has to exist before the fonts are loaded, so Load is called here and
        // not in the initialiser list. Its result is kept in a flag because a constructor cannot
        // use ASSERT; tests check it first.
        ImGui::CreateContext();
        loaded = static_cast<bool>(fonts.Load());
    }
    ~Atlas() { ImGui::DestroyContext(); }
    // Lays `text` out and hands the letters the font lacked to the fonts; the letters laid out.
    std::u32string Lay(const std::string& text) {
        rich.Layout({{text, kWhite}}, fonts.Text(), 40.0f, 0.0f, Alignment::Center);
        // TakeMissing reports the letters of the layout just made. Want merely queues them:
        // nothing is loaded until the test calls LoadWanted, and the text must then be laid out
        // again.
        missing = rich.TakeMissing();
        fonts.Want(missing);
        std::string shown;
        // Pieces come in drawing order, so the returned letters are shaped and in visual order and
        // can differ from the text passed in. Unknown therefore judges what would be drawn, not
        // what was typed.
        for (const auto& piece : rich.Pieces()) shown += piece.text;
        return Utf32::From(shown);
    }
    // Letters of `text` drawn as '?' (ImGui's stand-in for a glyph it has not).
    size_t Unknown(const std::u32string& text) const {
        size_t n = 0;
        for (char32_t c : text)
            n += c > 0xFFFF || !fonts.Text()->FindGlyphNoFallback(static_cast<ImWchar>(c)) ? 1 : 0;
        return n;
    }
    frontend::UiFonts fonts;
    frontend::RichText rich;
    std::set<char32_t> missing;
    bool loaded = false;
};

struct Script {
    const char* name;
    const char* text;
    const char* font;  // the file its letters come from
};

// The name "text" stands for the UI's own bold font; other names are paths below the fallback font
// directory.
std::string FontFile(const std::string& file) {
    if (file == "text") return std::string{ISLANDS_FONTS_DIR} + "/DejaVuSans-Bold.ttf";
    return std::string{ISLANDS_FALLBACK_FONTS_DIR} + "/" + file;
}

class ScriptTest : public ::testing::TestWithParam<Script> {};

TEST_P(ScriptTest, ANameLaysOutWithNoQuestionMarkOnceItsLettersAreLoaded) {
    const Script& s = GetParam();
    if (!std::filesystem::exists(FontFile(s.font)))
        GTEST_SKIP() << FontFile(s.font) << " is not installed (scripts/setup.sh installs it)";
    Atlas a;
    ASSERT_TRUE(a.loaded);
    // Not in the atlas at first: a Latin-only player pays for none of it.
    EXPECT_EQ(a.fonts.ExtraLetters(), 0u);
    // The first layout must find letters missing and the second must not. Comparing the two shows
    // that LoadWanted made the difference, not letters that were in the atlas from the start.
    const std::u32string first = a.Lay(s.text);
    EXPECT_FALSE(a.missing.empty());
    EXPECT_GT(a.Unknown(first), 0u);
    ASSERT_TRUE(a.fonts.HasWanted());
    EXPECT_TRUE(a.fonts.LoadWanted());
    const std::u32string again = a.Lay(s.text);
    EXPECT_TRUE(a.missing.empty());
    EXPECT_EQ(a.Unknown(again), 0u) << Utf32::ToUtf8(again);
    EXPECT_FALSE(a.fonts.HasWanted());
    // The letters are drawn from the atlas at their own width, not the stand-in's.
    EXPECT_GT(a.rich.Widest(), 0.0f);
    // The Latin letters are still there after the rebuild.
    EXPECT_EQ(a.Unknown(a.Lay("Player Ωμέγα Ёж")), 0u);
}

// The rows marked "text" matter as much as the others: even when the UI's own font file has the
// letters, they are absent from the atlas until asked for.
const Script kScripts[] = {
    {"Chinese", "王小明", "truetype/wqy/wqy-microhei.ttc"},
    {"Japanese", "さくら・タロウ", "truetype/wqy/wqy-microhei.ttc"},
    {"Korean", "김민준", "truetype/wqy/wqy-microhei.ttc"},
    {"Arabic", "محمد علي", "text"},
    {"Persian", "پیمان", "text"},
    {"Hebrew", "דוד כהן", "text"},
    {"Devanagari", "राहुल किशोर", "truetype/lohit-devanagari/Lohit-Devanagari.ttf"},
    {"Thai", "สมชาย", "truetype/tlwg/Garuda-Bold.ttf"},
};
// The row's name becomes part of the test's name, so it must be unique in its table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Glyphs, ScriptTest, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<Script>& p) {
                             return std::string{p.param.name};
                         });

TEST(Glyphs, LatinGreekAndCyrillicNeedNothingMore) {
    Atlas a;
    ASSERT_TRUE(a.loaded);
    a.Lay("Ça va, Jürgen? Ωμέγα — Привет, Ёжик! 1 234,5 €");
    EXPECT_TRUE(a.missing.empty());
    EXPECT_FALSE(a.fonts.HasWanted());
    EXPECT_FALSE(a.fonts.LoadWanted());
    EXPECT_EQ(a.fonts.ExtraLetters(), 0u);
}

TEST(Glyphs, AMissingTypefaceLeavesQuestionMarksAndOneWarning) {
    engine::Log::Capture log;
    // One fallback that claims the letters 0x0E00 to 0x0E7F but whose file does not exist, so the
    // outcome is the same on every machine, whatever fonts are installed.
    Atlas a({{"Thai", {"/nonexistent/Thai.ttf"}, {{0x0E00, 0x0E7F}}}});
    ASSERT_TRUE(a.loaded);
    a.Lay("สมชาย Bob");
    ASSERT_TRUE(a.fonts.HasWanted());
    a.fonts.LoadWanted();
    // The name has five Thai letters, yet the warning is given once for the typeface, not once per
    // letter.
    EXPECT_EQ(log.Count("no typeface for Thai"), 1u);
    EXPECT_GT(a.Unknown(a.Lay("สมชาย")), 0u);
    // Each letter is looked for once: the same name again asks for nothing.
    EXPECT_FALSE(a.fonts.HasWanted());
    // These three letters all occur in the name tried above, so they have been looked for already
    // and cause no second warning.
    a.Lay("ชาย");
    a.fonts.LoadWanted();
    EXPECT_EQ(log.Count("no typeface for Thai"), 1u);
    EXPECT_EQ(a.Unknown(a.Lay("Bob")), 0u);
}

TEST(Glyphs, ALetterNoTypefaceHasIsNamedOnce) {
    engine::Log::Capture log;
    Atlas a(std::vector<frontend::UiFonts::Fallback>{});
    // Ethiopic: neither the text font nor a fallback has it.
    a.Lay("ሰላም");
    a.fonts.LoadWanted();
    // Three letters have no typeface here, but one message covers them.
    EXPECT_EQ(log.Count("no typeface has U+"), 1u);
    EXPECT_EQ(a.fonts.ExtraLetters(), 0u);
    // This letter was not in the first word, so it is a new failure, and the count must still stay
    // at one.
    a.Lay("ሀ");
    a.fonts.LoadWanted();
    EXPECT_EQ(log.Count("no typeface has U+"), 1u);
}

// Logical is the order in which the text is typed and stored; visual is the order of the letters
// on screen from left to right.
struct Order {
    const char* name;
    const char* logical;
    const char* visual;
};

class BidiTest : public ::testing::TestWithParam<Order> {};

// The first letter with a direction decides the line's. "Hi אבג" starts in Latin, so Hi stays at
// the left; "אבג Bob" starts in Hebrew, so Bob ends up left of it. Digits keep their own order in
// both cases.
TEST_P(BidiTest, DrawsTheLineInVisualOrder) {
    const Order& o = GetParam();
    EXPECT_EQ(Utf32::ToUtf8(frontend::Bidi::Visual(Utf32::From(o.logical))), o.visual);
}

// Hebrew letters: א ב ג ד (U+05D0...), drawn reversed in a right-to-left run.
const Order kOrders[] = {
    {"LatinAsItIs", "Bob 42 (x)", "Bob 42 (x)"},
    {"HebrewReversed", "אבג", "גבא"},
    {"LatinThenHebrew", "Hi אבג", "Hi גבא"},
    {"HebrewThenLatin", "אבג Bob", "Bob גבא"},
    {"NumberInHebrewReadsLeftToRight", "אבג 123", "123 גבא"},
    {"NumbersBetweenWords", "א 12 ב 34", "34 ב 12 א"},
    {"DecimalAndPercent", "אב 3.5%", "3.5% בא"},
    {"BracketsMirrored", "אבג (12)", "(12) גבא"},
    {"HebrewInsideLatin", "I am דני, ok", "I am ינד, ok"},
    {"LatinWithNumberInHebrewLine", "גד Level 3", "Level 3 דג"},
    {"LatinNumberStaysAfterLatin", "Level 3 גד", "Level 3 דג"},
    {"MarkStaysWithItsLetter", "\u05D0\u05B8\u05D1", "\u05D1\u05D0\u05B8"},
    {"RightToLeftLineEndsAtTheLeft", "אב ", " בא"},
    {"Arabic", "سلام 7", "7 مالس"},
};
INSTANTIATE_TEST_SUITE_P(Glyphs, BidiTest, ::testing::ValuesIn(kOrders),
                         [](const ::testing::TestParamInfo<Order>& p) {
                             return std::string{p.param.name};
                         });

// Shaped text remains in logical order, apart from the short i that moves before its consonants.
// Reversal for right-to-left scripts is tested separately, through Bidi.
struct Shape {
    const char* name;
    std::u32string typed, shaped;
};

class ShapingTest : public ::testing::TestWithParam<Shape> {};

// Joining depends on the neighbouring letters. A non-joiner between two U+0628 leaves both in the
// isolated form U+FE8F and disappears itself, whereas a vowel mark between them stays in place and
// lets them join as U+FE91 and U+FE90.
TEST_P(ShapingTest, GivesTheFormsAFontWithoutShapingDraws) {
    EXPECT_EQ(frontend::TextShaping::Shape(GetParam().typed), GetParam().shaped);
}

const Shape kShapes[] = {
    // Seen (initial), lam-alef joined to it, meem alone after the alef.
    {"LamAlefLigature", U"\u0633\u0644\u0627\u0645", U"\uFEB3\uFEFC\uFEE1"},
    // Meem initial, hah and meem medial, dal final.
    {"DualJoiningInTheMiddle", U"\u0645\u062D\u0645\u062F", U"\uFEE3\uFEA4\uFEE4\uFEAA"},
    {"ALetterAlone", U"\u0628", U"\uFE8F"},
    // A right-joining letter breaks the chain after it.
    {"RightJoiningBreaks", U"\u0628\u062F\u0628", U"\uFE91\uFEAA\uFE8F"},
    {"NonJoinerKeepsThemApart", U"\u0628\u200C\u0628", U"\uFE8F\uFE8F"},
    {"MarksAreLookedThrough", U"\u0628\u064E\u0628", U"\uFE91\u064E\uFE90"},
    {"DirectionMarksLeftOut", U"\u200F\u05D0\u200E", U"\u05D0"},
    {"ShortIBeforeItsConsonant", U"\u0915\u093F", U"\u093F\u0915"},
    {"ShortIBeforeTheCluster", U"\u0915\u094D\u0937\u093F", U"\u093F\u0915\u094D\u0937"},
    {"OtherScriptsAsTheyAre", U"Bob \u05D3\u05D5\u05D3", U"Bob \u05D3\u05D5\u05D3"},
};
INSTANTIATE_TEST_SUITE_P(Glyphs, ShapingTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& p) {
                             return std::string{p.param.name};
                         });

TEST(Glyphs, ColourRunsKeepTheirColoursInVisualOrder) {
    Atlas a;
    const engine::Color red{1, 0, 0, 1};
    // The Hebrew run comes first, so the line reads from the right. The run " 12" lands at the
    // left as "12 ", its space now next to the Hebrew, and is listed as the first piece although
    // it was passed second.
    a.rich.Layout({{"אב", red}, {" 12", kWhite}}, a.fonts.Text(), 40.0f, 0.0f, Alignment::Center);
    const auto& pieces = a.rich.Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text, "12 ");
    EXPECT_EQ(pieces[0].color, kWhite);
    EXPECT_EQ(pieces[1].text, "בא");
    EXPECT_EQ(pieces[1].color, red);
    EXPECT_GT(pieces[1].offset.x, pieces[0].offset.x);
}

TEST(Glyphs, BrokenUtf8ReadsAsReplacementCharacters) {
    // 0xC3 opens a two-byte sequence whose second byte never comes.
    EXPECT_EQ(Utf32::From("a\xC3"), U"a\uFFFD");
    // The whole three-byte sequence becomes one replacement character, not three, and decoding
    // picks up again at the z.
    EXPECT_EQ(Utf32::From("\xE0\x80\x80z"), U"\uFFFDz");  // overlong
    EXPECT_EQ(Utf32::From("\xED\xA0\x80"), U"\uFFFD");    // a surrogate
    EXPECT_EQ(Utf32::ToUtf8(Utf32::From("Ёж 王 ✓")), "Ёж 王 ✓");
}

}  // namespace
