/*
 * Turns coloured runs into positioned pieces of text and paints them. Layout shapes each run, cuts
 * it into words that fill lines, has Reorder put lines with right-to-left letters into visual
 * order, and only then aligns them, because reordering can change a line's width. Measuring and
 * shaping read the font and size that Layout stores first, and Draw paints whatever the last
 * Layout left behind.
 */
#include "frontend/RichText.h"

#include <algorithm>

#include "frontend/Bidi.h"
#include "frontend/TextShaping.h"
#include "frontend/Utf32.h"

namespace frontend {

float RichText::Width(const std::string& text) const {
    if (text.empty()) return 0.0f;
    return font_->CalcTextSizeA(fontSize_, 1e9f, 0.0f, text.data(), text.data() + text.size()).x;
}

// Pure ASCII text skips both shaping and the glyph check. Other letters are looked up after
// shaping, so missing_ collects the forms that would really be drawn, each once however often it
// occurs. font_ must be set before this is called.
std::string RichText::Shaped(const std::string& text) {
    if (Utf32::Ascii(text)) return text;
    std::u32string letters = Utf32::From(text);
    if (TextShaping::Needed(letters)) letters = TextShaping::Shape(letters);
    for (char32_t c : letters)
        if (c >= 0xA0 && c <= 0xFFFF && !font_->FindGlyphNoFallback(static_cast<ImWchar>(c)))
            missing_.insert(c);
    return Utf32::ToUtf8(letters);
}

void RichText::Reorder(Line& line) const {
    if (std::all_of(line.pieces.begin(), line.pieces.end(),
                    [](const Piece& p) { return Utf32::Ascii(p.text); }))
        return;
    std::u32string letters;
    std::vector<size_t> pieceOf;
    // pieceOf maps each letter to its piece: pieces "ab" and "c" give 0, 0, 1. Through it a letter
    // finds its colour again once the order has changed.
    for (size_t p = 0; p < line.pieces.size(); ++p) {
        letters += Utf32::From(line.pieces[p].text);
        pieceOf.resize(letters.size(), p);
    }
    if (!Bidi::HasRightToLeft(letters)) return;
    const std::vector<int> levels = Bidi::Levels(letters);
    std::vector<Piece> drawn;
    size_t from = SIZE_MAX;
    std::u32string run;
    auto flush = [&] {
        // The first flush comes before any letter is stored, while from is still SIZE_MAX and must
        // not be used as an index.
        if (run.empty()) return;
        drawn.push_back({Utf32::ToUtf8(run), line.pieces[from].color, {}});
        run.clear();
    };
    for (size_t i : Bidi::VisualOrder(letters, levels)) {
        // Runs are split by colour, not by piece, so letters of equal colour that end up side by
        // side are merged.
        if (from == SIZE_MAX || !(line.pieces[pieceOf[i]].color == line.pieces[from].color)) {
            flush();
            from = pieceOf[i];
        }
        // An odd level means right-to-left, where paired signs such as brackets must face the
        // other way.
        run.push_back(levels[i] % 2 == 1 ? Bidi::Mirrored(letters[i]) : letters[i]);
    }
    flush();
    float x = 0.0f;
    for (Piece& piece : drawn) {
        piece.offset = {x, 0.0f};
        x += Width(piece.text);
    }
    line.pieces = std::move(drawn);
    line.width = x;
}

void RichText::Layout(const std::vector<engine::TextRun>& runs, ImFont* font, float size,
                      float maxWidth, engine::TextElement::Alignment alignment) {
    font_ = font;
    fontSize_ = size;
    maxWidth_ = maxWidth;
    alignment_ = alignment;
    pieces_.clear();
    size_ = engine::Vec2{0.0f};
    // Starting with one line keeps lines.back() valid and makes empty input one line high.
    std::vector<Line> lines(1);

    for (const engine::TextRun& run : runs) {
        size_t start = 0;
        while (start <= run.text.size()) {
            const size_t breakAt = run.text.find('\n', start);
            const std::string part = Shaped(run.text.substr(
                start, breakAt == std::string::npos ? std::string::npos : breakAt - start));
            // Words keep the space before them, so wrapping drops nothing but that space.
            size_t w = 0;
            while (w < part.size()) {
                // Searching from w + 1 passes over the space a word begins with: "ab cd" splits
                // into "ab" and " cd".
                size_t next = part.find(' ', w + 1);
                if (next == std::string::npos) next = part.size();
                std::string word = part.substr(w, next - w);
                float width = Width(word);
                Line& line = lines.back();
                // A line that is still empty takes its word whatever the width, so an overlong
                // word is neither cut nor preceded by a blank line. With a limit of 100, 70 used
                // and a word of 40, the sum of 110 starts a new line.
                if (maxWidth_ > 0.0f && line.width > 0.0f && line.width + width > maxWidth_) {
                    lines.emplace_back();
                    if (!word.empty() && word[0] == ' ') {
                        word.erase(0, 1);
                        width = Width(word);
                    }
                }
                Line& current = lines.back();
                if (!current.pieces.empty() && current.pieces.back().color == run.color)
                    current.pieces.back().text += word;
                else
                    current.pieces.push_back({word, run.color, {current.width, 0.0f}});
                current.width += width;
                w = next;
            }
            if (breakAt == std::string::npos) break;
            // Text that ends in a line break goes round once more with an empty part, so the empty
            // last line counts towards the height.
            lines.emplace_back();
            start = breakAt + 1;
        }
    }

    for (Line& line : lines) Reorder(line);
    const float lineHeight = fontSize_ * 1.15f;
    float blockWidth = 0.0f;
    for (const Line& line : lines) blockWidth = std::max(blockWidth, line.width);
    widest_ = blockWidth;
    const float boxWidth = maxWidth_ > 0.0f ? maxWidth_ : blockWidth;
    // A line wider than the box gets a negative shift: 120 centred in a box of 100 starts at -10
    // and sticks out equally on both sides.
    for (size_t i = 0; i < lines.size(); ++i) {
        float shift = 0.0f;
        if (alignment_ == engine::TextElement::Alignment::Center)
            shift = (boxWidth - lines[i].width) * 0.5f;
        else if (alignment_ == engine::TextElement::Alignment::Right)
            shift = boxWidth - lines[i].width;
        for (Piece piece : lines[i].pieces) {
            piece.offset += engine::Vec2{shift, lineHeight * static_cast<float>(i)};
            pieces_.push_back(std::move(piece));
        }
    }
    size_ = {boxWidth, lineHeight * static_cast<float>(lines.size())};
}

void RichText::Draw(ImDrawList& list, const PixelRect& rect, float alpha, bool shadow) const {
    const engine::Vec2 origin{rect.min.x + (rect.Size().x - size_.x) * 0.5f,
                              rect.Center().y - size_.y * 0.5f};
    for (const Piece& piece : pieces_) {
        const ImVec2 at{origin.x + piece.offset.x, origin.y + piece.offset.y};
        const float a = piece.color.a * alpha;
        if (shadow) {
            // The shadow's offset grows with the font, 3 pixels at size 50, but never drops below
            // one pixel.
            const float d = std::max(1.0f, fontSize_ * 0.06f);
            list.AddText(font_, fontSize_, ImVec2{at.x + d, at.y + d},
                         ImGui::ColorConvertFloat4ToU32(ImVec4{0, 0, 0, 0.45f * a}),
                         piece.text.c_str());
        }
        list.AddText(
            font_, fontSize_, at,
            ImGui::ColorConvertFloat4ToU32(ImVec4{piece.color.r, piece.color.g, piece.color.b, a}),
            piece.text.c_str());
    }
}

}  // namespace frontend
