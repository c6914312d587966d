#pragma once
// The real wheel panel in a small scene of its own, hidden at first as the menu keeps it, with a
// settable clock, an in-memory profile and a sound-effect player whose plays are counted. A
// source keeps only its last eight one-shots, so every voice is noted as it appears, after each
// frame and before each count.
#include <chrono>
#include <map>
#include <cstdint>
#include <sstream>
#include <string>

#include "audio/audio_fixture.hpp"
#include "content/screen_kit.hpp"
#include "content/wheel_panel_content.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/application.hpp"
#include "engine/core/random.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui.hpp"
#include "wheel/wof_controller.hpp"
#include "wheel/wof_item_controller.hpp"

namespace wheel_test {

using Zendrik::ProfileStore;
using Zendrik::WofController;
using Types = WofController::WheelItemTypes;

inline constexpr int kTickSfx = 2;
inline constexpr int kClickSfx = 10;
inline constexpr int kPrizeSfx = 13;
/// An afternoon in 2027, in seconds from the wheel's reference instant.
inline constexpr std::int32_t kStart = 1'800'000'000;

/// The wall clock `seconds` after 1970-01-01 08:00:00 UTC.
inline engine::WallClock::TimePoint At(std::int64_t seconds) {
    using namespace std::chrono;
    return sys_days{year{1970} / January / 1} + hours{8} + std::chrono::seconds{seconds};
}

class WheelFixture : public audio_test::AudioFixture {
protected:
    WheelFixture() {
        engine::WallClock::Set(At(kStart));
        engine::Application::SetEditor(false);
        for (int id = 0; id < 17; ++id) effects_.push_back(audio_test::TinyClip("sfx" + std::to_string(id), 100));
        rt_.RegisterScene("Wheel", [this](engine::Runtime& rt) {
            engine::GameObject& o = rt.CreateObject("SfxPlayer");
            auto& sfx = o.AddComponent<Zendrik::SfxPlayer>();
            sfx.availableSfx = effects_;
            sfx.oneshotAso = &o.AddComponent<engine::AudioSource>();
            engine::GameObject& canvas = content::kit::MakeScreenCanvas("Canvas", 0);
            engine::GameObject& panel = content::ui::MakeRect(canvas, "WheelPanel", content::ui::Place::Fill());
            content::BuildWheelPanel(panel, [this] { ++closeRequests_; });
            panel.SetActive(false);
            panel_ = panel.handle();
        });
        rt_.RegisterScene("Empty", [](engine::Runtime&) {});
        rt_.LoadSceneNow("Wheel");
        Zendrik::MusicPlayer::globalSoundState = true;
    }
    ~WheelFixture() override {
        // A test may end mid-spin; the wheel pays as it goes, while the log is still quiet.
        rt_.LoadSceneNow("Empty");
        engine::WallClock::Reset();
        engine::Application::SetEditor(false);
        engine::Input::State().ReleaseAll();
        engine::Input::State().EndFrame();
    }

    /// A new player: an empty profile and the wheel built afresh, still hidden.
    void FreshStart() {
        ProfileStore::UseInMemoryOnly();
        rt_.LoadSceneNow("Wheel");
        seenVoices_.clear();
    }
    void Open() { panel_->SetActive(true); }
    void Close() { panel_->SetActive(false); }
    /// Closed, the clock moved on to `seconds`, opened again.
    void ReopenAt(std::int64_t seconds) {
        Close();
        engine::WallClock::Set(At(seconds));
        Open();
    }

    WofController& Wheel() const { return *WofController::instance; }
    bool ReadyFaceShown() const { return Wheel().spinButtonReadyLabel->activeInHierarchy(); }
    bool WaitingFaceShown() const { return Wheel().spinButtonNotreadyLabel->activeInHierarchy(); }
    std::string WaitingText() const {
        return Wheel().spinButtonNotreadyLabel->GetComponentInChildren<engine::ui::TextLabel>(true)->text;
    }
    bool ResultShown() const { return Wheel().ResultPanel->activeInHierarchy(); }
    float WheelAngle() const { return Wheel().wheelBody->GetComponent<engine::ui::UiRect>()->rotation; }

    /// The slots carrying `type`, in slot order.
    std::vector<int> SlotsOf(Types type) const {
        std::vector<int> slots;
        for (std::size_t k = 0; k < Wheel().wheelItems.size(); ++k)
            if (Wheel().wheelItems[k]->GetComponent<Zendrik::WofItemController>()->itemType == type)
                slots.push_back(static_cast<int>(k));
        return slots;
    }
    /// Seeds the generator so that the next draw of a slot gives `slot`.
    static void SeedForSlot(int slot) {
        for (std::uint64_t seed = 1;; ++seed) {
            engine::Random::Seed(seed);
            if (engine::Random::Range(0, WofController::totalWheelItems) != slot) continue;
            engine::Random::Seed(seed);
            return;
        }
    }
    /// Steps frames until the result panel shows (at most `limit` seconds); the seconds it took.
    double RunUntilResult(double limit = 5) {
        int frames = 0;
        while (!ResultShown() && frames < limit * 60) {
            Frames(1);
            ++frames;
        }
        return frames * audio_test::kFrame;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt_.Frame(audio_test::kFrame);
            NoteVoices();
        }
    }
    /// How many times effect `sfx` has been played since the fixture began.
    int Played(int sfx) const {
        NoteVoices();
        int n = 0;
        for (const auto& [id, name] : seenVoices_) n += name == "sfx" + std::to_string(sfx);
        return n;
    }
    static std::string Profile() {
        std::ostringstream out;
        ProfileStore::PrintAll(out);
        return out.str();
    }

    void NoteVoices() const {
        for (const auto& voice : Voices()) seenVoices_.emplace(voice.id, voice.clip.name());
    }

    std::vector<engine::AudioClip> effects_;
    mutable std::map<engine::VoiceId, std::string> seenVoices_;
    engine::ObjectHandle panel_;
    int closeRequests_ = 0;
};

}  // namespace wheel_test
