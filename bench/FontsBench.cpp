// The UI font atlas: what a start pays for it, and what a name in another script adds when it
// first shows (its typeface read, the atlas built again).

#include <benchmark/benchmark.h>

#include <imgui.h>

#include <chrono>
#include <string>

#include "Benchmarks.h"
#include "engine/base/Log.h"
#include "frontend/RichText.h"
#include "frontend/UiFonts.h"

namespace bench {

namespace {

struct Context {
    Context() { ImGui::CreateContext(); }
    ~Context() { ImGui::DestroyContext(); }
    engine::Log::Capture quiet;  // the atlas's log lines
};

// The fonts loaded and the atlas built, as a start does before its first frame.
void FontsLoad(benchmark::State& state) {
    for (auto _ : state) {
        Context context;
        frontend::UiFonts fonts;
        fonts.Load();
        benchmark::DoNotOptimize(ImGui::GetIO().Fonts->TexPixelsAlpha8);
    }
}

// After a start, the first frame that lays out `name`: the letters it lacks are added.
void FontsAddName(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        Context context;
        frontend::UiFonts fonts;
        fonts.Load();
        frontend::RichText text;
        const auto start = std::chrono::steady_clock::now();
        text.Layout({{name, {1, 1, 1, 1}}}, fonts.Text(), 40.0f, 0.0f,
                    engine::TextElement::Alignment::Center);
        fonts.Want(text.TakeMissing());
        if (!fonts.LoadWanted()) CheckFailed("no letters added for " + name);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["atlas_height"] = static_cast<double>(ImGui::GetIO().Fonts->TexHeight);
    }
}

}  // namespace

BENCHMARK(FontsLoad)->Name("fonts/load")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FontsAddName, chinese, std::string{"王小明"})
    ->Name("fonts/add/chinese")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FontsAddName, arabic, std::string{"محمد علي"})
    ->Name("fonts/add/arabic")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace bench
