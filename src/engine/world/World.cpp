/*
 * Runs a game frame by frame: Step loads a requested scene, delivers notifications, advances the
 * clock, runs as many fixed steps as the time allows, then the frame hooks, delayed calls and
 * routines, and finally releases what was destroyed. Destruction has stages: Destroy marks objects
 * and retires their handles at once, ReleaseDestroyed later takes them off the lists, and
 * FreeReleased frees the memory bit by bit. Creation hooks wait while a build is open and run when
 * the outermost one ends.
 */
#include "engine/world/World.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/step/Broadphase.h"
#include "engine/step/Collider.h"
#include "engine/step/detail/ContactTracker.h"
#include "engine/step/detail/MovingBodies.h"
#include "engine/step/detail/RoutineScheduler.h"
#include "engine/world/Prefs.h"
#include "engine/world/Scenes.h"

namespace engine {

namespace {
// Built at first use, so templates can be registered from static initialisers in whatever order
// those run. It is shared by all worlds.
std::map<std::string, Template>& TemplateRegistry() {
    static std::map<std::string, Template> registry;
    return registry;
}
}  // namespace

// The new world becomes current and remembers the one before it, which the destructor puts back.
// Nested worlds therefore have to be destroyed in the reverse order of their creation.
World::World()
    : bodies_(std::make_unique<MovingBodies>()),
      routines_(std::make_unique<RoutineScheduler>()),
      contacts_(std::make_unique<ContactTracker>()),
      prefs_(std::make_unique<MemoryPrefs>()),
      previous_(HasCurrent() ? &Current() : nullptr) {
    WorldLink::Current() = this;
}

World::~World() {
    // Routine frames may hold behaviours' locals: end them before the objects go.
    routines_->DestroyAll();
    delayed_.clear();
    // These lists hold plain pointers to behaviours, so they are emptied before the objects are
    // freed.
    behaviours_.clear();
    fixedStepHooks_.clear();
    frameHooks_.clear();
    lateFrameHooks_.clear();
    gizmosHooks_.clear();
    byKind_.clear();
    contacts_->Clear();
    bodies_->Clear();
    // All handles are retired before the first object is freed, so code run by a destructor finds
    // the other objects no longer alive.
    for (auto& o : objects_) Handle::Retire(o.handle);
    objects_.clear();
    released_.clear();
    WorldLink::Current() = previous_;
}

World& World::Current() {
    // The world is the link's one implementation.
    WorldLink* link = WorldLink::Current();
    if (!link) Fatal("no engine world is running");
    return static_cast<World&>(*link);
}

bool World::HasCurrent() {
    return WorldLink::Current() != nullptr;
}

// ---------------------------------------------------------------- objects

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<SceneObject>(*this, *this, std::move(name));
    SceneObject& o = *owned;
    // The place in the list lets ReleaseDestroyed reach the entry without a search; it is
    // rewritten when the list closes up.
    o.listIndex_ = static_cast<uint32_t>(objects_.size());
    objects_.push_back({std::move(owned), o.GetHandle()});
    // Room for releasing them all, taken now so that releasing never allocates.
    if (released_.capacity() < objects_.capacity()) {
        released_.reserve(objects_.capacity());
        dying_.reserve(objects_.capacity());
    }
    // Unlike the place in the list, the sequence is never changed or given out again, so EndBuild
    // can sort by it.
    o.sequence_ = ++objectSequence_;
    if (parent) o.GetTransform().SetParent(parent, false);
    return o;
}

// Counts by handle, which leaves out destroyed objects that still wait in the list for their
// release.
size_t World::ObjectCount() const {
    return static_cast<size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return o.handle.Alive(); }));
}

// Enters the behaviour in each list that its hooks, kind and type call for, then creates it at
// once or, during a build, leaves it to EndBuild. Entries are only appended, which is what keeps
// the lists in creation order.
void World::OnBehaviourAdded(Behaviour& b) {
    b.listIndex_ = static_cast<uint32_t>(behaviours_.size());
    const Listed listed{&b, b.GetHandle()};
    behaviours_.push_back(listed);
    const uint32_t hooks = b.hooks_;
    if (hooks & Behaviour::kFixedStepHook) fixedStepHooks_.push_back(listed);
    if (hooks & Behaviour::kFrameHook) frameHooks_.push_back(listed);
    if (hooks & Behaviour::kLateFrameHook) lateFrameHooks_.push_back(listed);
    if (hooks & Behaviour::kGizmosHook) gizmosHooks_.push_back(listed);
    if (b.listKind_ != 0) {
        // The kind is the index, so the outer list grows to fit it: kind 3 arriving at an empty
        // list makes four slots.
        if (b.listKind_ >= byKind_.size()) byKind_.resize(b.listKind_ + 1u);
        byKind_[b.listKind_].push_back(listed);
    }
    // The casts are made once, here; the flags they set later tell ReleaseDestroyed whether the
    // contacts and bodies need a visit.
    if (auto* c = dynamic_cast<Collider*>(&b)) {
        b.collider_ = true;
        contacts_->Add(*c);
    }
    if (auto* body = dynamic_cast<Body*>(&b)) {
        b.body_ = true;
        body->serial_ = ++bodySerial_;
    }
    if (buildDepth_ > 0) {
        pendingCreate_.push_back(&b);
    } else {
        CreateNow(b);
    }
}

// Creates a behaviour once at most: created_ is set before OnCreate, so a nested call for the same
// one returns at the top.
void World::CreateNow(Behaviour& b) {
    if (!b.Alive() || b.created_) return;
    b.created_ = true;
    // A behaviour without hooks has nothing to start.
    if (b.hooks_ != 0) pendingFirstFrame_.push_back({&b, b.GetHandle()});
    b.OnCreate();
    // OnCreate may have destroyed, disabled or deactivated its own object, so the state is read
    // afresh.
    if (b.Alive() && b.enabled && b.GetObject().ActiveInHierarchy()) b.OnActivate();
}

// Only the outermost build goes on: at depth 2 the count drops to 1 and the hooks stay queued, at
// depth 1 it drops to 0 and they run. Behaviours that those hooks add are then created at once.
void World::EndBuild() {
    if (--buildDepth_ > 0) return;
    // This build's list is taken out: a copy made by one of its hooks is a build of its own,
    // whose hooks run inside that copy while the rest of this list waits.
    std::vector<Behaviour*> due;
    due.swap(pendingCreate_);
    // Object by object in build order, whatever order the behaviours were added in.
    std::stable_sort(due.begin(), due.end(), [](const Behaviour* a, const Behaviour* b) {
        // Equal sequences mean the same object, whose behaviours the stable sort keeps in the
        // order they were added.
        return a->object_->sequence_ < b->object_->sequence_;
    });
    for (Behaviour* b : due)
        if (!b->GetObject().Destroyed()) CreateNow(*b);
    due.clear();
    if (pendingCreate_.empty()) pendingCreate_.swap(due);  // keeps the buffer
}

// The root has its parent and position before the template's build runs, so the build can rely on
// both. Called inside another build, this returns before the creation hooks have run, as they wait
// for the outer one to end.
SceneObject& World::Copy(const Template& tmpl, Transform* parent, const Vec3& position) {
    BeginBuild();
    SceneObject& root = CreateObject(tmpl.name, parent);
    root.GetTransform().SetPosition(position);
    if (tmpl.build) tmpl.build(root);
    EndBuild();
    return root;
}

// Marks the object and then everything below it. The flag is set first, so a second call, from a
// hook or from the walk of a parent, returns at once and the object enters dying_ only once.
void World::MarkDestroyed(SceneObject& object) {
    if (object.destroyed_) return;
    object.destroyed_ = true;
    object.RefreshActive();
    dying_.push_back(&object);
    for (auto& b : object.behaviours_) routines_->Stop(*b);
    Handle::Retire(object.GetHandle());
    for (Transform* child : object.GetTransform().Children()) MarkDestroyed(child->GetObject());
}

// Frees nothing: the object keeps its memory at least until ReleaseDestroyed, so hooks still under
// way can finish with it.
void World::Destroy(SceneObject& object) {
    if (object.destroyed_) return;
    MarkDestroyed(object);
    // Only the top object leaves its parent, as those below it are released along with it. Doing
    // this after the marking also means that MarkDestroyed itself never alters a list of children
    // it is walking.
    if (Transform* parent = object.GetTransform().Parent()) {
        parent->DetachChild(&object.GetTransform());
        object.GetTransform().parent_ = nullptr;
    }
}

// Clears the marked objects out of the lists in one pass. Step calls it after its last hooks and
// routines, and LoadSceneNow before it builds the new scene.
void World::ReleaseDestroyed() {
    if (dying_.empty()) return;
    // Released in creation order, as a walk of the objects would find them.
    std::sort(dying_.begin(), dying_.end(), [](const SceneObject* a, const SceneObject* b) {
        return a->listIndex_ < b->listIndex_;
    });
    // The dying objects' entries are found by their places; of the other lists only those that
    // hold one of their behaviours are walked.
    uint32_t hooks = 0, kinds = 0;
    bool colliders = false, bodies = false;
    for (const SceneObject* o : dying_) {
        for (const auto& b : o->behaviours_) {
            hooks |= b->hooks_;
            // One bit per kind, kind 3 setting the value 8, so kinds have to stay below 32. Bit 0
            // stands for behaviours without a list, and the loop over byKind_ starts at 1 to pass
            // it over.
            kinds |= 1u << b->listKind_;
            colliders |= b->collider_;
            bodies |= b->body_;
            // An empty entry leaves the others where they are, so their listIndex_ stays right
            // until the list closes up.
            behaviours_[b->listIndex_] = Listed{};
            ++behaviourHoles_;
        }
    }
    // A destroyed object's handle is retired: the test reads the list, not the behaviour.
    auto dead = [](const Listed& b) { return !b.handle.Alive(); };
    // Erasing this way keeps the remaining entries in order, and with them the order in which
    // hooks run.
    if (hooks & Behaviour::kFixedStepHook) std::erase_if(fixedStepHooks_, dead);
    if (hooks & Behaviour::kFrameHook) std::erase_if(frameHooks_, dead);
    if (hooks & Behaviour::kLateFrameHook) std::erase_if(lateFrameHooks_, dead);
    if (hooks & Behaviour::kGizmosHook) std::erase_if(gizmosHooks_, dead);
    // CreateNow queues only behaviours that have hooks, so without any there is nothing to look
    // for here.
    if (hooks != 0) std::erase_if(pendingFirstFrame_, dead);
    for (size_t kind = 1; kind < byKind_.size(); ++kind)
        if (kinds & (1u << kind)) std::erase_if(byKind_[kind], dead);
    if (colliders) contacts_->ReleaseDestroyed();
    if (bodies) bodies_->ReleaseDestroyed();
    // CancelInvoke and IsInvoking compare owners by address, and a freed address may be used again
    // by a new behaviour.
    std::erase_if(delayed_, [](const DelayedCall& d) { return !d.ownerHandle.Alive(); });
    // Nothing refers to these objects any more; they are freed a few a frame (FreeReleased),
    // as a group that goes down takes a hundred or more with it. Past the room kept for them
    // (taken as objects are made, so that this never allocates) they go at once.
    for (SceneObject* o : dying_) {
        Owned& entry = objects_[o->listIndex_];
        if (released_.size() < released_.capacity()) {
            released_.push_back(std::move(entry.object));
        } else {
            entry.object.reset();
        }
        entry = Owned{};
        ++objectHoles_;
    }
    dying_.clear();
    // The lists close up once half of them is holes: each entry has moved at most once for
    // every entry that went.
    auto closeUp = [](auto& list, size_t& holes, auto itemOf) {
        // Of 100 entries, 50 holes are still left alone, while 51 close the list up.
        if (holes * 2 <= list.size()) return;
        std::erase_if(list, [&](const auto& entry) { return !itemOf(entry); });
        // Creation order survives the closing up; only the places have changed, so every remaining
        // item is told its new one.
        for (size_t i = 0; i < list.size(); ++i)
            itemOf(list[i])->listIndex_ = static_cast<uint32_t>(i);
        holes = 0;
    };
    closeUp(objects_, objectHoles_, [](const Owned& o) { return o.object.get(); });
    closeUp(behaviours_, behaviourHoles_, [](const Listed& b) { return b.behaviour; });
}

// Frees from the front and moves releasedFreed_ along instead of shifting the list each time. The
// freed part is cut off once it is more than half: of 40 entries, 16 freed change nothing, while
// 32 freed leave a list of 8. A count beyond what is waiting frees everything.
void World::FreeReleased(size_t count) {
    count = std::min(count, released_.size() - releasedFreed_);
    for (size_t i = 0; i < count; ++i) released_[releasedFreed_++].reset();
    if (releasedFreed_ == released_.size()) {
        released_.clear();
        releasedFreed_ = 0;
    } else if (releasedFreed_ > released_.size() / 2) {
        released_.erase(released_.begin(),
                        released_.begin() + static_cast<ptrdiff_t>(releasedFreed_));
        releasedFreed_ = 0;
    }
}

void World::OnBodyMoving(Body& body) {
    bodies_->Add(body);
}

void World::NotifyActiveChanged(SceneObject& object, bool nowActive) {
    // Walked by index with the size read each time, since a hook may add a behaviour and so move
    // the vector's storage.
    for (size_t i = 0; i < object.behaviours_.size(); ++i) {
        Behaviour& b = *object.behaviours_[i];
        // A behaviour still waiting for its creation is passed over; CreateNow gives it its first
        // OnActivate.
        if (!b.created_ || !b.Alive()) continue;
        if (nowActive) {
            if (b.enabled) b.OnActivate();
        } else {
            // Routines end even when the behaviour is disabled, and before OnDeactivate runs.
            routines_->Stop(b);
            if (b.enabled) b.OnDeactivate();
        }
    }
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int index, std::function<void(World&)> build) {
    scenes_[index] = std::move(build);
}

// A later request replaces an earlier one, and a negative index counts as no request.
void World::LoadScene(int index) {
    pendingScene_ = index;
}

// An unknown index is logged and leaves the running scene untouched, as the lookup comes before
// anything is destroyed.
void World::LoadSceneNow(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        Log::Error("no scene with index " + std::to_string(index));
        return;
    }
    Scenes::Loading().Invoke();
    for (auto& o : objects_) {
        if (!o.object) continue;
        SceneObject& obj = *o.object;
        // Only objects without a parent are judged: the rest share the fate of their root, whether
        // it is destroyed or kept.
        if (!obj.Destroyed() && !obj.GetTransform().Parent() && !obj.KeptAcrossLoads())
            Destroy(obj);
    }
    ReleaseDestroyed();
    // Frees the whole backlog now, so that the old scene's memory is given back before the new
    // scene is built.
    FreeReleased(released_.size());
    activeScene_ = index;
    // Set before the build, so creation hooks of the new scene already read 0 from
    // SecondsSinceSceneLoad.
    sceneLoadTime_ = time_;
    BeginBuild();
    it->second(*this);
    EndBuild();
}

void World::DoPendingLoad() {
    if (pendingScene_ < 0) return;
    // The request is cleared before the load, so a LoadScene call made while the new scene is
    // built is kept for the next frame.
    const int index = std::exchange(pendingScene_, -1);
    LoadSceneNow(index);
}

// ---------------------------------------------------------------- contacts

void World::SetBroadphase(std::unique_ptr<Broadphase> b) {
    contacts_->SetBroadphase(std::move(b));
}
void World::IgnoreContacts(Tag a, Tag b) {
    contacts_->Ignore(a, b);
}
void World::IgnoreContactsFor(Behaviour& listener, Tag tag) {
    contacts_->IgnoreFor(listener, tag);
}
void World::SetContactFiltering(bool on) {
    contacts_->SetFiltering(on);
}
void World::OnTagChanged(const SceneObject& object) {
    contacts_->OnTagChanged(object);
}
uint64_t World::RoutinesStarted() const {
    return routines_->Started();
}

// ---------------------------------------------------------------- services

PrefsBackend& World::Prefs() {
    return *prefs_;
}
// The former backend is destroyed here and its values are not carried over, so references obtained
// from Prefs() must not be kept across this call.
void World::SetPrefs(std::unique_ptr<PrefsBackend> prefs) {
    prefs_ = std::move(prefs);
}

void World::DrawGizmos(Gizmos& gizmos) {
    RunHooks(gizmosHooks_, [&gizmos](Behaviour& b) { b.OnDrawGizmos(gizmos); });
}

// ---------------------------------------------------------------- the frame

void World::RunFirstFrames() {
    if (pendingFirstFrame_.empty()) return;
    // Behaviours created by these hooks wait for the next phase.
    std::vector<Listed>& due = firstFrameDue_;
    due.swap(pendingFirstFrame_);
    // After the swap this holds the entries of the previous round, which have been dealt with;
    // only the buffer is wanted.
    pendingFirstFrame_.clear();
    for (const Listed& entry : due) {
        Behaviour* b = entry.behaviour;
        // An earlier hook of this round may have destroyed the object.
        if (b->GetObject().Destroyed()) continue;
        if (b->enabled && b->GetObject().ActiveInHierarchy()) {
            b->started_ = true;
            b->OnFirstFrame();
        } else {
            pendingFirstFrame_.push_back(entry);  // starts once it is active
        }
    }
}

void World::Step(double frameSeconds) {
    if (profile_) profile_->Start();
    DoPendingLoad();

    std::vector<std::function<void()>> notes;
    // Taken out before running: a notification posted by one of these waits for the next frame and
    // cannot disturb the loop.
    notes.swap(notifications_);
    for (auto& n : notes) n();

    ++frameCount_;
    if (frameSeconds > 0.0) realTime_ += frameSeconds;
    // A frame of 0.5 s counts as 0.1, which at a time scale of 2 gives 0.2; a negative length
    // gives 0. The real time above takes the full 0.5.
    deltaTime_ = static_cast<float>(std::min(std::max(frameSeconds, 0.0), 0.1) * timeScale_);
    time_ += deltaTime_;
    // Carries what is left from frame to frame: with steps of 0.02, a frame of 0.05 from an empty
    // sum runs two steps and keeps 0.01.
    accumulator_ += deltaTime_;

    Lap(StepProfile::FramePhase);
    // A tiny tolerance so that frames of exactly one fixed step give exactly one step.
    constexpr double tolerance = 1e-7;
    // The scale is tested before every step: a step may set it to 0 (a won stage).
    while (timeScale_ > 0.0f && accumulator_ + tolerance >= fixedDeltaTime_) {
        accumulator_ -= fixedDeltaTime_;
        FixedStep();
    }
    // The tolerance can let the last step take the sum slightly below zero.
    if (accumulator_ < 0.0) accumulator_ = 0.0;

    // Needed again after the fixed steps, which may have created behaviours; those start here,
    // before the frame hooks.
    RunFirstFrames();
    Lap(StepProfile::FirstFrames);
    std::vector<std::function<void()>> ui;
    // An event posted by one of these handlers likewise waits for the next frame.
    ui.swap(uiEvents_);
    for (auto& e : ui) e();
    RunHooks(frameHooks_, [](Behaviour& b) { b.OnFrame(); });
    RunDelayedCalls();
    Lap(StepProfile::FramePhase);
    ResumeRoutines(WaitKind::Seconds);
    Lap(StepProfile::Routines);

    RunHooks(lateFrameHooks_, [](Behaviour& b) { b.OnLateFrame(); });
    Lap(StepProfile::FramePhase);

    ResumeRoutines(WaitKind::EndOfFrame);
    Lap(StepProfile::Routines);
    // These two flags last one frame, so they are cleared only after the last hooks and routines
    // have had the chance to read them.
    input_.pointerDown = false;
    input_.pointerUp = false;
    // Comes after the last walk over the hook lists, as it removes entries from them. Of the
    // objects then waiting to be freed, 400 would lose 50 this frame and 100 would lose 16.
    ReleaseDestroyed();
    // At least an eighth of those waiting, so that the list cannot grow without end.
    FreeReleased(std::max<size_t>(kFreedPerFrame, (released_.size() - releasedFreed_) / 8));
    Lap(StepProfile::FramePhase);
}

void World::FixedStep() {
    // While this is set, DeltaTime() returns the fixed step instead of the frame's length.
    inFixedStep_ = true;
    ++fixedStepCount_;
    RunFirstFrames();
    Lap(StepProfile::FirstFrames);
    RunHooks(fixedStepHooks_, [](Behaviour& b) { b.OnFixedStep(); });
    Lap(StepProfile::FixedHooks);
    // Bodies move before contacts are worked out, and routines waiting for the fixed step resume
    // after both.
    bodies_->Step(fixedDeltaTime_);
    contacts_->Step(profile_);
    ResumeRoutines(WaitKind::FixedStep);
    Lap(StepProfile::Routines);
    inFixedStep_ = false;
}

// ---------------------------------------------------------------- routines

void World::BeginWait(WaitState& wait, WaitKind kind, double seconds,
                      std::function<bool()> condition) {
    routines_->BeginWait(wait, kind, seconds, std::move(condition), time_, frameCount_);
}

void World::StartRoutine(Behaviour& owner, Routine routine) {
    // From here the coroutine frame is this method's to deal with: a refused one is destroyed
    // below, an accepted one goes to the scheduler.
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!owner.Alive() || !owner.GetObject().ActiveInHierarchy()) {
        h.destroy();
        Log::Write("StartRoutine: " + owner.GetObject().Name() +
                   " is not active; routine not started");
        return;
    }
    routines_->Start(owner, h);
}

void World::StopRoutines(Behaviour& owner) {
    routines_->Stop(owner);
}

size_t World::RoutineCount() const {
    return routines_->Count();
}

void World::ResumeRoutines(WaitKind phase) {
    routines_->Resume(phase, time_, frameCount_);
}

// ---------------------------------------------------------------- delayed calls

void World::Invoke(Behaviour& owner, std::string name, float delay, std::function<void()> fn) {
    // The due time is in scaled game time, so a time scale of 0 holds delayed calls back. The
    // frame number is kept as well, for the test in RunDelayedCalls.
    delayed_.push_back(
        {&owner, owner.GetHandle(), std::move(name), time_ + delay, frameCount_, std::move(fn)});
}

// Only marks the calls, as this may be reached from a delayed call while RunDelayedCalls is
// walking the list.
void World::CancelInvoke(const Behaviour& owner, const std::string& name) {
    for (auto& d : delayed_)
        if (d.owner == &owner && d.name == name) d.done = true;
}

bool World::IsInvoking(const Behaviour& owner, const std::string& name) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) {
        return !d.done && d.owner == &owner && d.name == name && d.ownerHandle.Alive();
    });
}

void World::RunDelayedCalls() {
    // Calls added during the walk lie beyond this count and wait for a later frame. Nothing is
    // erased until the end, so the indexes hold.
    const size_t count = delayed_.size();
    for (size_t i = 0; i < count; ++i) {
        if (delayed_[i].done || !delayed_[i].ownerHandle.Alive()) {
            delayed_[i].done = true;
            continue;
        }
        // A call made in frame 10 with no delay is due at once, yet runs in frame 11 at the
        // earliest.
        if (delayed_[i].frame >= frameCount_ || time_ < delayed_[i].due) continue;
        // Marked before it runs, so inside the call IsInvoking no longer counts it, and it may
        // book itself again under the same name.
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
    // Copied first, because the template and its name are moved away in the next statement.
    std::string name = tmpl.name;
    // A template of the same name is replaced in place, so a pointer obtained from Find stays
    // valid and shows the new one.
    TemplateRegistry()[name] = std::move(tmpl);
}

const Template* Templates::Find(const std::string& name) {
    auto it = TemplateRegistry().find(name);
    return it == TemplateRegistry().end() ? nullptr : &it->second;
}

}  // namespace engine
