// Start-up cost of the generated content: all art must stay well under 100 ms and all sound
// under 150 ms on one core, or the first frame comes late.
#include <benchmark/benchmark.h>

#include "content/art/catalogue.hpp"
#include "content/art/pit_backgrounds.hpp"
#include "content/art/snake_skins.hpp"
#include "content/art/ui_sprites.hpp"
#include "content/sound/effects.hpp"
#include "content/sound/music.hpp"

namespace {

// DoNotOptimize takes the result of make() so that the compiler cannot drop the generation as
// unused work. Each iteration calls make() afresh, and a result returned by value is destroyed
// inside the loop, so freeing it counts towards the time too.
template <class Make>
void Run(benchmark::State& state, Make&& make) {
    for (auto _ : state) benchmark::DoNotOptimize(make());
}

void BM_ContentAllSprites(benchmark::State& s) { Run(s, [] { return Zendrik::art::AllSprites(); }); }
void BM_ContentSnakeSkins(benchmark::State& s) { Run(s, [] { return Zendrik::art::MakeSnakeSkins(); }); }
void BM_ContentPitBackgrounds(benchmark::State& s) { Run(s, [] { return Zendrik::art::MakePitBackgrounds(); }); }
void BM_ContentUiSprites(benchmark::State& s) { Run(s, [] { return Zendrik::art::MakeUiSprites(); }); }
// This case and the two music ones time separately the calls that BM_ContentAllSound makes
// together, so a rise in the total can be traced to one of them.
void BM_ContentEffectClips(benchmark::State& s) { Run(s, [] { return Zendrik::sound::MakeEffectClips(); }); }
void BM_ContentMenuMusic(benchmark::State& s) { Run(s, [] { return Zendrik::sound::MakeMenuMusic(); }); }
void BM_ContentMatchMusic(benchmark::State& s) { Run(s, [] { return Zendrik::sound::MakeMatchMusic(); }); }
void BM_ContentAllSound(benchmark::State& s) {
    Run(s, [] {
        // Adding a clip count to sample counts has no meaning as a number; it only makes the one
        // returned value depend on all three results.
        return Zendrik::sound::MakeEffectClips().size() + Zendrik::sound::MakeMenuMusic().samples.size() +
               Zendrik::sound::MakeMatchMusic().samples.size();
    });
}

}  // namespace

// Milliseconds, to compare directly with the budgets above; the library would otherwise report
// nanoseconds.
BENCHMARK(BM_ContentAllSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentSnakeSkins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentPitBackgrounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentUiSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentEffectClips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentMenuMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentMatchMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentAllSound)->Unit(benchmark::kMillisecond);
