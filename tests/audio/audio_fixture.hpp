#pragma once
// A fresh runtime, an in-memory profile, a null sound backend the test can inspect, and the
// class-wide audio state reset, so every test starts from a first run.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/music_player.hpp"
#include "audio/sfx_player.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/null_mixer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "profile/profile_store.hpp"

namespace audio_test {

inline constexpr float kFrame = 1.0f / 60.0f;

/// A silent clip of `seconds` at 100 samples a second: long enough to tell tracks apart by length.
inline engine::AudioClip TinyClip(std::string name, double seconds) {
    engine::ClipData data;
    data.name = std::move(name);
    data.sampleRate = 100;
    data.samples.assign(static_cast<std::size_t>(seconds * 100 + 0.5), 0);
    return engine::AudioClip::From(std::move(data));
}

class AudioFixture : public ::testing::Test {
protected:
    AudioFixture() {
        engine::log::SetStderrEnabled(false);
        Zendrik::ProfileStore::UseInMemoryOnly();
        Zendrik::MusicPlayer::instance = nullptr;
        Zendrik::MusicPlayer::globalSoundState = false;
        Zendrik::SfxPlayer::instance = nullptr;
        auto mixer = std::make_unique<engine::NullMixer>();
        mixer_ = mixer.get();
        engine::Audio::SetBackend(std::move(mixer));
    }
    ~AudioFixture() override {
        engine::Audio::SetBackend(nullptr);
        Zendrik::ProfileStore::UseInMemoryOnly();
        engine::log::SetStderrEnabled(true);
    }

    void Frames(int n, float seconds = kFrame) {
        for (int i = 0; i < n; ++i) rt_.Frame(seconds);
    }
    /// Runs frames until `seconds` of real time have passed.
    void Advance(double seconds) { Frames(static_cast<int>(seconds / kFrame) + 1); }

    /// The playing voices, brought up to the current frame first (as any source call would).
    std::vector<engine::NullMixer::VoiceView> Voices() const {
        engine::Audio::Update();
        return mixer_->Voices();
    }

    engine::log::Capture log_;
    engine::Runtime rt_;
    engine::NullMixer* mixer_ = nullptr;
};

}  // namespace audio_test
