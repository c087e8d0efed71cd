/*
 * Folds the world's state into one number by feeding every value through Bytes, which updates a
 * single running hash. Order matters: adding, dropping or moving a value in Of changes the result
 * for the same state.
 */
#include "frontend/StateHash.h"

#include <cstdio>

#include "engine/ui/TextElement.h"
#include "engine/world/Prefs.h"
#include "engine/world/World.h"

namespace frontend {

void StateHash::Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash_ ^= p[i];
        hash_ *= 0x100000001b3ull;  // FNV's 64-bit prime
    }
}

// The length keeps boundaries apart: "ab", "c" and "a", "bc" would otherwise feed the same bytes.
void StateHash::Text(const std::string& text) {
    Value<uint64_t>(text.size());
    Bytes(text.data(), text.size());
}

uint64_t StateHash::Of(engine::World& world) {
    StateHash h;
    h.Value(world.Seconds());
    h.Value(world.RealSeconds());
    h.Value(world.FrameCount());
    h.Value(world.FixedStepCount());
    h.Value(world.TimeScale());
    h.Value(world.ActiveScene());
    h.Value(world.ScreenSize().x);
    h.Value(world.ScreenSize().y);
    uint64_t objects = 0;
    world.ForEachObject([&](const engine::SceneObject& o) {
        ++objects;
        h.Text(o.Name());
        h.Text(o.Tag());
        h.Value<uint8_t>(o.ActiveSelf() ? 1 : 0);
        const engine::Transform& t = o.GetTransform();
        const engine::Vec3 p = t.LocalPosition(), s = t.LocalScale();
        const engine::Quat q = t.LocalRotation();
        // Floats are hashed by their bits, so 0.0 and -0.0 differ though they compare equal.
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) h.Value(f);
    });
    h.Value(objects);
    for (const engine::TextElement* text : world.FindAll<engine::TextElement>(true))
        h.Text(text->text);
    for (const auto& [key, value] : world.Prefs().Snapshot()) {
        h.Text(key);
        // The leading 0 or 1 marks the type, so a number and a string are fed differently.
        if (const int* i = std::get_if<int>(&value)) {
            h.Value<uint8_t>(0);
            h.Value(*i);
        } else {
            h.Value<uint8_t>(1);
            h.Text(std::get<std::string>(value));
        }
    }
    return h.Get();
}

}  // namespace frontend
