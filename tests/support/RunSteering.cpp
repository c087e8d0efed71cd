/*
 * Plays a seeded, restless hand on the joystick. Steer draws an intent, keeps it for a stretch of
 * game time and applies it anew on each call, so a chase follows a moving target. UpsetEnemies and
 * FrameLength add glitches outside the stick. All of them draw from one random sequence, so
 * adding, dropping or reordering a draw changes the rest of the run for the same seed.
 */
#include "support/RunSteering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/world/World.h"
#include "islands/FreeInputIslandSystem.h"
#include "world/GenericIsland.h"

namespace testing_support {

using engine::Vec2;
using engine::Vec3;
using Varn::IslandsNamespace::ControlSystem;
using Varn::IslandsNamespace::GenericIsland;
using Varn::IslandsNamespace::PlayerIslands;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kPi = 3.14159265358979;
}  // namespace

RunSteering::RunSteering(uint32_t seed, SteeringStyle steering) : style(steering), rng_(seed) {}

// Compares squared distances, which order the same as real ones. Moving tiles are passed over, a
// NaN distance never wins, and with no match the handle is empty.
engine::Ref<engine::Transform> RunSteering::Nearest(const Vec3& p, const std::string& tag) {
    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (GenericIsland* tile : engine::FindAll<GenericIsland>()) {
        if (tile->GetObject().Tag() != tag || tile->isMoving()) continue;
        const float d = engine::SqrMagnitude(tile->IslandPosition() - p);
        if (d < bestDistance) {
            best = &tile->GetTransform();
            bestDistance = d;
        }
    }
    return engine::Ref<engine::Transform>{best};
}

void RunSteering::Steer(engine::Joystick& stick, const PlayerIslands& player,
                        engine::Ref<ControlSystem> boss, double now) {
    // Kept for ApplyOdd, and set anew on each call because the joystick belongs to the caller.
    stick_ = &stick;
    if (now >= intentEnd_) {
        // Ends whatever the last intent left on the stick, such as a finger still held by an odd
        // input.
        stick.DropInput();
        // An intent lasts from 0.4 up to 2.4 s.
        intentEnd_ = now + 0.4 + 2.0 * Uniform();
        // One draw is cut into bands. With the default style, below 0.15 is odd, below 0.40 chase,
        // below 0.65 collect, below 0.75 idle, and the last quarter wanders. Larger shares for odd
        // and chase eat into wandering first.
        const double r = Uniform();
        if (r < style.odd) {
            intent_ = Intent::Odd;
            oddKind_ = Below(7);
        } else if (r < style.odd + style.chase) {
            intent_ = Intent::Chase;
            chaseBoss_ = Uniform() < 0.5;
        } else if (r < style.odd + style.chase + 0.25) {
            intent_ = Intent::Collect;
        } else if (r < style.odd + style.chase + 0.35) {
            intent_ = Intent::Idle;
        } else {
            intent_ = Intent::Wander;
            const float a = static_cast<float>(Uniform() * 2.0 * kPi);
            // The push is between 0.3 and 1 long, so slow walks occur too.
            wander_ = Vec2{std::cos(a), std::sin(a)} * static_cast<float>(0.3 + 0.7 * Uniform());
        }
    }
    switch (intent_) {
        case Intent::Wander:
            stick_->SetDirection(wander_);
            break;
        case Intent::Chase:
        case Intent::Collect: {
            engine::Ref<engine::Transform> target;
            const Vec3 from = player.GetTransform().Position();
            // Without a boss, a boss chase falls back to the nearest enemy tile.
            if (intent_ == Intent::Chase && chaseBoss_ && boss)
                target = &boss->GetTransform();
            else
                target = Nearest(from, intent_ == Intent::Chase ? "EnemyIsland" : "NeutralIsland");
            // The stick keeps its last direction, and the next call looks again.
            if (!target) break;
            const Vec3 to = target->Position() - from;
            // The height is ignored. The lower bound on the length avoids 0 / 0 when the player
            // stands right on the target; the direction is then zero.
            stick_->SetDirection(Vec2{to.x, to.z} / std::max(glm::length(Vec2{to.x, to.z}), 1e-3f));
            break;
        }
        case Intent::Idle:
            // The stick was already dropped when this intent began.
            break;
        case Intent::Odd:
            ApplyOdd();
            break;
    }
}

void RunSteering::ApplyOdd() {
    const Vec2 centre{540.0f, 1500.0f};  // inside the stick's rectangle on the lower half
    switch (oddKind_) {
        case 0:
            stick_->SetDirection(Vec2{kNaN, 1.0f});
            break;
        case 1:
            stick_->SetDirection(Vec2{kInf, -kInf});
            break;
        case 2:
            stick_->SetDirection(Vec2{1e30f, -1e30f});
            break;
        case 3:
            stick_->SetDirection(Vec2{1e-8f, 0.0f});
            break;
        case 4: {  // a finger that presses, drags anywhere and lets go at random
            // The finger stays down across calls; after a release, the next call presses again.
            if (!stick_->Held()) stick_->Press(centre);
            const Vec2 far{static_cast<float>(Uniform() * 4000.0 - 2000.0),
                           static_cast<float>(Uniform() * 6000.0 - 3000.0)};
            stick_->Drag(Uniform() < 0.1 ? Vec2{kNaN, kInf} : far);
            if (Uniform() < 0.05) stick_->Release();
            break;
        }
        case 5:  // flips every frame
            // Braces fix the order of the two draws, x before y, so a seed gives the same flips
            // with any compiler.
            stick_->SetDirection(
                Vec2{Uniform() < 0.5 ? -1.0f : 1.0f, Uniform() < 0.5 ? -1.0f : 1.0f});
            break;
        default:  // a press outside the stick, and a drag on it
            stick_->Press(Vec2{540.0f, 100.0f});
            stick_->Drag(centre + Vec2{300.0f, 0.0f});
            break;
    }
}

// A steering glitch now and then: an enemy's input that is not finite, huge or none, until
// its steering writes the next one.
void RunSteering::UpsetEnemies() {
    // With the default odd share of 0.15 this goes on in 1.5% of calls, and with a share of 0 it
    // never does.
    if (Uniform() >= 0.1 * style.odd) return;
    std::vector<Varn::Utility::FreeInputIslandSystem*> enemies =
        engine::FindAll<Varn::Utility::FreeInputIslandSystem>();
    if (enemies.empty()) return;
    const Vec3 odd[] = {{kNaN, 0, kNaN}, {kInf, 0, 1}, {0, 0, -kInf}, {1e30f, 0, 1e30f}, {0, 0, 0}};
    enemies[static_cast<size_t>(Below(static_cast<int>(enemies.size())))]->SetInputAxis(
        odd[Below(5)]);
}

double RunSteering::FrameLength(double usual) {
    // About 3 frames in 100 get another length, each of the five equally likely.
    if (Uniform() >= 0.03) return usual;
    // A stalled device: frames of nothing, of a hitch, of a long stall (clamped by the engine).
    const double lengths[] = {0.0, 0.05, 0.1, 0.35, 1.5};
    return lengths[Below(5)];
}

}  // namespace testing_support
