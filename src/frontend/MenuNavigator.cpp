#include "frontend/MenuNavigator.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/ui/Joystick.h"

namespace frontend {

namespace {
struct Candidate {
    engine::Selectable* selectable;
    engine::Vec2 centre;
};

// One entry per selectable (its own rectangle), the stick left out: it is steered, not pressed.
// With a modal panel up, only its own controls: the rule the pointer's hit test follows.
std::vector<Candidate> Candidates(const UiTree& tree) {
    std::vector<Candidate> out;
    for (size_t i = 0; i < tree.Items().size(); ++i) {
        if (!tree.Reachable(i)) continue;
        const UiTree::Item& item = tree.Items()[i];
        auto* s = dynamic_cast<engine::Selectable*>(item.element);
        if (!s || !item.ref || !s->Accepts() || dynamic_cast<engine::Joystick*>(s)) continue;
        if (item.rect.Size().x <= 1.0f || item.rect.Size().y <= 1.0f) continue;
        out.push_back({s, item.rect.Center()});
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        // Rows within a few pixels of each other read left to right.
        if (std::abs(a.centre.y - b.centre.y) > 8.0f) return a.centre.y < b.centre.y;
        return a.centre.x < b.centre.x;
    });
    return out;
}

int IndexOf(const std::vector<Candidate>& list, const engine::Ref<engine::Selectable>& focused) {
    for (size_t i = 0; i < list.size(); ++i)
        if (focused && list[i].selectable == focused.Get()) return static_cast<int>(i);
    return -1;
}
}  // namespace

void MenuNavigator::Refresh(const UiTree& tree) {
    if (!focused_) return;
    if (IndexOf(Candidates(tree), focused_) < 0) focused_.Reset();
}

void MenuNavigator::Step(const UiTree& tree, int delta) {
    const std::vector<Candidate> list = Candidates(tree);
    if (list.empty()) {
        focused_.Reset();
        return;
    }
    const int n = static_cast<int>(list.size());
    const int at = IndexOf(list, focused_);
    // The second % keeps a step back from the first entry in range: with n 5, at 0 and delta -1,
    // -1 % 5 is -1 and (-1 + 5) % 5 gives 4. With no focus, forward starts at the first entry and
    // backward at the last.
    const int next = at < 0 ? (delta >= 0 ? 0 : n - 1) : ((at + delta) % n + n) % n;
    focused_ = list[static_cast<size_t>(next)].selectable;
}

void MenuNavigator::Move(const UiTree& tree, engine::Vec2 direction) {
    const std::vector<Candidate> list = Candidates(tree);
    const int at = IndexOf(list, focused_);
    if (at < 0) {
        Step(tree, 1);
        return;
    }
    const engine::Vec2 from = list[static_cast<size_t>(at)].centre;
    const engine::Vec2 dir = glm::normalize(direction);
    float best = std::numeric_limits<float>::max();
    engine::Selectable* choice = nullptr;
    for (const Candidate& c : list) {
        const engine::Vec2 d = c.centre - from;
        const float along = glm::dot(d, dir);
        // This drops the focused entry itself, whose distance is 0, and whatever lies behind it.
        if (along <= 1.0f) continue;
        // Straight ahead is preferred to the side.
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // An entry 60 ahead and 30 aside costs 120, so one 100 straight ahead wins.
        const float cost = along + across * 2.0f;
        if (cost < best) best = cost, choice = c.selectable;
    }
    if (choice) focused_ = choice;
}

}  // namespace frontend
