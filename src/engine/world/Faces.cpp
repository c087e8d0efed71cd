// The static faces of the current world: its clock, scenes, screen, input, random source and
// stored preferences.
#include "engine/world/Input.h"
#include "engine/world/Prefs.h"
#include "engine/world/Random.h"
#include "engine/world/Scenes.h"
#include "engine/world/Screen.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"

namespace engine {

// Forwards static calls to whichever world is current at that moment, so a caller needs no
// reference to a world and reaches the new one as soon as another takes over. World::Current()
// ends in Fatal when there is none, so these calls need a running world. Scenes::Loading is the
// exception: its list belongs to no world.
double Time::Seconds() {
    return World::Current().Seconds();
}
double Time::SecondsSinceSceneLoad() {
    return World::Current().SecondsSinceSceneLoad();
}
double Time::RealSeconds() {
    return World::Current().RealSeconds();
}
float Time::DeltaTime() {
    return World::Current().DeltaTime();
}
float Time::FixedDeltaTime() {
    return World::Current().FixedDeltaTime();
}
float Time::TimeScale() {
    return World::Current().TimeScale();
}
void Time::SetTimeScale(float s) {
    World::Current().SetTimeScale(s);
}
uint64_t Time::FrameCount() {
    return World::Current().FrameCount();
}
int Time::TargetFrameRate() {
    return World::Current().TargetFrameRate();
}
void Time::SetTargetFrameRate(int fps) {
    World::Current().SetTargetFrameRate(fps);
}

// Only the request is stored; of several calls before the next Step, the last index is the one
// loaded.
void Scenes::Load(int index) {
    World::Current().LoadScene(index);
}
int Scenes::Active() {
    return World::Current().ActiveScene();
}
// Built at the first call and shared by all worlds, so a handler left in it also runs for scene
// loads of later worlds.
EventList<>& Scenes::Loading() {
    static EventList<> loading;
    return loading;
}

float Screen::Width() {
    return World::Current().ScreenSize().x;
}
float Screen::Height() {
    return World::Current().ScreenSize().y;
}

Vec2 Input::PointerPosition() {
    return World::Current().Input().pointer;
}
// Stays true until the end of Step, where the world clears it; the held flag is not cleared there.
bool Input::PointerDown() {
    return World::Current().Input().pointerDown;
}
bool Input::PointerHeld() {
    return World::Current().Input().pointerHeld;
}
bool Input::PointerUp() {
    return World::Current().Input().pointerUp;
}
bool Input::KeyHeld(const std::string& key) {
    return World::Current().Input().keysHeld.count(key) > 0;
}

float Random::Value() {
    return Source().Value();
}
int Random::Range(int a, int b) {
    return Source().Range(a, b);
}
float Random::Range(float a, float b) {
    return Source().Range(a, b);
}
Vec2 Random::InsideUnitCircle() {
    return Source().InsideUnitCircle();
}
RandomSource& Random::Source() {
    return World::Current().GetRandom();
}

// The fallback serves only when the backend has no value to give, so a stored 0 comes back as 0.
int Prefs::GetInt(const std::string& key, int fallback) {
    return World::Current().Prefs().ReadInt(key).value_or(fallback);
}
void Prefs::SetInt(const std::string& key, int value) {
    World::Current().Prefs().WriteInt(key, value);
}
std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    return World::Current().Prefs().ReadString(key).value_or(fallback);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    World::Current().Prefs().WriteString(key, value);
}
bool Prefs::HasKey(const std::string& key) {
    return World::Current().Prefs().Has(key);
}
void Prefs::DeleteKey(const std::string& key) {
    World::Current().Prefs().DeleteKey(key);
}
void Prefs::DeleteAll() {
    World::Current().Prefs().DeleteAll();
}

}  // namespace engine
