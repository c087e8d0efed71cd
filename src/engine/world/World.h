#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/EventList.h"
#include "engine/base/Handle.h"
#include "engine/base/RandomSource.h"
#include "engine/base/StepProfile.h"
#include "engine/objects/Routine.h"
#include "engine/objects/SceneObject.h"
#include "engine/objects/Template.h"
#include "engine/objects/detail/WorldLink.h"
#include "engine/world/InputState.h"

namespace engine {

class Body;
class Broadphase;
class ContactTracker;
class Gizmos;
class MovingBodies;
class PrefsBackend;
class RoutineScheduler;

// One running game: the scene, its clock, the routines and the contacts. There is one current
// world; the engine's free functions and static accessors act on it. The routines and the
// contacts are kept by a RoutineScheduler and a ContactTracker of its own.
class World final : public WorldLink {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // --- objects
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(SceneObject& object);
    // Builds the template under `parent` at world `position`; its creation hooks run once the
    // whole tree is built, object by object in build order.
    SceneObject& Copy(const Template& tmpl, Transform* parent, const Vec3& position);

    // Defers creation hooks while a scene or template is being built.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // In creation order. A class listed by kind is found from its own list.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        if constexpr (Behaviour::kListedByKind<T>) {
            if (T::kListKind >= byKind_.size()) return out;
            for (const Listed& entry : byKind_[T::kListKind])
                if (Finds(entry, includeInactive)) out.push_back(static_cast<T*>(entry.behaviour));
        } else {
            for (const Listed& entry : behaviours_) {
                if (!Finds(entry, includeInactive)) continue;
                if (auto* t = dynamic_cast<T*>(entry.behaviour)) out.push_back(t);
            }
        }
        return out;
    }
    size_t ObjectCount() const;
    // Every live object, in the order the world keeps them (creation order).
    template <class F>
    void ForEachObject(F&& visit) const {
        for (const Owned& o : objects_)
            if (o.handle.Alive()) visit(static_cast<const SceneObject&>(*o.object));
    }

    // --- the frame
    // Runs one frame of `frameSeconds` of real time (clamped to 0.1 before scaling).
    void Step(double frameSeconds);
    void SetFrameLength(double seconds) { frameLength_ = seconds; }
    double FrameLength() const { return frameLength_; }
    void StepFrame() { Step(frameLength_); }

    // --- time
    double Seconds() const { return time_; }
    double SecondsSinceSceneLoad() const { return time_ - sceneLoadTime_; }
    // Real time: the sum of the frame lengths given to Step, unscaled and unclamped.
    double RealSeconds() const { return realTime_; }
    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = std::max(0.0f, s); }
    uint64_t FrameCount() const { return frameCount_; }
    uint64_t FixedStepCount() const { return fixedStepCount_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // --- scenes
    void RegisterScene(int index, std::function<void(World&)> build);
    // Takes effect at the start of the next frame.
    void LoadScene(int index);
    void LoadSceneNow(int index);
    int ActiveScene() const { return activeScene_; }

    // --- services and input
    RandomSource& GetRandom() { return random_; }
    InputState& Input() { return input_; }
    PrefsBackend& Prefs();
    void SetPrefs(std::unique_ptr<PrefsBackend> prefs);
    // Outside services' notifications, delivered in arrival order between frames.
    void PostNotification(std::function<void()> fn) { notifications_.push_back(std::move(fn)); }
    // UI events from the front end, delivered in the frame phase before OnFrame.
    void PostUiEvent(std::function<void()> fn) { uiEvents_.push_back(std::move(fn)); }
    void DrawGizmos(Gizmos& gizmos);
    Vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 s) { screenSize_ = s; }

    // --- routines and delayed calls (used through Behaviour)
    void StartRoutine(Behaviour& owner, Routine routine) override;
    void StopRoutines(Behaviour& owner) override;
    size_t RoutineCount() const;
    void Invoke(Behaviour& owner, std::string name, float delay, std::function<void()> fn) override;
    void CancelInvoke(const Behaviour& owner, const std::string& name) override;
    bool IsInvoking(const Behaviour& owner, const std::string& name) const override;

    // --- contacts
    void SetBroadphase(std::unique_ptr<Broadphase> b);
    // Contacts between objects tagged `a` and `b` are not delivered while they are so tagged;
    // a pair that stops being ignored mid-overlap is heard as entering. For listeners that do
    // nothing with such contacts: the step then does not find them either.
    void IgnoreContacts(Tag a, Tag b);
    // The same for one listener (Behaviour::IgnoreContactsWith).
    void IgnoreContactsFor(Behaviour& listener, Tag tag) override;
    // Off: every overlapping pair is found and delivered (to check that rules change nothing).
    void SetContactFiltering(bool on);

    // --- measuring
    // Books each frame's time by phase into `profile` (none: no clock is read).
    void SetProfile(StepProfile* profile) { profile_ = profile; }
    uint64_t ObjectsCreated() const { return objectSequence_; }
    uint64_t RoutinesStarted() const;

  private:
    // What scene objects, bodies and the routines' awaiters tell the world (WorldLink).
    void OnBehaviourAdded(Behaviour& b) override;
    void NotifyActiveChanged(SceneObject& object, bool nowActive) override;
    void OnTagChanged(const SceneObject& object) override;
    void OnBodyMoving(Body& body) override;
    void BeginWait(WaitState& wait, WaitKind kind, double seconds,
                   std::function<bool()> cond) override;

    struct DelayedCall {
        Behaviour* owner;
        Handle ownerHandle;
        std::string name;
        double due;
        uint64_t frame;
        std::function<void()> fn;
        bool done = false;
    };

    // The objects and behaviours with their handles beside them, so that telling the
    // destroyed ones reads no object: a big scene's lists are long. Each knows its place in
    // its list; a released one leaves an empty entry there until the list closes up.
    struct Owned {
        std::unique_ptr<SceneObject> object;
        Handle handle;
    };
    struct Listed {
        Behaviour* behaviour;
        Handle handle;
    };

    // Calls `hook` on each behaviour of `list` that runs, in order; behaviours added on the way
    // are visited too (and do not run yet). The behaviours and their objects are prefetched a
    // few steps ahead: they live apart in memory, and a big scene's walk would otherwise wait
    // on a cache miss for each of them.
    template <class Hook>
    void RunHooks(const std::vector<Listed>& list, Hook hook) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (i + 16 < list.size()) {
                // A behaviour's first cache line is the engine's; its own hot fields follow.
                const auto* ahead = reinterpret_cast<const char*>(list[i + 16].behaviour);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            if (i + 8 < list.size()) __builtin_prefetch(&list[i + 8].behaviour->GetObject());
            Behaviour* b = list[i].behaviour;
            if (b->HooksRun()) hook(*b);
        }
    }
    static bool Finds(const Listed& entry, bool includeInactive) {
        return entry.handle.Alive() &&
               (includeInactive || entry.behaviour->GetObject().ActiveInHierarchy());
    }
    void RunFirstFrames();
    void FixedStep();
    void ResumeRoutines(WaitKind phase);
    void RunDelayedCalls();
    void ReleaseDestroyed();
    void MarkDestroyed(SceneObject& object);
    void CreateNow(Behaviour& b);
    void DoPendingLoad();

    std::vector<Owned> objects_;
    // Destroyed objects taken off every list, freed in creation order of their release, a
    // few a frame; from `releasedFreed_` on still to free.
    std::vector<std::unique_ptr<SceneObject>> released_;
    size_t releasedFreed_ = 0;
    static constexpr size_t kFreedPerFrame = 16;
    void FreeReleased(size_t count);
    std::vector<Listed> behaviours_;  // creation order
    // Per hook, the behaviours whose class has it, in creation order. Their handles beside
    // them tell the destroyed ones without reading a behaviour.
    std::vector<Listed> fixedStepHooks_, frameHooks_, lateFrameHooks_, gizmosHooks_;
    // Per list kind (Behaviour::kListKind), its behaviours in creation order; 0 is unused.
    std::vector<std::vector<Listed>> byKind_;
    std::vector<Listed> pendingFirstFrame_;
    std::vector<Listed> firstFrameDue_;  // scratch of RunFirstFrames, kept for its capacity
    std::vector<Behaviour*> pendingCreate_;
    std::unique_ptr<MovingBodies> bodies_;
    uint64_t bodySerial_ = 0;
    // Destroyed since the last release, and the lists' entries released since they last
    // closed up (none: an empty entry).
    std::vector<SceneObject*> dying_;
    size_t objectHoles_ = 0, behaviourHoles_ = 0;
    int buildDepth_ = 0;
    uint64_t objectSequence_ = 0;  // objects created so far; the last one's sequence

    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<DelayedCall> delayed_;
    std::unique_ptr<ContactTracker> contacts_;

    double time_ = 0.0;
    double realTime_ = 0.0;
    double sceneLoadTime_ = 0.0;
    double accumulator_ = 0.0;
    float deltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    bool inFixedStep_ = false;
    uint64_t frameCount_ = 0;
    uint64_t fixedStepCount_ = 0;
    int targetFrameRate_ = -1;
    double frameLength_ = 1.0 / 60.0;

    std::map<int, std::function<void(World&)>> scenes_;
    int pendingScene_ = -1;
    int activeScene_ = -1;

    RandomSource random_;
    InputState input_;
    std::unique_ptr<PrefsBackend> prefs_;
    std::vector<std::function<void()>> notifications_;
    std::vector<std::function<void()>> uiEvents_;
    Vec2 screenSize_{1080.0f, 1920.0f};

    StepProfile* profile_ = nullptr;
    void Lap(StepProfile::Phase phase) {
        if (profile_) profile_->Lap(phase);
    }

    World* previous_ = nullptr;
};

// --- the engine's free functions, acting on the current world
inline SceneObject& GetObjectOf(SceneObject& o) {
    return o;
}
inline SceneObject& GetObjectOf(Transform& t) {
    return t.GetObject();
}
inline SceneObject& GetObjectOf(Behaviour& b) {
    return b.GetObject();
}
inline void Destroy(SceneObject& object) {
    World::Current().Destroy(object);
}
template <class T>
void Destroy(const Ref<T>& ref) {
    if (ref) World::Current().Destroy(GetObjectOf(*ref));
}
template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
    return World::Current().FindAll<T>(includeInactive);
}

}  // namespace engine
