#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/ui/UiElement.h"

namespace engine {

// A stretch of text in one colour.
struct TextRun {
    std::string text;
    Color color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Text in its rectangle. The markup is `<color=#RRGGBB>…</color>` (or #RRGGBBAA), which may
// nest; `&lt;`, `&gt;` and `&amp;` stand for their characters. Anything else that looks like a
// tag is shown as it is.
class TextElement : public UiElement {
  public:
    enum class Alignment { Left, Center, Right };

    std::string text;
    Color color{};           // of text outside any colour tag
    float fontSize = 40.0f;  // canvas units
    Alignment alignment = Alignment::Center;

    std::vector<TextRun> Runs() const { return ParseColorRuns(text, color); }

    // Splits `markup` into runs of one colour each, in order; neighbouring runs of the same
    // colour are merged and empty ones left out. A colour tag left open lasts to the end.
    static std::vector<TextRun> ParseColorRuns(std::string_view markup, Color base);
    // Makes `plain` show exactly as it is when put into markup, whatever it contains (a
    // player's name, say).
    static std::string EscapeMarkup(std::string_view plain);
};

}  // namespace engine
