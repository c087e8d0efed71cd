#include "frontend/TextFit.h"

namespace frontend {

namespace {
bool Fits(const RichText& text, engine::Vec2 box) {
    // Half a pixel of slack for the rounding of glyph advances.
    return text.Widest() <= box.x + 0.5f && text.Size().y <= box.y + 0.5f;
}

// The runs with their last `drop` code points left out and an ellipsis after them.
std::vector<engine::TextRun> Cut(const std::vector<engine::TextRun>& runs, size_t keep) {
    std::vector<engine::TextRun> out;
    size_t kept = 0;
    for (const engine::TextRun& run : runs) {
        engine::TextRun part{{}, run.color};
        for (size_t i = 0; i < run.text.size() && kept < keep;) {
            size_t n = 1;
            while (i + n < run.text.size() &&
                   (static_cast<unsigned char>(run.text[i + n]) & 0xC0) == 0x80)
                ++n;
            part.text += run.text.substr(i, n);
            i += n;
            ++kept;
        }
        out.push_back(std::move(part));
        if (kept >= keep) break;
    }
    // No space or line break hangs before the ellipsis.
    while (!out.empty() && !out.back().text.empty() &&
           (out.back().text.back() == ' ' || out.back().text.back() == '\n'))
        out.back().text.pop_back();
    if (out.empty()) out.push_back({{}, runs.empty() ? engine::Color{} : runs.back().color});
    out.back().text += "...";
    return out;
}

size_t CodePoints(const std::vector<engine::TextRun>& runs) {
    size_t n = 0;
    for (const engine::TextRun& run : runs)
        for (char c : run.text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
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
            text.Layout(runs, font, s, box.x, alignment);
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
    for (size_t keep = CodePoints(runs); keep-- > 0;) {
        text.Layout(Cut(runs, keep), font, least, box.x, alignment);
        if (Fits(text, box)) return fit;
    }
    text.Layout(Cut(runs, 0), font, least, box.x, alignment);
    return fit;
}

RichText& FittedTexts::Lay(const engine::TextElement& element, ImFont* font, uint64_t atlasBuild,
                           float size, engine::Vec2 box) {
    Entry& e = entries_[&element];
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
