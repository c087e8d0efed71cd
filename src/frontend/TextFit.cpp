/*
 * Finds a layout that keeps a text inside its box by laying it out again and again and measuring
 * the result, and stores the outcome per text element. TextFit::Lay leaves its last attempt in the
 * caller's RichText and reports which stage it reached. FittedTexts::Lay runs that search only
 * when a stored input differs. EndFrame belongs after a frame's Lay calls, since it drops the
 * entries none of them touched.
 */
#include "frontend/TextFit.h"

#include <algorithm>

#include "frontend/Utf32.h"

namespace frontend {

namespace {
// Half a pixel of slack for the rounding of glyph advances.
constexpr float kSlack = 0.5f;

bool Fits(const RichText& text, engine::Vec2 box) {
    return text.Widest() <= box.x + kSlack && text.Size().y <= box.y + kSlack;
}

// The runs with only their first `keep` code points and an ellipsis after them.
std::vector<engine::TextRun> Cut(const std::vector<engine::TextRun>& runs, size_t keep) {
    std::vector<engine::TextRun> out;
    size_t kept = 0;
    for (const engine::TextRun& run : runs) {
        const std::u32string letters = Utf32::From(run.text);
        // The subtraction cannot wrap around: take never exceeds what is left, and the loop stops
        // once kept reaches keep.
        const size_t take = std::min(letters.size(), keep - kept);
        out.push_back({Utf32::ToUtf8(std::u32string_view{letters}.substr(0, take)), run.color});
        kept += take;
        if (kept >= keep) break;
    }
    // No space or line break hangs before the ellipsis.
    while (!out.empty() && !out.back().text.empty() &&
           (out.back().text.back() == ' ' || out.back().text.back() == '\n'))
        out.back().text.pop_back();
    // With no runs at all the ellipsis still needs a run to be appended to.
    if (out.empty()) out.push_back({{}, runs.empty() ? engine::Color{} : runs.back().color});
    out.back().text += "...";
    return out;
}

size_t CodePoints(const std::vector<engine::TextRun>& runs) {
    size_t n = 0;
    for (const engine::TextRun& run : runs) n += Utf32::From(run.text).size();
    return n;
}
}  // namespace

TextFit TextFit::Lay(RichText& text, const std::vector<engine::TextRun>& runs, ImFont* font,
                     float size, engine::Vec2 box, engine::TextElement::Alignment alignment) {
    TextFit fit;
    const float least = size * kMinimumShare;
    // On its own lines, from its own size down to the minimum.
    for (float s = size; s >= least - 1e-3f; s = s > least ? std::max(least, s * 0.94f) : 0.0f) {
        text.Layout(runs, font, s, 0.0f, alignment);
        if (Fits(text, box)) {
            // Wrapped where it was measured to fit: a line within the slack stays one line.
            text.Layout(runs, font, s, box.x + kSlack, alignment);
            fit.how = s == size ? How::AsIs : How::Shrunk;
            fit.size = s;
            return fit;
        }
        if (s <= least) break;
    }
    fit.size = least;
    text.Layout(runs, font, least, box.x, alignment);
    if (Fits(text, box)) {
        fit.how = How::Wrapped;
        return fit;
    }
    fit.how = How::Cut;
    // Starts one short of the full length, because the whole text has just failed: five code
    // points try 4, 3, 2, 1, 0.
    for (size_t keep = CodePoints(runs); keep-- > 0;) {
        text.Layout(Cut(runs, keep), font, least, box.x, alignment);
        if (Fits(text, box)) return fit;
    }
    // Reached when even the bare ellipsis overflows or when there was nothing to drop; the result
    // is still reported as Cut.
    text.Layout(Cut(runs, 0), font, least, box.x, alignment);
    return fit;
}

RichText& FittedTexts::Lay(const engine::TextElement& element, ImFont* font, uint64_t atlasBuild,
                           float size, engine::Vec2 box) {
    Entry& e = entries_[&element];
    // Marked before the comparison, so an entry served from the store also survives EndFrame.
    e.used = true;
    if (e.font == font && e.atlasBuild == atlasBuild && e.size == size && e.box == box &&
        e.alignment == element.alignment && e.color == element.color && e.text == element.text)
        return e.laid;
    TextFit::Lay(e.laid, element.Runs(), font, size, box, element.alignment);
    e.text = element.text;
    e.color = element.color;
    e.alignment = element.alignment;
    e.font = font;
    e.atlasBuild = atlasBuild;
    e.size = size;
    e.box = box;
    ++fitted_;
    return e.laid;
}

void FittedTexts::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace frontend
