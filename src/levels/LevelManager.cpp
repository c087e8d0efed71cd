#include "levels/LevelManager.h"

#include "engine/ClassState.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "islands/PlayerIslands.h"
#include "screens/StoredKeys.h"

namespace Varn::IslandsNamespace {

engine::Ref<LevelManager> LevelManager::Instance;
float LevelManager::size_ = 0.0f;

namespace {
const bool registered = [] {
    engine::ClassState::Register("LevelManager", [] {
        LevelManager::Instance.Reset();
        LevelManager::SetSize(0.0f);
        LevelManager::OnGameAreaSizeChanged().Clear();
    });
    return true;
}();

const engine::Material* At(const std::vector<const engine::Material*>& list, int id) {
    if (id < 0 || static_cast<size_t>(id) >= list.size()) return nullptr;
    return list[static_cast<size_t>(id)];
}
}  // namespace

void LevelManager::OnCreate() {
    Instance = this;
}

engine::Ref<PlayerIslands> LevelManager::Player() {
    return Instance ? Instance->player : engine::Ref<PlayerIslands>{};
}

engine::EventList<int>& LevelManager::OnGameAreaSizeChanged() {
    static engine::EventList<int> list;
    return list;
}

void LevelManager::CallLoseState() {
    engine::Log::Write("CallLoseState");
}

void LevelManager::CallWinState() {
    engine::Log::Write("CallWinState");
}

int LevelManager::LockedColor() {
    return StoredKeys::ChosenSkin(Instance ? static_cast<int>(Instance->Skins.size()) : 0);
}

const engine::Material* LevelManager::GetColor(int id) {
    return Instance ? At(Instance->Skins, id) : nullptr;
}
const engine::Material* LevelManager::GetDefaultSkin() {
    return Instance ? Instance->DefaultSkins : nullptr;
}
const engine::Material* LevelManager::GetColorUnit(int id) {
    return Instance ? At(Instance->SkinsUnit, id) : nullptr;
}
const engine::Material* LevelManager::GetDefaultSkinUnit() {
    return Instance ? Instance->DefaultSkinUnit : nullptr;
}

}  // namespace Varn::IslandsNamespace
