// Headless costs of the engine's hot paths. Run: cmake --preset bench && cmake --build --preset bench
// && PELLIMORE_ASSETS=assets build/bench/bench/pm_bench
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/engine/SceneDirector.h"
#include "programs/headless/HeadlessRun.h"

namespace {

// A data folder of this run's own, removed when the run ends.
const std::filesystem::path& dataDir() {
    static const struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "pm-bench.XXXXXX").string();
            if (!mkdtemp(pattern.data())) {
                std::perror("no data folder for the benchmarks");
                std::exit(1);
            }
            path = pattern;
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

std::unique_ptr<pm::HeadlessRun> newRun() {
    pm::Options options;
    options.headless = true;
    options.dataDir = (dataDir() / "data").string();
    options.logFile = "/dev/null";
    auto run = std::make_unique<pm::HeadlessRun>(options, nullptr);
    run->clock().advanceMs(5000);
    return run;
}

// A player's tap that changes scene: the title's play button, then the level select's back button.
void BM_TapWithSceneChange(benchmark::State& state) {
    auto run = newRun();
    pm::SceneDirector& d = run->director();
    for (auto _ : state) {
        d.tapObject(*d.obj("playnupp"));
        d.tapObject(*d.obj("backFr3"));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TapWithSceneChange);

// One engine tick on a still scene.
void BM_IdleTick(benchmark::State& state) {
    auto run = newRun();
    for (auto _ : state) run->clock().advanceOneTick();
}
BENCHMARK(BM_IdleTick);

// Building what the display draws after a change.
void BM_DisplayListRebuild(benchmark::State& state) {
    auto run = newRun();
    run->director().go(3);
    for (auto _ : state) {
        run->director().touch();
        benchmark::DoNotOptimize(run->host().displayList().revision);
    }
}
BENCHMARK(BM_DisplayListRebuild);

// Start-up to the title, headless: construction, scene 1 and scene 2.
void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        auto run = newRun();
        benchmark::DoNotOptimize(run->director().scene());
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
