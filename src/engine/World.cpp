/*
 * Owns the scene objects and drives them frame by frame. Step loads a requested scene, runs queued
 * notifications, advances the clock, runs the fixed steps that the elapsed time holds, and then
 * the frame hooks, delayed calls and routines. Behaviours belong to their objects and are listed
 * here by raw pointer, so destruction has two stages: Destroy marks and detaches at once, while
 * ReleaseDestroyed frees the memory at the end of a step or during a scene load. Hooks may add
 * behaviours, routines and calls while lists are being worked through, hence the lists swapped out
 * or walked by index.
 */
#include "engine/World.h"

#include <algorithm>
#include <cmath>

#include "engine/Gizmos.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace engine {

namespace {
World*& CurrentWorld() {
    static World* world = nullptr;
    return world;
}
// Built at first use, so a template registered from a static initialiser finds a live map.
// Pointers returned by Find stay valid when other templates are added.
std::map<std::string, Template>& TemplateRegistry() {
    static std::map<std::string, Template> registry;
    return registry;
}
}  // namespace

World::World()
    : broadphase_(std::make_unique<GridBroadphase>()),
      prefs_(std::make_unique<MemoryPrefs>()),
      previous_(CurrentWorld()) {
    // The newest world is the current one. The one before it returns when this one ends, so nested
    // worlds have to end in reverse order of creation.
    CurrentWorld() = this;
}

World::~World() {
    // Routine frames may hold behaviours' locals: end them before the objects go.
    for (auto& e : routines_)
        if (e->handle) e->handle.destroy();
    routines_.clear();
    delayed_.clear();
    behaviours_.clear();
    colliders_.clear();
    bodies_.clear();
    for (auto& o : objects_) Handle::Retire(o->GetHandle());
    objects_.clear();
    CurrentWorld() = previous_;
}

World& World::Current() {
    if (!CurrentWorld()) Fatal("no engine world is running");
    return *CurrentWorld();
}

bool World::HasCurrent() {
    return CurrentWorld() != nullptr;
}

// ---------------------------------------------------------------- objects

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    ++objectsCreated_;
    // Each object has its own allocation, so the returned reference stays valid when the vector
    // grows.
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    o.sequence_ = ++objectSequence_;
    // With keepWorld false, the new object's local values simply count as relative to the parent.
    if (parent) o.GetTransform().SetParent(parent, false);
    return o;
}

// Destroyed objects stay in the list until ReleaseDestroyed, so they are left out of the count
// here.
size_t World::ObjectCount() const {
    return static_cast<size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->Destroyed(); }));
}

void World::OnBehaviourAdded(Behaviour& b) {
    behaviours_.push_back(&b);
    if (auto* c = dynamic_cast<Collider*>(&b)) {
        // FindContacts uses this rising number to put the two sides of a pair in a fixed order.
        c->sequence_ = ++colliderSequence_;
        colliders_.push_back(c);
    }
    if (auto* body = dynamic_cast<Body*>(&b)) bodies_.push_back(body);
    // During a build the creation hooks wait for EndBuild, so that OnCreate finds the whole tree
    // in place and not just the part built so far.
    if (buildDepth_ > 0) {
        pendingCreate_.push_back(&b);
    } else {
        CreateNow(b);
    }
}

void World::CreateNow(Behaviour& b) {
    if (!b.Alive() || b.created_) return;
    // Set before the hook, so that a repeated call for the same behaviour does nothing.
    b.created_ = true;
    pendingFirstFrame_.push_back(&b);
    b.OnCreate();
    // OnCreate runs on inactive objects too, and may itself destroy, disable or deactivate, so the
    // state is tested only after it.
    if (b.Alive() && b.enabled && b.GetObject().ActiveInHierarchy()) b.OnActivate();
}

void World::EndBuild() {
    // Only the outermost build runs the hooks: a Copy made inside a build function raises the
    // depth to 2, and its behaviours join the outer list.
    if (--buildDepth_ > 0) return;
    // This build's list is taken out: a copy made by one of its hooks is a build of its own,
    // whose hooks run inside that copy while the rest of this list waits.
    std::vector<Behaviour*> due;
    due.swap(pendingCreate_);
    // Object by object in build order, whatever order the behaviours were added in.
    std::stable_sort(due.begin(), due.end(), [](const Behaviour* a, const Behaviour* b) {
        // Behaviours added to objects 5, 6, 5 in that order get their hooks as 5, 5, 6; the stable
        // sort keeps the order of adding within one object.
        return a->object_->sequence_ < b->object_->sequence_;
    });
    for (Behaviour* b : due)
        if (!b->GetObject().Destroyed()) CreateNow(*b);
    due.clear();
    if (pendingCreate_.empty()) pendingCreate_.swap(due);  // keeps the buffer
}

SceneObject& World::Copy(const Template& tmpl, Transform* parent, const Vec3& position) {
    BeginBuild();
    SceneObject& root = CreateObject(tmpl.name, parent);
    // The position is in world space and is set before the build function runs, so that function
    // can read it.
    root.GetTransform().SetPosition(position);
    if (tmpl.build) tmpl.build(root);
    EndBuild();
    return root;
}

void World::MarkDestroyed(SceneObject& object) {
    if (object.destroyed_) return;
    // The flag goes up first, so that a second Destroy of this object from code run by the calls
    // below returns at once.
    object.destroyed_ = true;
    object.RefreshActive();
    anyDestroyed_ = true;
    for (auto& b : object.behaviours_) StopRoutines(*b);
    Handle::Retire(object.GetHandle());
    // Children stay linked to their destroyed parent; only the top of the tree is detached, in
    // Destroy, so this loop's list does not shrink under it.
    for (Transform* child : object.GetTransform().Children()) MarkDestroyed(child->GetObject());
}

void World::Destroy(SceneObject& object) {
    if (object.destroyed_) return;
    MarkDestroyed(object);
    if (Transform* parent = object.GetTransform().Parent()) {
        parent->DetachChild(&object.GetTransform());
        object.GetTransform().parent_ = nullptr;
    }
}

void World::ReleaseDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    auto dead = [](const Behaviour* b) { return b->GetObject().Destroyed(); };
    // The pointer lists are swept before objects_, because the test reads the object that a
    // behaviour belongs to.
    std::erase_if(behaviours_, dead);
    std::erase_if(pendingFirstFrame_, dead);
    std::erase_if(colliders_, dead);
    std::erase_if(bodies_, dead);
    std::erase_if(delayed_, [](const DelayedCall& d) { return !d.ownerHandle.Alive(); });
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->Destroyed(); });
}

void World::NotifyActiveChanged(SceneObject& object, bool nowActive) {
    // The size is read again each round, because a hook may add a behaviour and move the vector's
    // storage.
    for (size_t i = 0; i < object.behaviours_.size(); ++i) {
        Behaviour& b = *object.behaviours_[i];
        // A behaviour still waiting for its creation hook is skipped; CreateNow activates it later
        // if it is due.
        if (!b.created_ || !b.Alive()) continue;
        if (nowActive) {
            if (b.enabled) b.OnActivate();
        } else {
            // Deactivation ends the routines of disabled behaviours too, and activating again does
            // not bring them back.
            StopRoutines(b);
            if (b.enabled) b.OnDeactivate();
        }
    }
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int index, std::function<void(World&)> build) {
    scenes_[index] = std::move(build);
}

void World::LoadScene(int index) {
    // Only notes the request: Step loads at its start, so the hooks now running keep their
    // objects. Of several requests before that, the last one counts.
    pendingScene_ = index;
}

void World::LoadSceneNow(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        Log::Error("no scene with index " + std::to_string(index));
        return;
    }
    for (auto& o : objects_) {
        SceneObject& obj = *o;
        // Only roots are tested, since Destroy takes the whole subtree; a kept root therefore
        // keeps everything below it.
        if (!obj.Destroyed() && !obj.GetTransform().Parent() && !obj.KeptAcrossLoads())
            Destroy(obj);
    }
    ReleaseDestroyed();
    // Set before the build, so that creation hooks of the new scene already see its index and load
    // time.
    activeScene_ = index;
    sceneLoadTime_ = time_;
    BeginBuild();
    it->second(*this);
    EndBuild();
}

void World::DoPendingLoad() {
    if (pendingScene_ < 0) return;
    // Taken out before the load, so that a LoadScene made by a hook of the new scene stays pending
    // for the next Step.
    const int index = std::exchange(pendingScene_, -1);
    LoadSceneNow(index);
}

// ---------------------------------------------------------------- services

PrefsBackend& World::Prefs() {
    return *prefs_;
}
void World::SetPrefs(std::unique_ptr<PrefsBackend> prefs) {
    // This destroys the old backend, so a reference obtained from Prefs() earlier must not be used
    // afterwards.
    prefs_ = std::move(prefs);
}

void World::DrawGizmos(Gizmos& gizmos) {
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Runs(behaviours_[i])) behaviours_[i]->OnDrawGizmos(gizmos);
}

// ---------------------------------------------------------------- the frame

bool World::Runs(const Behaviour* b) {
    // The started_ test keeps frame, fixed-step, contact and gizmo hooks from reaching a behaviour
    // before its OnFirstFrame.
    return b->started_ && b->enabled && !b->GetObject().Destroyed() &&
           b->GetObject().ActiveInHierarchy();
}

void World::RunFirstFrames() {
    if (pendingFirstFrame_.empty()) return;
    // Behaviours created by these hooks wait for the next phase.
    std::vector<Behaviour*> due;
    due.swap(pendingFirstFrame_);
    for (Behaviour* b : due) {
        if (b->GetObject().Destroyed()) continue;
        if (b->enabled && b->GetObject().ActiveInHierarchy()) {
            b->started_ = true;
            b->OnFirstFrame();
        } else {
            pendingFirstFrame_.push_back(b);  // starts once it is active
        }
    }
}

void World::Step(double frameSeconds) {
    if (profile_) profile_->Start();
    DoPendingLoad();

    std::vector<std::function<void()>> notes;
    // Swapped out, so that a notification posted by one of these waits for the next step.
    notes.swap(notifications_);
    for (auto& n : notes) n();

    // Waits and delayed calls begun above, by a scene load or a notification, carry the previous
    // frame's number and may therefore come due within this same step.
    ++frameCount_;
    if (frameSeconds > 0.0) realTime_ += frameSeconds;
    // A stall counts as at most 0.1 seconds: at scale 1 a frame of 0.25 adds 0.25 to realTime_ but
    // 0.1 to time_, about five fixed steps of 0.02. At scale 0 the frame hooks still run, with a
    // delta of 0.
    deltaTime_ = static_cast<float>(std::min(std::max(frameSeconds, 0.0), 0.1) * timeScale_);
    time_ += deltaTime_;
    accumulator_ += deltaTime_;

    Lap(StepProfile::FramePhase);
    // A tiny tolerance so that frames of exactly one fixed step give exactly one step.
    constexpr double tolerance = 1e-7;
    // The scale is tested before every step: a step may set it to 0 (a won stage).
    while (timeScale_ > 0.0f && accumulator_ + tolerance >= fixedDeltaTime_) {
        accumulator_ -= fixedDeltaTime_;
        FixedStep();
    }
    // A step granted by the tolerance can leave a tiny negative rest: 0.01999995 against a step of
    // 0.02 leaves -0.00000005.
    if (accumulator_ < 0.0) accumulator_ = 0.0;

    // Needed again here, because a short or paused frame may have had no fixed step to start new
    // behaviours in.
    RunFirstFrames();
    Lap(StepProfile::FirstFrames);
    std::vector<std::function<void()>> ui;
    ui.swap(uiEvents_);
    for (auto& e : ui) e();
    // A behaviour added by one of these hooks is reached by the loop but skipped by Runs, as it
    // has not started yet.
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Runs(behaviours_[i])) behaviours_[i]->OnFrame();
    RunDelayedCalls();
    Lap(StepProfile::FramePhase);
    // This phase also serves the NextFrame and Until waits, which go by the frame count and so
    // continue while the time scale is 0.
    ResumeRoutines(WaitKind::Seconds);
    Lap(StepProfile::Routines);

    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Runs(behaviours_[i])) behaviours_[i]->OnLateFrame();
    Lap(StepProfile::FramePhase);

    ResumeRoutines(WaitKind::EndOfFrame);
    Lap(StepProfile::Routines);
    // Cleared after the last hook, so that the fixed steps, frame hooks and routines of this frame
    // could all see the press.
    input_.pointerDown = false;
    input_.pointerUp = false;
    ReleaseDestroyed();
    Lap(StepProfile::FramePhase);
}

void World::FixedStep() {
    inFixedStep_ = true;
    ++fixedStepCount_;
    RunFirstFrames();
    Lap(StepProfile::FirstFrames);
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Runs(behaviours_[i])) behaviours_[i]->OnFixedStep();
    Lap(StepProfile::FixedHooks);
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Body* b = bodies_[i];
        if (!b->enabled || b->GetObject().Destroyed() || !b->GetObject().ActiveInHierarchy())
            continue;
        // A body at rest stays exactly where it is: going through the parent's matrix and
        // back would move it by rounding every step.
        const Vec3 velocity = b->Velocity();
        if (velocity == Vec3{0.0f}) continue;
        Transform& t = b->GetTransform();
        // The velocity is in world space and per second: 3 along x with a step of 0.02 moves the
        // body by 0.06.
        t.SetPosition(t.Position() + velocity * fixedDeltaTime_);
    }
    // Comes after the moves, so that contacts match this step's final positions.
    FindContacts();
    ResumeRoutines(WaitKind::FixedStep);
    Lap(StepProfile::Routines);
    inFixedStep_ = false;
}

void World::FindContacts() {
    boxes_.clear();
    boxColliders_.clear();
    for (Collider* c : colliders_) {
        if (!c->enabled || c->GetObject().Destroyed() || !c->created_ ||
            !c->GetObject().ActiveInHierarchy())
            continue;
        boxes_.push_back(c->GetBounds());
        // Shares its index with boxes_, which is how a pair from the broadphase leads back to its
        // colliders.
        boxColliders_.push_back(c);
    }
    Lap(StepProfile::Bodies);
    pairs_.clear();
    broadphase_->FindPairs(boxes_, pairs_);
    Lap(StepProfile::Broadphase);

    // The last step's contacts are kept to tell new overlaps from continuing ones; the swap reuses
    // both buffers.
    previousContacts_.swap(contacts_);
    contacts_.clear();
    for (auto [i, j] : pairs_) {
        Collider* a = boxColliders_[i];
        Collider* b = boxColliders_[j];
        if (&a->GetObject() == &b->GetObject()) continue;
        // The lower sequence goes first, so colliders 9 and 4 are recorded as (4, 9) whichever way
        // round the broadphase reports them.
        if (a->sequence_ > b->sequence_) std::swap(a, b);
        contacts_.push_back({a->sequence_, b->sequence_, a, b, a->GetHandle(), b->GetHandle()});
    }
    std::sort(contacts_.begin(), contacts_.end());

    // Hooks may destroy or deactivate objects: test both sides before every call.
    auto deliver = [](Collider& self, Handle selfHandle, Collider& other, Handle otherHandle,
                      uint64_t& heard, bool newPair) {
        SceneObject& obj = self.GetObject();
        for (size_t k = 0; k < obj.behaviours_.size(); ++k) {
            if (!selfHandle.Alive() || !otherHandle.Alive()) return;
            Behaviour* b = obj.behaviours_[k].get();
            if (!Runs(b)) continue;
            // Past the mask's width, behaviours hear Enter on the overlap's first step only.
            const uint64_t bit = k < 64 ? uint64_t{1} << k : 0;
            // Bit k stands for the behaviour at index k, so index 2 uses the value 4. A behaviour
            // that was not running when the overlap began still hears Enter first, on the first
            // step in which it runs.
            if (bit ? !(heard & bit) : newPair) {
                heard |= bit;
                b->OnContactEnter(other);
            } else {
                b->OnContactStay(other);
            }
        }
    };
    for (Contact& c : contacts_) {
        auto previous = std::lower_bound(previousContacts_.begin(), previousContacts_.end(), c);
        // lower_bound gives the first old contact not less than c; when c is less than that one,
        // the pair did not overlap last step.
        const bool newPair = previous == previousContacts_.end() || c < *previous;
        if (!newPair) {
            // The bits live only as long as the overlap: after one step apart they are gone, and
            // the next touch begins with Enter again.
            c.heardA = previous->heardA;
            c.heardB = previous->heardB;
        }
        if (!c.ha.Alive() || !c.hb.Alive()) continue;
        deliver(*c.a, c.ha, *c.b, c.hb, c.heardA, newPair);
        deliver(*c.b, c.hb, *c.a, c.ha, c.heardB, newPair);
    }
    Lap(StepProfile::Contacts);
}

// ---------------------------------------------------------------- routines

void World::BeginWait(WaitState& wait, WaitKind kind, double seconds,
                      std::function<bool()> condition) {
    wait.kind = kind;
    wait.condition = std::move(condition);
    // The mark is the pass or frame count at the start of the wait, and ResumeRoutines asks for a
    // higher one, so a wait cannot end in the pass that began it. A wait of 1.5 seconds begun at
    // time 10 is due from 11.5.
    switch (kind) {
        case WaitKind::Seconds:
            wait.until = time_ + seconds;
            wait.mark = frameCount_;
            break;
        case WaitKind::FixedStep:
            wait.mark = fixedPasses_;
            break;
        case WaitKind::EndOfFrame:
            wait.mark = endOfFramePasses_;
            break;
        default:
            wait.mark = frameCount_;
            break;
    }
}

void detail::BeginWait(WaitState& wait, WaitKind kind, double seconds,
                       std::function<bool()> condition) {
    World::Current().BeginWait(wait, kind, seconds, std::move(condition));
}

void World::StartRoutine(Behaviour& owner, Routine routine) {
    // Release hands over the coroutine frame, so from here it has to be destroyed by this world,
    // even when the routine is refused.
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!owner.Alive() || !owner.GetObject().ActiveInHierarchy()) {
        h.destroy();
        Log::Write("StartRoutine: " + owner.GetObject().Name() +
                   " is not active; routine not started");
        return;
    }
    ++routinesStarted_;
    // Each entry has its own allocation, so the reference used by Resume survives when the
    // routine's body starts others and the vector grows.
    routines_.push_back(std::make_unique<RoutineEntry>(RoutineEntry{h, &owner, owner.GetHandle()}));
    Resume(*routines_.back());
}

void World::Resume(RoutineEntry& e) {
    // While this is set, StopRoutines called from the body only marks the entry; a coroutine frame
    // must not be destroyed while it executes.
    e.running = true;
    // A suspension that begins no new wait leaves None here, and no phase resumes that.
    e.handle.promise().wait.kind = WaitKind::None;
    e.handle.resume();
    e.running = false;
    FinishIfDone(e);
}

void World::FinishIfDone(RoutineEntry& e) {
    if (!e.handle || e.running) return;
    if (e.stopped || e.handle.done()) {
        e.handle.destroy();
        e.handle = {};
    }
}

void World::StopRoutines(const Behaviour& owner) {
    // Entries are emptied but not removed, because ResumeRoutines may be walking the list; its
    // final sweep takes them out.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.owner != &owner || !e.handle) continue;
        e.stopped = true;
        FinishIfDone(e);
    }
}

size_t World::RoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](auto& e) { return e->handle && !e->stopped; }));
}

void World::ResumeRoutines(WaitKind phase) {
    if (phase == WaitKind::FixedStep) ++fixedPasses_;
    if (phase == WaitKind::EndOfFrame) ++endOfFramePasses_;
    // Routines started during this pass lie beyond the count and wait for a later one.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *routines_[i];
        if (!e.handle || e.running || e.stopped) continue;
        if (!e.ownerHandle.Alive()) {
            e.stopped = true;
            FinishIfDone(e);
            continue;
        }
        WaitState& w = e.handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::FixedStep:
                // The pass count rose before the loop: a wait begun in OnFixedStep with mark 7
                // ends in pass 8 of the same step, while one begun during pass 8 ends in pass 9.
                ready = phase == WaitKind::FixedStep && w.mark < fixedPasses_;
                break;
            case WaitKind::EndOfFrame:
                ready = phase == WaitKind::EndOfFrame && w.mark < endOfFramePasses_;
                break;
            case WaitKind::Seconds:
                // The frame test makes even a wait of 0 seconds last until the next frame.
                ready = phase == WaitKind::Seconds && w.mark < frameCount_ && time_ >= w.until;
                break;
            case WaitKind::NextFrame:
                ready = phase == WaitKind::Seconds && w.mark < frameCount_;
                break;
            case WaitKind::Until:
                // Marked running, so that a condition ending its own routine leaves the frame
                // (and the condition in it) alive until the condition has returned.
                if (phase == WaitKind::Seconds && w.mark < frameCount_) {
                    e.running = true;
                    ready = w.condition();
                    e.running = false;
                }
                break;
            case WaitKind::None:
                break;
        }
        // The condition may have stopped this very routine: it ends at its wait.
        if (e.stopped) {
            FinishIfDone(e);
        } else if (ready) {
            Resume(e);
        }
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return !e->handle; });
}

// ---------------------------------------------------------------- delayed calls

void World::Invoke(Behaviour& owner, std::string name, float delay, std::function<void()> fn) {
    delayed_.push_back(
        {&owner, owner.GetHandle(), std::move(name), time_ + delay, frameCount_, std::move(fn)});
}

void World::CancelInvoke(const Behaviour& owner, const std::string& name) {
    // Only marks the calls, since this may run inside RunDelayedCalls, which removes them after
    // its loop.
    for (auto& d : delayed_)
        if (d.owner == &owner && d.name == name) d.done = true;
}

bool World::IsInvoking(const Behaviour& owner, const std::string& name) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) {
        return !d.done && d.owner == &owner && d.name == name && d.ownerHandle.Alive();
    });
}

void World::RunDelayedCalls() {
    // Calls added during the loop lie beyond the count. Entries are reached by index because such
    // an addition can move the vector's storage.
    const size_t count = delayed_.size();
    for (size_t i = 0; i < count; ++i) {
        if (delayed_[i].done || !delayed_[i].ownerHandle.Alive()) {
            delayed_[i].done = true;
            continue;
        }
        // A call queued with no delay in frame 7 runs in frame 8 at the earliest.
        if (delayed_[i].frame >= frameCount_ || time_ < delayed_[i].due) continue;
        // Marked before the call, so that inside it IsInvoking no longer reports this entry and
        // the same name can be queued anew.
        delayed_[i].done = true;
        std::function<void()> fn = std::move(delayed_[i].fn);  // the call may add more
        fn();
    }
    std::erase_if(delayed_, [](const DelayedCall& d) { return d.done; });
}

// ---------------------------------------------------------------- free functions

SceneObject& Copy(const Template& tmpl, Transform* parent, const Vec3& position) {
    return World::Current().Copy(tmpl, parent, position);
}

void Templates::Register(Template tmpl) {
    std::string name = tmpl.name;
    // A second template with the same name replaces the first in place.
    TemplateRegistry()[name] = std::move(tmpl);
}

const Template* Templates::Find(const std::string& name) {
    auto it = TemplateRegistry().find(name);
    return it == TemplateRegistry().end() ? nullptr : &it->second;
}

}  // namespace engine
