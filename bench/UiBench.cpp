// Drawing the start screen's UI, as a frame of the window draws it: every text fitted into its
// box every frame, or fitted once and drawn from the store while nothing changes.

#include <benchmark/benchmark.h>

#include <imgui.h>

#include <string>

#include "Benchmarks.h"
#include "engine/base/ClassState.h"
#include "engine/base/Log.h"
#include "engine/world/Prefs.h"
#include "engine/world/World.h"
#include "frontend/UiDrawer.h"
#include "frontend/UiFonts.h"
#include "frontend/UiTree.h"
#include "scenes/GameScene.h"
#include "screens/StoredKeys.h"

namespace bench {

namespace {

void StartScreenUi(benchmark::State& state, bool keepFitted) {
    engine::ClassState::ResetAll();
    engine::Log::Capture quiet;
    ImGui::CreateContext();
    {
        frontend::UiFonts fonts;
        fonts.Load();
        ImGui::GetIO().DisplaySize = ImVec2{540, 960};
        ImGui::GetIO().IniFilename = nullptr;  // no window positions to keep

        engine::World world;
        world.SetScreenSize({540, 960});
        engine::Prefs::SetInt(StoredKeys::TermsServiceShow, 1);  // the terms were answered
        scenes::GameScene::Register(world);
        world.LoadScene(scenes::GameScene::Index);
        world.StepFrame();
        world.StepFrame();
        frontend::UiTree tree;
        tree.Build(world);
        if (!tree.Find("Play")) CheckFailed("no start screen to draw");

        frontend::UiDrawer drawer{fonts};
        drawer.KeepFittedTexts(keepFitted);
        size_t vertices = 0;
        for (auto _ : state) {
            ImGui::NewFrame();
            ImDrawList& list = *ImGui::GetBackgroundDrawList();
            drawer.DrawTree(list, tree, {});
            vertices = static_cast<size_t>(list.VtxBuffer.Size);
            ImGui::EndFrame();
        }
        state.counters["vertices"] = static_cast<double>(vertices);
        state.counters["fitted_per_frame"] = benchmark::Counter(
            static_cast<double>(drawer.Fitted().Fitted()), benchmark::Counter::kAvgIterations);
        state.counters["texts"] = static_cast<double>(drawer.Fitted().Count());
    }
    ImGui::DestroyContext();
    engine::ClassState::ResetAll();
}

}  // namespace

BENCHMARK_CAPTURE(StartScreenUi, fitted_every_frame, false)
    ->Name("ui/start/fitted-every-frame")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StartScreenUi, fitted_once, true)
    ->Name("ui/start/fitted-once")
    ->Unit(benchmark::kMicrosecond);

}  // namespace bench
