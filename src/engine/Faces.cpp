// The static faces of the current world: its clock, scenes, screen and input.
#include "engine/Input.h"
#include "engine/Scenes.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

// Each getter asks for the current world at the time of the call and keeps no copy, so the answer
// follows a change of world.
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
// Only the world that is current at this moment receives the scale.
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

void Scenes::Load(int index) {
    World::Current().LoadScene(index);
}
int Scenes::Active() {
    return World::Current().ActiveScene();
}
// The list belongs to the process, not to a world: it is built on the first call, and every later
// call returns the same one, so listeners are not tied to the current world.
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
bool Input::PointerDown() {
    return World::Current().Input().pointerDown;
}
bool Input::PointerHeld() {
    return World::Current().Input().pointerHeld;
}
bool Input::PointerUp() {
    return World::Current().Input().pointerUp;
}
// Counting looks the name up without inserting it, so a key that is not in the held set simply
// reads as false.
bool Input::KeyHeld(const std::string& key) {
    return World::Current().Input().keysHeld.count(key) > 0;
}

}  // namespace engine
