#include "engine/audio/audio.hpp"

#include "engine/audio/null_mixer.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace {

struct AudioState {
    std::unique_ptr<AudioMixer> mixer = std::make_unique<NullMixer>();
    std::uint64_t generation = 1;
    // The runtime and its unscaled clock as last seen; another runtime (a new test, a restarted
    // game) starts its own clock at zero, which must not read as time running backwards.
    const Runtime* runtime = nullptr;
    double seenTime = 0;
};

AudioState& State() {
    static AudioState state;
    return state;
}

void Sync(AudioState& s) {
    const Runtime* rt = Runtime::CurrentOrNull();
    if (rt == nullptr) return;
    const double now = rt->time().unscaledTime;
    if (rt == s.runtime && now > s.seenTime) s.mixer->Advance(now - s.seenTime);
    s.runtime = rt;
    s.seenTime = now;
}

}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioMixer> mixer) {
    AudioState& s = State();
    s.mixer = mixer ? std::move(mixer) : std::make_unique<NullMixer>();
    ++s.generation;
    s.runtime = nullptr;
}

AudioMixer& Audio::Mixer() {
    AudioState& s = State();
    Sync(s);
    return *s.mixer;
}

std::uint64_t Audio::BackendGeneration() { return State().generation; }

void Audio::Update() { Sync(State()); }

}  // namespace engine
