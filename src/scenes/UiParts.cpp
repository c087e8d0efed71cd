/*
 * Builds the pieces of the game's screens as child objects of a given parent. Group creates an
 * object with a placed rectangle, and the other anchored pieces are layers on it: Panel adds an
 * image, Label a text, and the button, toggle and slider put their control on a Panel. The
 * builders from Panel on return the component rather than the object, so callers reach the object
 * through GetObject, for instance to hang children on it.
 */
#include "scenes/UiParts.h"

#include <algorithm>

#include "engine/ui/UiRect.h"
#include "engine/world/World.h"

namespace scenes {

using engine::Vec2;

// `y` is passed on unchanged and the canvas axis points up, so a row below the parent's top needs
// a negative value.
UiParts::LevelRow UiParts::MakeLevelRow(engine::SceneObject& parent, float y) {
    LevelRow row;
    row.current = &Label(parent, "Clevel", kTop, Vec2{-340, y}, Vec2{120, 120}, "0", 56.0f);
    row.next = &Label(parent, "Nlevel", kTop, Vec2{340, y}, Vec2{120, 120}, "1", 56.0f);
    row.progress = &MakeSlider(parent, "Progress", kTop, Vec2{0, y}, Vec2{520, 36});
    // The dots hang from the bar and are measured from the middle of its left edge. The bar's 520
    // units make five sections of 104, and 52 is half of one, so the positions 52, 156, 260, 364
    // and 468 are the sections' midpoints. A change to the bar's width or to the number of stages
    // has to change these figures too.
    for (int i = 0; i < 5; ++i) {
        engine::Image& dot =
            Panel(row.progress->GetObject(), "Stage" + std::to_string(i + 1), Vec2{0.0f, 0.5f},
                  Vec2{52.0f + 104.0f * static_cast<float>(i), 0.0f}, Vec2{56, 56}, "#F4D03F");
        dot.GetObject().SetActive(false);
        row.stages.emplace_back(&dot.GetObject());
    }
    return row;
}

// A string that does not parse gives the default colour instead of an error, so a mistyped colour
// shows only on screen.
engine::Color UiParts::Hex(const char* hex) {
    return engine::Color::FromHex(hex).value_or(engine::Color{});
}

engine::SceneObject& UiParts::Group(engine::SceneObject& parent, const std::string& name,
                                    Vec2 anchor, Vec2 position, Vec2 size) {
    engine::SceneObject& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    o.AddBehaviour<engine::UiRect>().Place(anchor, position, size);
    return o;
}

// Stretches over the parent instead of being placed, so it needs no anchor or size.
engine::SceneObject& UiParts::Cover(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    o.AddBehaviour<engine::UiRect>().Stretch();
    return o;
}

engine::Image& UiParts::Panel(engine::SceneObject& parent, const std::string& name, Vec2 anchor,
                              Vec2 position, Vec2 size, const char* hex) {
    auto& image = Group(parent, name, anchor, position, size).AddBehaviour<engine::Image>();
    image.color = Hex(hex);
    return image;
}

engine::TextElement& UiParts::Label(engine::SceneObject& parent, const std::string& name,
                                    Vec2 anchor, Vec2 position, Vec2 size, const std::string& text,
                                    float fontSize) {
    auto& label = Group(parent, name, anchor, position, size).AddBehaviour<engine::TextElement>();
    label.text = text;
    label.fontSize = fontSize;
    return label;
}

// The button sits on the same object as its face image, and the caption is a child of it. The
// caption is narrower than the face by 48 units or a fifth of the width, whichever is less: a face
// 400 wide gives 352, one 100 wide gives 80, and the two rules meet at 240.
engine::Button& UiParts::MakeButton(engine::SceneObject& parent, const std::string& name,
                                    Vec2 anchor, Vec2 position, Vec2 size, const std::string& text,
                                    const char* hex) {
    engine::Image& face = Panel(parent, name, anchor, position, size, hex);
    auto& button = face.AddBehaviour<engine::Button>();
    // The caption keeps clear of the face's rounded ends.
    engine::SceneObject& caption = Group(face.GetObject(), "Text", Vec2{0.5f}, Vec2{0.0f},
                                         size - Vec2{std::min(48.0f, size.x * 0.2f), 0.0f});
    auto& label = caption.AddBehaviour<engine::TextElement>();
    label.text = text;
    label.fontSize = 44.0f;
    return button;
}

engine::Toggle& UiParts::MakeToggle(engine::SceneObject& parent, const std::string& name,
                                    Vec2 anchor, Vec2 position, const std::string& text) {
    engine::Image& box = Panel(parent, name, anchor, position, Vec2{560, 110}, "#1B4F72");
    auto& toggle = box.AddBehaviour<engine::Toggle>();
    // Set without notifying, so that building a screen does not run a change handler.
    toggle.SetIsOnWithoutNotify(true);
    // The label keeps to the row's left, clear of the switch the front end draws on its right.
    Label(box.GetObject(), "Label", Vec2{0.5f}, Vec2{-95, 0}, Vec2{330, 100}, text, 44.0f)
        .alignment = engine::TextElement::Alignment::Left;
    return toggle;
}

// The slider shares its object with the track image, which is why MakeLevelRow can hang the stage
// dots straight from it.
engine::Slider& UiParts::MakeSlider(engine::SceneObject& parent, const std::string& name,
                                    Vec2 anchor, Vec2 position, Vec2 size) {
    engine::Image& track = Panel(parent, name, anchor, position, size, "#34495E");
    auto& slider = track.AddBehaviour<engine::Slider>();
    slider.interactable = false;  // it shows progress; the player does not drag it
    return slider;
}

}  // namespace scenes
