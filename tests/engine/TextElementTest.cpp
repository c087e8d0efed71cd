/*
 * Checks how TextElement turns colour markup into runs of text with one colour, and how
 * EscapeMarkup keeps foreign text from being taken for markup. The first test feeds markup
 * straight to ParseColorRuns; the second sends names through EscapeMarkup and then the parser, and
 * expects them back unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextElement.h"

using engine::Color;
using engine::TextElement;
using engine::TextRun;

namespace {
const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
}  // namespace

// A closing tag returns to the colour around it, so nested tags give red, green, red. Neighbouring
// runs of equal colour merge, empty ones vanish, and an unclosed tag lasts to the end. Two more
// digits set alpha: 80 is 128 of 255.
TEST(TextElement, ParsesColourRuns) {
    struct Case {
        std::string markup;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {{"plain", kWhite}}},
        {"", {}},
        {"a <color=#FF0000>red</color> b", {{"a ", kWhite}, {"red", kRed}, {" b", kWhite}}},
        {"<color=#ff0000>r<color=#00FF00>g</color>r</color>",
         {{"r", kRed}, {"g", kGreen}, {"r", kRed}}},
        {"<color=#FF000080>half</color>", {{"half", Color{1, 0, 0, 128.0f / 255.0f}}}},
        {"x<color=#FF0000>to the end", {{"x", kWhite}, {"to the end", kRed}}},
        {"<color=#FF0000></color>gone", {{"gone", kWhite}}},
        {"<color=#FF0000>a</color><color=#FF0000>b</color>", {{"ab", kRed}}},
        // Not markup: shown as written.
        {"stray </color> tag", {{"stray </color> tag", kWhite}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kWhite}}},
        {"<color=red>x", {{"<color=red>x", kWhite}}},
        {"<color=#FF0000", {{"<color=#FF0000", kWhite}}},
        {"<b>bold</b>", {{"<b>bold</b>", kWhite}}},
        {"&lt;b&gt; &amp; &x; &", {{"<b> & &x; &", kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(TextElement::ParseColorRuns(c.markup, kWhite), c.runs);
    }
}

TEST(TextElement, EscapedPlayerNameShowsAsTyped) {
    const std::vector<std::string> names = {
        "<color=#FF0000>Evil</color>", "</color>", "a&lt;b", "&amp;", "<<>>&&", "Zoë",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string markup =
            "<color=#00FF00>" + TextElement::EscapeMarkup(name) + "</color>!";
        const auto runs = TextElement::ParseColorRuns(markup, kWhite);
        // The name must come back as one green run: a tag inside it that took effect would split
        // or recolour it.
        EXPECT_EQ(runs, (std::vector<TextRun>{{name, kGreen}, {"!", kWhite}}));
    }
}
