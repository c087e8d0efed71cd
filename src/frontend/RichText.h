#pragma once

#include <set>
#include <string>
#include <vector>

#include <utility>

#include <imgui.h>

#include "engine/ui/TextElement.h"
#include "frontend/UiLayout.h"

namespace frontend {

// Colour runs laid out in lines: broken at line breaks, and wrapped at spaces where a line
// would overflow its width, each line aligned on its own. Letters are shaped (TextShaping) and
// each line put in drawing order (Bidi) when it holds right-to-left text.
class RichText {
  public:
    struct Piece {
        std::string text;
        engine::Color color;
        engine::Vec2 offset;  // from the block's top left, pixels
    };

    // `maxWidth` 0 or less never wraps.
    void Layout(const std::vector<engine::TextRun>& runs, ImFont* font, float size, float maxWidth,
                engine::TextElement::Alignment alignment);
    // Draws the block centred vertically in `rect` (horizontally as laid out).
    void Draw(ImDrawList& list, const PixelRect& rect, float alpha, bool shadow) const;

    const std::vector<Piece>& Pieces() const { return pieces_; }
    engine::Vec2 Size() const { return size_; }
    // The widest line's width: more than the wrapping width when a word alone is wider.
    float Widest() const { return widest_; }
    // Letters laid out since the last TakeMissing that the font has no glyph for.
    std::set<char32_t> TakeMissing() { return std::exchange(missing_, {}); }

  private:
    struct Line {
        std::vector<Piece> pieces;
        float width = 0.0f;
    };
    float Width(const std::string& text) const;
    std::string Shaped(const std::string& text);
    void Reorder(Line& line) const;

    ImFont* font_ = nullptr;
    float widest_ = 0.0f;
    float fontSize_ = 0.0f;
    float maxWidth_ = 0.0f;
    engine::TextElement::Alignment alignment_{};
    std::vector<Piece> pieces_;
    engine::Vec2 size_{0.0f};
    std::set<char32_t> missing_;
};

}  // namespace frontend
