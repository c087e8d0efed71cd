/*
 * Draws the interface and the labels of the 3D world into an ImGui draw list. DrawTree goes
 * through the tree's items in order, so later items cover earlier ones, and hands each to the
 * method for its kind along with the current highlight. Texts keep their layouts in fitted_ from
 * frame to frame, or share the scratch text_ when keepFitted_ is off; input fields use text_ in
 * either case. Letters the font lacks are collected from the layouts and passed to fonts_.Want.
 * DrawLabels works apart from the tree: it projects the labels, has them placed so that groups
 * stay together, then draws them.
 */
#include "frontend/UiDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/look/TextLabel3D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/Toggle.h"
#include "engine/world/World.h"
#include "frontend/TextFit.h"
#include "frontend/UiFonts.h"

namespace frontend {

namespace {
ImU32 Rgba(const engine::Color& c, float alpha = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4{c.r, c.g, c.b, c.a * alpha});
}
ImU32 Rgba(float r, float g, float b, float a) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4{r, g, b, a});
}
ImVec2 V(engine::Vec2 v) {
    return {v.x, v.y};
}
// A factor above 1 lightens and one below 1 darkens; alpha is left alone.
engine::Color Shade(engine::Color c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f),
            std::clamp(c.b * f, 0.0f, 1.0f), c.a};
}
// Moves the colour halfway to its own brightness and then darkens it by a fifth: pure red has a
// brightness of 0.3 and becomes 0.52, 0.12, 0.12.
engine::Color Grey(engine::Color c) {
    const float l = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
    return {(c.r + l) * 0.5f * 0.8f, (c.g + l) * 0.5f * 0.8f, (c.b + l) * 0.5f * 0.8f, c.a};
}
// A reference that tests false matches nothing, not even a null pointer.
bool Same(const engine::Ref<engine::Selectable>& a, const engine::Selectable* b) {
    return a && a.RawPointer() == b;
}

// Keep this list in step with DrawSymbol: a name added here without a branch there is drawn as a
// plain disc.
bool IsSymbol(const std::string& sprite) {
    for (const char* name :
         {"lock", "check", "selected", "coin", "circle", "dot", "gear", "star", "boss_marker"})
        if (sprite == name) return true;
    return false;
}

// A few picture names the scenes use get a drawn symbol; any other is a plain rectangle.
void DrawSymbol(ImDrawList& list, const std::string& sprite, const PixelRect& r, ImU32 color) {
    const engine::Vec2 c = r.Center();
    // Half the shorter side, so a symbol keeps its proportions in an oblong box: in 100 x 60, s is
    // 30. The offsets below are shares of it.
    const float s = std::min(r.Size().x, r.Size().y) * 0.5f;
    if (sprite == "lock") {
        list.AddRectFilled(V(c + engine::Vec2{-s * 0.7f, -s * 0.1f}),
                           V(c + engine::Vec2{s * 0.7f, s * 0.9f}), color, s * 0.15f);
        // From pi to two pi is the upper half of the circle, because y grows downwards on the
        // screen.
        list.PathArcTo(V(c + engine::Vec2{0, -s * 0.1f}), s * 0.45f, 3.14159f, 6.28318f, 12);
        list.PathStroke(color, 0, s * 0.2f);
    } else if (sprite == "check" || sprite == "selected") {
        list.AddPolyline(std::array<ImVec2, 3>{V(c + engine::Vec2{-s * 0.6f, 0}),
                                               V(c + engine::Vec2{-s * 0.15f, s * 0.5f}),
                                               V(c + engine::Vec2{s * 0.7f, -s * 0.55f})}
                             .data(),
                         3, color, 0, s * 0.25f);
    } else if (sprite == "gear") {
        constexpr int kTeeth = 8;
        for (int i = 0; i < kTeeth; ++i) {
            // One tooth every 45 degrees. The disc drawn afterwards covers their inner ends.
            const float a = 6.28318f * static_cast<float>(i) / kTeeth;
            const engine::Vec2 d{std::cos(a), std::sin(a)};
            list.AddLine(V(c + d * s * 0.5f), V(c + d * s * 0.95f), color, s * 0.28f);
        }
        list.AddCircleFilled(V(c), s * 0.62f, color, 24);
        list.AddCircleFilled(V(c), s * 0.25f, Rgba(0, 0, 0, 0.35f), 16);
    } else if (sprite == "star") {
        ImVec2 points[10];
        for (int i = 0; i < 10; ++i) {
            // Starts straight up and turns 36 degrees a step, so even points are the tips and odd
            // ones the notches between them.
            const float a = -1.5708f + 3.14159f * static_cast<float>(i) / 5.0f;
            const float radius = (i % 2 == 0) ? s : s * 0.45f;
            points[i] = V(c + engine::Vec2{std::cos(a), std::sin(a)} * radius);
        }
        // Convex pieces: the inner pentagon and the five points.
        ImVec2 inner[5];
        for (int i = 0; i < 5; ++i) inner[i] = points[i * 2 + 1];
        list.AddConvexPolyFilled(inner, 5, color);
        // Each tip is joined to the notches either side of it: tip 0 takes points 1 and 9, tip 2
        // takes 3 and 1. The + 9 is one step back without going below zero.
        for (size_t i = 0; i < 5; ++i)
            list.AddTriangleFilled(points[i * 2], points[(i * 2 + 1) % 10],
                                   points[(i * 2 + 9) % 10], color);
    } else if (sprite == "boss_marker") {
        // A red warning disc; the image's alpha fades it as the game asks.
        const float alpha = ImGui::ColorConvertU32ToFloat4(color).w;
        list.AddCircleFilled(V(c), s, Rgba(0.75f, 0.15f, 0.12f, alpha), 32);
        list.AddCircle(V(c), s, Rgba(1, 1, 1, alpha), 32, s * 0.12f);
        list.AddRectFilled(V(c + engine::Vec2{-s * 0.1f, -s * 0.55f}),
                           V(c + engine::Vec2{s * 0.1f, s * 0.15f}), Rgba(1, 1, 1, alpha),
                           s * 0.05f);
        list.AddCircleFilled(V(c + engine::Vec2{0, s * 0.4f}), s * 0.12f, Rgba(1, 1, 1, alpha), 12);
    } else if (sprite == "coin") {
        list.AddCircleFilled(V(c), s, color, 24);
        list.AddCircle(V(c), s * 0.7f, Rgba(0.6f, 0.4f, 0.0f, 0.8f), 24, s * 0.12f);
    } else {
        list.AddCircleFilled(V(c), s, color, 24);  // "circle", "dot"
    }
}
}  // namespace

void UiDrawer::DrawTree(ImDrawList& list, const UiTree& tree, const UiHighlight& h) {
    for (const UiTree::Item& item : tree.Items()) {
        // The reference is tested before the element pointer is used, and an item whose reference
        // tests false is passed over.
        if (!item.ref) continue;
        engine::UiElement* e = item.element;
        // The methods called here use static_cast on the element, so they rely on these tests
        // having found its type.
        if (dynamic_cast<engine::Image*>(e))
            DrawImage(list, item, h);
        else if (dynamic_cast<engine::TextElement*>(e))
            DrawText(list, item, h);
        else if (dynamic_cast<engine::Toggle*>(e))
            DrawToggle(list, item, h);
        else if (dynamic_cast<engine::Slider*>(e))
            DrawSlider(list, item);
        else if (dynamic_cast<engine::InputField*>(e))
            DrawInput(list, item, h);
        else if (dynamic_cast<engine::Joystick*>(e))
            DrawJoystick(list, item);
        // Drawn after the element so that the outline lies on top of it. A button has no branch
        // above, since its image draws its face, but it still gets its outline here.
        if (auto* s = dynamic_cast<engine::Selectable*>(e); s && Same(h.focused, s))
            DrawFocus(list, item);
    }
    // Comes after the whole walk: a text that DrawText did not lay out through fitted_ in this
    // pass loses its stored layout.
    fitted_.EndFrame();
    fonts_.Want(text_.TakeMissing());
}

void UiDrawer::DrawImage(ImDrawList& list, const UiTree::Item& item, const UiHighlight& h) {
    const auto& image = static_cast<const engine::Image&>(*item.element);
    PixelRect r = item.rect;
    if (image.color.a <= 0.001f || r.Size().x <= 0.5f || r.Size().y <= 0.5f) return;
    const bool symbol = !image.sprite.empty() && IsSymbol(image.sprite);
    if (symbol) {
        DrawSymbol(list, image.sprite, r, Rgba(image.color));
        return;
    }
    // An image on a button is the button's face.
    auto* button = item.owner && &item.owner->GetObject() == &image.GetObject()
                       ? dynamic_cast<engine::Button*>(item.owner.Get())
                       : nullptr;
    // An image also counts as plain when its owner is a button on another object; being somewhere
    // on a button does not make it the face.
    if (!button) {
        // The corner radius is capped at half the shorter side, beyond which the corners would
        // overlap.
        const float round = std::min(r.Size().x, r.Size().y) * 0.5f;
        list.AddRectFilled(V(r.min), V(r.max), Rgba(image.color),
                           std::min(round, 28.0f * item.scale));
        return;
    }
    // The grey comes before the highlight, so a button that does not accept input still brightens
    // a little when hovered or focused.
    engine::Color face = button->Accepts() ? image.color : Grey(image.color);
    if (Same(h.hovered, button) || Same(h.focused, button)) face = Shade(face, 1.12f);
    const float edge = 12.0f * item.scale;
    const float round = std::min(r.Size().y * 0.5f, 44.0f * item.scale);
    const bool down = Same(h.pressed, button);
    // The drop edge under the face; pressing sinks the face onto it.
    list.AddRectFilled(V(r.min + engine::Vec2{0, edge}), V(r.max + engine::Vec2{0, edge}),
                       Rgba(Shade(face, 0.65f)), round);
    // At scale 1 the face sinks 8.4 pixels of the 12, leaving 3.6 of the edge in view. Changing r
    // itself makes the gloss below sink with the face.
    if (down) r = {r.min + engine::Vec2{0, edge * 0.7f}, r.max + engine::Vec2{0, edge * 0.7f}};
    list.AddRectFilled(V(r.min), V(r.max), Rgba(face), round);
    // A faint white gloss from 8% to 32% of the height. Its alpha follows the face, so it fades
    // along with a fading button.
    list.AddRectFilled(V(r.min + engine::Vec2{round * 0.4f, r.Size().y * 0.08f}),
                       V(engine::Vec2{r.max.x - round * 0.4f, r.min.y + r.Size().y * 0.32f}),
                       Rgba(1, 1, 1, 0.18f * face.a), round * 0.5f);
}

void UiDrawer::DrawText(ImDrawList& list, const UiTree::Item& item, const UiHighlight& h) {
    const auto& t = static_cast<const engine::TextElement&>(*item.element);
    if (t.text.empty()) return;
    // The field being edited shows what is typed in its place.
    if (auto* field = t.GetBehaviour<engine::InputField>(); field && Same(h.editing, field)) return;
    const float size = UiLayout::Length(t.fontSize, item.scale);
    if (size < 1.0f) return;
    // Without the store the text is fitted anew on each call. It has to be drawn at once, because
    // the next text overwrites text_.
    if (!keepFitted_) {
        TextFit::Lay(text_, t.Runs(), fonts_.Text(), size, item.rect.Size(), t.alignment);
        text_.Draw(list, item.rect, 1.0f, true);
        return;
    }
    // The font's generation goes in as the atlas build, so a change of it makes the stored layout
    // be made again.
    RichText& laid = fitted_.Lay(t, fonts_.Text(), fonts_.Generation(), size, item.rect.Size());
    fonts_.Want(laid.TakeMissing());
    laid.Draw(list, item.rect, 1.0f, true);
}

void UiDrawer::DrawToggle(ImDrawList& list, const UiTree::Item& item, const UiHighlight& h) {
    const auto& toggle = static_cast<const engine::Toggle&>(*item.element);
    const PixelRect& r = item.rect;
    // A pill switch at the right end of the toggle's row.
    const float height = std::min(r.Size().y * 0.8f, 80.0f * item.scale);
    const float width = height * 1.8f;
    // The pill is set out from its right end. A row 100 pixels high at scale 1 gives a height of
    // 80, a width of 144 and a gap of 16 on the right.
    const engine::Vec2 max{r.max.x - height * 0.2f, r.Center().y + height * 0.5f};
    const engine::Vec2 min{max.x - width, max.y - height};
    engine::Color track =
        toggle.IsOn() ? engine::Color{0.3f, 0.75f, 0.35f, 1} : engine::Color{0.55f, 0.55f, 0.6f, 1};
    if (!toggle.Accepts()) track = Grey(track);
    if (Same(h.hovered, &toggle)) track = Shade(track, 1.1f);
    list.AddRectFilled(V(min), V(max), Rgba(track), height * 0.5f);
    const float knob = height * 0.42f;
    // The knob's centre lies half the height from the end it rests at; with a radius of 0.42 of
    // the height, a rim of 0.08 shows around it.
    const engine::Vec2 at{toggle.IsOn() ? max.x - height * 0.5f : min.x + height * 0.5f,
                          (min.y + max.y) * 0.5f};
    list.AddCircleFilled(V(at + engine::Vec2{0, knob * 0.12f}), knob, Rgba(0, 0, 0, 0.25f), 24);
    list.AddCircleFilled(V(at), knob, Rgba(1, 1, 1, 1), 24);
}

void UiDrawer::DrawSlider(ImDrawList& list, const UiTree::Item& item) {
    const auto& slider = static_cast<const engine::Slider&>(*item.element);
    const PixelRect& r = item.rect;
    // The track takes half the height of the row, but at least two pixels so that it does not
    // vanish on small screens.
    const float h = std::max(r.Size().y * 0.5f, 2.0f);
    const engine::Vec2 min{r.min.x, r.Center().y - h * 0.5f}, max{r.max.x, r.Center().y + h * 0.5f};
    list.AddRectFilled(V(min), V(max), Rgba(0.1f, 0.1f, 0.15f, 0.6f), h * 0.5f);
    // The value is clamped so that the fill stays on the track: 0.25 on a track 200 pixels wide
    // fills 50.
    const float x = min.x + (max.x - min.x) * std::clamp(slider.Value(), 0.0f, 1.0f);
    // A fill of a pixel or less is left out.
    if (x > min.x + 1.0f)
        list.AddRectFilled(V(min), V(engine::Vec2{x, max.y}), Rgba(0.98f, 0.78f, 0.2f, 1),
                           h * 0.5f);
}

void UiDrawer::DrawInput(ImDrawList& list, const UiTree::Item& item, const UiHighlight& h) {
    const auto& field = static_cast<const engine::InputField&>(*item.element);
    const PixelRect& r = item.rect;
    const bool editing = Same(h.editing, &field);
    // An image on the field is its face and a text element its text, as the scene made them;
    // while the player types, the field's own text stands in that text's place.
    const auto* label = field.GetBehaviour<engine::TextElement>();
    if (!field.GetBehaviour<engine::Image>())
        list.AddRectFilled(V(r.min), V(r.max), Rgba(1, 1, 1, editing ? 0.95f : 0.8f),
                           std::min(r.Size().y * 0.5f, 30.0f * item.scale));
    else if (editing)
        list.AddRect(V(r.min), V(r.max), Rgba(1, 1, 1, 0.9f),
                     std::min(r.Size().y * 0.5f, 30.0f * item.scale), 0, 4.0f * item.scale);
    const bool empty = field.Text().empty();
    float size = std::min(r.Size().y * 0.55f, 56.0f * item.scale);
    // Outside editing, a label with text is drawn by DrawText, so drawing here too would double
    // it. While editing the roles swap: DrawText skips the label and this method draws the field's
    // text. An empty label leaves the text or the placeholder to this method as well.
    if (label && !editing && !label->text.empty()) return;
    // What the player typed is shown as it is, never read as markup.
    const std::string shown = empty ? field.placeholder : field.Text();
    engine::Color color =
        empty ? engine::Color{0.5f, 0.5f, 0.55f, 1} : engine::Color{0.12f, 0.12f, 0.2f, 1};
    // The label lends its font size to the typed text and the placeholder, but its colour to the
    // typed text alone; the placeholder stays grey.
    if (label) {
        size = UiLayout::Length(label->fontSize, item.scale);
        if (!empty) color = label->color;
    }
    // A long name is made smaller, then cut, never spilled out of the field.
    size = TextFit::Lay(text_, {{shown, color}}, fonts_.Text(), size,
                        r.Size() - engine::Vec2{16.0f * item.scale, 0.0f},
                        engine::TextElement::Alignment::Center)
               .size;
    text_.Draw(list, r, 1.0f, label != nullptr);
    // The caret shows for the first 0.6 of each second.
    if (editing && std::fmod(h.seconds, 1.0) < 0.6) {
        // The text is centred, so its right end is half its width from the middle: 100 pixels of
        // text around 300 put the caret at 353. In an empty field the placeholder's width is
        // ignored and the caret stands near the middle.
        const float x = r.Center().x + (empty ? 0.0f : text_.Size().x * 0.5f) + 3.0f;
        list.AddLine(ImVec2{x, r.Center().y - size * 0.5f}, ImVec2{x, r.Center().y + size * 0.5f},
                     Rgba(color.r, color.g, color.b, 1), std::max(2.0f, size * 0.06f));
    }
}

void UiDrawer::DrawJoystick(ImDrawList& list, const UiTree::Item& item) {
    const auto& stick = static_cast<const engine::Joystick&>(*item.element);
    if (!stick.Held()) return;  // it appears under the finger only
    const engine::Canvas* canvas = stick.GetCanvas();
    if (!canvas) return;
    // The stick's centre is in canvas units and has to be converted before it is mixed with the
    // radius, which is already in pixels.
    const engine::Vec2 base = canvas->CanvasToScreen(stick.Centre());
    const float radius = UiLayout::Length(stick.radius, item.scale);
    const engine::Vec2 d = stick.Direction();
    // The stick's y points up and the screen's down, hence the minus: a direction of (0, 1) puts
    // the knob one radius above the base.
    const engine::Vec2 knob = base + engine::Vec2{d.x, -d.y} * radius;
    list.AddCircleFilled(V(base), radius, Rgba(1, 1, 1, 0.18f), 48);
    list.AddCircle(V(base), radius, Rgba(1, 1, 1, 0.55f), 48, 4.0f * item.scale);
    list.AddCircleFilled(V(knob), radius * 0.42f, Rgba(1, 1, 1, 0.85f), 32);
}

void UiDrawer::DrawFocus(ImDrawList& list, const UiTree::Item& item) {
    const float grow = 8.0f * item.scale;
    list.AddRect(V(item.rect.min - engine::Vec2{grow}), V(item.rect.max + engine::Vec2{grow}),
                 Rgba(1.0f, 0.85f, 0.2f, 0.95f), 24.0f * item.scale, 0, 6.0f * item.scale);
}

// Works in two passes, because the placement needs all the blocks before it can move one. The
// first projects and measures the labels and gathers them into blocks; the second draws each label
// shifted by as much as its block was moved.
void UiDrawer::DrawLabels(ImDrawList& list, engine::World& world, const engine::Mat4& viewProj) {
    const engine::Vec2 screen = engine::Canvas::UsableScreenSize(world.ScreenSize());
    const float scale =
        engine::Canvas::ScaleFor(screen, engine::Canvas::kReferenceResolution, 0.5f);
    labels_.clear();
    blocks_.clear();
    blockParents_.clear();
    for (engine::TextLabel3D* label : world.FindAll<engine::TextLabel3D>()) {
        if (!label->enabled || label->text.empty() || !label->HasPoint()) continue;
        const glm::vec4 clip = viewProj * glm::vec4{label->WorldPoint(), 1.0f};
        if (clip.w <= 1e-3f) continue;  // behind the eye
        const engine::Vec2 ndc{clip.x / clip.w, clip.y / clip.w};
        // The margin beyond 1 keeps a label whose centre has just left the screen, as part of its
        // text may still be in view.
        if (std::abs(ndc.x) > 1.2f || std::abs(ndc.y) > 1.2f) continue;
        // From -1..1 with y up to pixels with y down: on a 1080 x 1920 screen, (0.5, 0.5) lands at
        // (810, 480).
        const engine::Vec2 at{(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y};
        const float size = UiLayout::Length(label->fontSize, scale);
        // labelTexts_ is not cleared with the lists above, so its RichText objects are reused from
        // frame to frame. Entry i belongs to labels_[i], and entries past the end of labels_ are
        // idle.
        if (labels_.size() == labelTexts_.size()) labelTexts_.emplace_back();
        RichText& text = labelTexts_[labels_.size()];
        text.Layout(engine::TextElement::ParseColorRuns(label->text, label->color), fonts_.Text(),
                    size, 0.0f, engine::TextElement::Alignment::Center);
        const PixelRect rect{at - text.Size() * 0.5f, at + text.Size() * 0.5f};
        // A group's name and score share a parent and make way together.
        const engine::Transform* parent = label->GetTransform().Parent();
        // The value one past the end stands for a new block. A label without a parent skips the
        // search and always gets a block of its own.
        size_t block = blocks_.size();
        for (size_t i = 0; parent && i < blockParents_.size(); ++i)
            if (blockParents_[i] == parent) block = i;
        if (block == blocks_.size()) {
            blocks_.push_back({rect, label->rank});
            blockParents_.push_back(parent);
        } else {
            PixelRect& wanted = blocks_[block].wanted;
            // The block grows to cover all its labels: heights 100 to 120 and 125 to 150 make one
            // of 100 to 150. It also takes the lowest rank among them.
            wanted = {glm::min(wanted.min, rect.min), glm::max(wanted.max, rect.max)};
            blocks_[block].rank = std::min(blocks_[block].rank, label->rank);
        }
        // Labels hold the block's index and not its address, since blocks_ may move in memory as
        // it grows.
        labels_.push_back({rect, block});
    }
    const std::vector<LabelPlacement::Placed> placed = LabelPlacement::Place(blocks_);
    for (size_t i = 0; i < labels_.size(); ++i) {
        RichText& text = labelTexts_[i];
        // Asked before the test for being shown, so the letters of a hidden label are requested
        // too.
        fonts_.Want(text.TakeMissing());
        const LabelPlacement::Placed& p = placed[labels_[i].block];
        if (!p.shown) continue;
        // How far the placement moved the whole block. Adding the same shift to each of its labels
        // keeps their arrangement: a block moved from y 200 to 170 lifts them all by 30.
        const engine::Vec2 lift = p.rect.min - blocks_[labels_[i].block].wanted.min;
        text.Draw(list, {labels_[i].rect.min + lift, labels_[i].rect.max + lift}, 1.0f, true);
    }
}

}  // namespace frontend
