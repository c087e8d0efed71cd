#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <imgui.h>

#include "engine/base/Math.h"
#include "engine/ui/TextElement.h"
#include "frontend/RichText.h"
#include "frontend/UiLayout.h"
#include "frontend/UiTree.h"

namespace frontend {

// Lays a text into its box as a polished game does: at its own size when it fits on its lines,
// else smaller down to a minimum, then wrapped at the minimum, and only then cut with an
// ellipsis. The layout is left in `text`, ready to draw.
struct TextFit {
    // The smallest size a text is shrunk to, as a share of its own.
    static constexpr float kMinimumShare = 0.6f;

    enum class How { AsIs, Shrunk, Wrapped, Cut };
    How how = How::AsIs;
    float size = 0.0f;

    // A text of the UI that does not fit its box even at the minimum size, wrapped.
    struct Overflow {
        std::string text;
        std::string object;  // the text element's object
        engine::Vec2 box;    // canvas units
    };
    // Every text element on screen whose text `checked` accepts, laid out as the drawer lays it.
    template <class Checked>
    static std::vector<Overflow> Overflowing(const UiTree& tree, ImFont* font, Checked checked);

    static TextFit Lay(RichText& text, const std::vector<engine::TextRun>& runs, ImFont* font,
                       float size, engine::Vec2 box, engine::TextElement::Alignment alignment);
};

// The UI's texts fitted into their boxes, kept from frame to frame: a text is fitted again only
// when what its layout depends on changes (its text and colour, its box, its size in pixels,
// its alignment, the font or the atlas's build, which a new script's letters change). A text's
// language shows in its text. Keyed by the element, whose address is compared and never
// followed; a text not drawn in a frame is forgotten at the frame's end.
class FittedTexts {
  public:
    // Ready to draw; its missing letters are taken from it as from any RichText.
    RichText& Lay(const engine::TextElement& element, ImFont* font, uint64_t atlasBuild, float size,
                  engine::Vec2 box);
    void EndFrame();
    size_t Count() const { return entries_.size(); }
    uint64_t Fitted() const { return fitted_; }  // layouts made, not taken from the store

  private:
    struct Entry {
        std::string text;
        engine::Color color;
        engine::TextElement::Alignment alignment{};
        ImFont* font = nullptr;
        uint64_t atlasBuild = 0;
        float size = 0.0f;
        engine::Vec2 box{0.0f};
        RichText laid;
        bool used = false;
    };
    std::unordered_map<const engine::TextElement*, Entry> entries_;
    uint64_t fitted_ = 0;
};

template <class Checked>
std::vector<TextFit::Overflow> TextFit::Overflowing(const UiTree& tree, ImFont* font,
                                                    Checked checked) {
    std::vector<Overflow> out;
    RichText text;
    for (const UiTree::Item& item : tree.Items()) {
        const auto* t = dynamic_cast<const engine::TextElement*>(item.element);
        if (!t || t->text.empty() || !checked(t->text)) continue;
        const float size = UiLayout::Length(t->fontSize, item.scale);
        if (Lay(text, t->Runs(), font, size, item.rect.Size(), t->alignment).how == How::Cut)
            out.push_back({t->text, t->GetObject().Name(), item.rect.Size() / item.scale});
    }
    return out;
}

}  // namespace frontend
