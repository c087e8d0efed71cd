#include "screens/Launcher.h"

#include "ads/AdvertManager.h"
#include "engine/base/ClassState.h"
#include "engine/base/Log.h"
#include "engine/world/Scenes.h"
#include "engine/world/World.h"
#include "platform/AttributionService.h"
#include "platform/SocialService.h"

engine::Ref<Launcher> Launcher::Instance;
bool Launcher::started_ = false;

// Tests start every case as a fresh process would; the game never resets it.
const bool Launcher::registered_ = [] {
    engine::ClassState::Register("Launcher", [] {
        Instance.Reset();
        started_ = false;
    });
    return true;
}();

void Launcher::OnCreate() {
    if (Instance && Instance.Get() != this) {
        // The start-up scene loaded once more: the first launcher goes on, this one is not needed.
        engine::Destroy(GetObject());
        engine::Scenes::Load(gameScene);
        return;
    }
    Instance = this;
    GetObject().KeepAcrossLoads();
    if (!started_) {
        started_ = true;
        platform::AttributionService::Get().Start();
        platform::SocialService::Get().Start();
        AdvertManager::StartSdk();
    }
    engine::Scenes::Load(gameScene);
}

void Launcher::OnFrame() {
    AdvertManager::RetryIfDue();
}
