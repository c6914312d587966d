// Time from an empty process to the first frame of a match: painting every sprite, synthesizing
// every clip, building the scene and running one frame. It runs once, as a real start does; the
// later rows show the same scene when the art and sound are already made.
#include <benchmark/benchmark.h>

#include "content/run_objects.hpp"
#include "content/scenes.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "profile/profile_store.hpp"

namespace {

void LoadMatchAndRunOneFrame() {
    engine::Random::Seed(1);
    engine::Runtime rt;
    content::RegisterScenes(rt, content::LaunchSettings{});
    content::EnsureRunObjects(rt);  // what the start-up scene leaves for the match
    rt.LoadSceneNow("Game");
    rt.Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(rt.ObjectCount());
}

void BM_TimeToFirstFrame_Cold(benchmark::State& state) {
    engine::log::SetStderrEnabled(false);
    Zendrik::ProfileStore::UseInMemoryOnly();
    for (auto _ : state) LoadMatchAndRunOneFrame();
}
BENCHMARK(BM_TimeToFirstFrame_Cold)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MatchSceneLoad_Warm(benchmark::State& state) {
    for (auto _ : state) LoadMatchAndRunOneFrame();
}
BENCHMARK(BM_MatchSceneLoad_Warm)->Unit(benchmark::kMillisecond);

}  // namespace
