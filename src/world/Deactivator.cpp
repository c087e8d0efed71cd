#include "world/Deactivator.h"

#include "engine/look/Animator.h"
#include "engine/step/Collider.h"
#include "world/Node.h"
#include "world/Tags.h"

void Deactivator::Deactivate() {
    // The cell may hold something else by now: only our own place is given up.
    if (auto node = MyNode(); node && node->NodeObject == &GetObject()) node->SetObject(nullptr);
    GetObject().SetActive(false);
}

void Deactivator::OnContactEnter(engine::Collider& other) {
    if (!other.GetObject().CompareTag(Tags::FriendIsland)) return;
    if (auto* animator = GetBehaviour<engine::Animator>()) animator->SetTrigger("Enter");
}
