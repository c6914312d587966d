#pragma once
// Loads the game's real scenes headless: an in-memory profile, the run's lasting objects as the
// start-up scene leaves them, and a silent mixer in which every sound effect is a clip named
// "sfx<id>", so a test can tell which effects played.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/music_player.hpp"
#include "audio/sfx_player.hpp"
#include "content/run_objects.hpp"
#include "content/scenes.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/null_mixer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "profile/profile_store.hpp"
#include "support/recorder.hpp"

namespace testing_support {

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        Zendrik::ProfileStore::UseInMemoryOnly();
        engine::Input::State().ReleaseAll();
        engine::Input::State().EndFrame();
        auto mixer = std::make_unique<engine::NullMixer>();
        mixer_ = mixer.get();
        engine::Audio::SetBackend(std::move(mixer));
        engine::Random::Seed(1);
    }
    void TearDown() override {
        runtime.reset();
        engine::Audio::SetBackend(nullptr);
        engine::Input::State().ReleaseAll();
        engine::Input::State().EndFrame();
        engine::log::SetStderrEnabled(true);
    }

    /// A new run whose first scene is `scene`, loaded as if the start-up scene had just run.
    void Open(const std::string& scene, bool withRunObjects = true, const content::LaunchSettings& launch = {}) {
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        content::RegisterScenes(*runtime, launch);
        if (withRunObjects) content::EnsureRunObjects(*runtime);
        runtime->LoadSceneNow(scene);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime->Frame(kFrame);
            engine::Input::State().EndFrame();
            if (Zendrik::SfxPlayer* sfx = Zendrik::SfxPlayer::instance; sfx && sfx != namedFor_) NameEffects(*sfx);
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    const std::string& Scene() const { return runtime->activeSceneName(); }

    /// Ids of the effects played since the last call, oldest first.
    std::vector<int> TakeEffects() {
        engine::Audio::Update();
        std::vector<int> out;
        for (const auto& v : mixer_->Voices()) {
            const std::string name = v.clip.name();
            if (name.rfind("sfx", 0) == 0 && v.id > lastVoice_) out.push_back(std::stoi(name.substr(3)));
            lastVoice_ = std::max(lastVoice_, v.id);
        }
        return out;
    }
    void PressKey(engine::KeyCode key) {
        engine::Input::State().OnKey(key, true);
        Frames(1);
        engine::Input::State().OnKey(key, false);
    }
    engine::GameObject& Object(const std::string& name) const {
        engine::GameObject* o = runtime->Find(name);
        if (!o) ADD_FAILURE() << "no object named " << name;
        return *o;
    }

    std::unique_ptr<engine::Runtime> runtime;

private:
    // Long silent clips: every effect is still playing when the test looks.
    void NameEffects(Zendrik::SfxPlayer& sfx) {
        std::vector<engine::AudioClip> clips;
        for (int i = 0; i < 17; ++i) {
            engine::ClipData data;
            data.name = "sfx" + std::to_string(i);
            data.sampleRate = 100;
            data.samples.assign(3000, 0);
            clips.push_back(engine::AudioClip::From(std::move(data)));
        }
        sfx.availableSfx = std::move(clips);
        Zendrik::MusicPlayer::globalSoundState = true;
        namedFor_ = &sfx;
        TakeEffects();
    }
    engine::NullMixer* mixer_ = nullptr;
    Zendrik::SfxPlayer* namedFor_ = nullptr;
    engine::VoiceId lastVoice_ = 0;
};

}  // namespace testing_support
