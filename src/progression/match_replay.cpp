#include "progression/match_replay.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/world_recording.hpp"
#include "match/game_controller.hpp"

namespace Zendrik {

namespace {
engine::WorldRecording& Recording() { return engine::Runtime::Current().worldRecording(); }

bool Shown(const engine::ObjectHandle& h) {
    const engine::GameObject* o = h.Get();
    return o && o->activeInHierarchy();
}
}  // namespace

void MatchReplay::Awake() {
    instance = this;
    if (engine::GameObject* l = layer.Get()) l->SetActive(false);
}

void MatchReplay::OnDestroy() {
    if (instance == this) instance = nullptr;
    // The next scene has no use for the frames: give their memory back.
    Recording().Clear();
}

void MatchReplay::Start() {
    Recording().Start(kKeptSeconds);
    ShowReplayButton(false);
}

bool MatchReplay::offered() const { return frozen_ && Recording().HasFrames(); }

void MatchReplay::LateUpdate() {
    if (frozen_) return;
    // After the update the panel may have been shown this frame: it decides with the field kept.
    if (GameController::isGameFinished) sinceEnd_ += engine::Time::deltaTime();
    if (sinceEnd_ >= kAfterEndSeconds || Shown(panel)) Freeze();
}

void MatchReplay::Freeze() {
    frozen_ = true;
    Recording().Freeze();
    ShowReplayButton(Recording().HasFrames());
}

void MatchReplay::ShowReplayButton(bool shown) {
    if (engine::GameObject* b = replayButton.Get()) b->SetActive(shown);
    if (engine::ui::UiRect* w = window.Get()) w->sizeDelta.y = windowHeight + (shown ? replayRowHeight : 0);
}

bool MatchReplay::Play() {
    if (playing_ || !offered() || !Recording().Play(kRate)) return false;
    playing_ = true;
    startedFrame_ = engine::Time::frameCount();
    if (engine::ui::CanvasGroup* g = panelGroup.Get()) {
        g->alpha = 0;
        g->interactable = false;
        g->blocksRaycasts = false;
    }
    HideHud(true);
    if (engine::ui::Image* fill = progressFill.Get()) fill->SetFillAmount(0);
    if (engine::GameObject* l = layer.Get()) l->SetActive(true);
    return true;
}

void MatchReplay::Skip() {
    // The panel comes back on the next frame, once the key or button that skipped is no longer
    // new: this frame's Escape or A would otherwise also press a button on it.
    if (playing_) skipping_ = true;
}

void MatchReplay::Finish() {
    playing_ = skipping_ = false;
    if (engine::GameObject* l = layer.Get()) l->SetActive(false);
    HideHud(false);
    if (engine::ui::CanvasGroup* g = panelGroup.Get()) {
        g->alpha = 1;
        g->interactable = true;
        g->blocksRaycasts = true;
    }
}

void MatchReplay::HideHud(bool hidden) {
    engine::GameObject* hud = GameController::instance ? GameController::instance->mainCanvas.Get() : nullptr;
    if (!hud) return;
    engine::ui::CanvasGroup* g = hud->GetComponent<engine::ui::CanvasGroup>();
    if (!g) g = &hud->AddComponent<engine::ui::CanvasGroup>();
    if (hidden) {
        hudAlpha_ = g->alpha;
        hudBlocked_ = g->blocksRaycasts;
        g->alpha = 0;
        g->blocksRaycasts = false;
    } else {
        g->alpha = hudAlpha_;
        g->blocksRaycasts = hudBlocked_;
    }
}

bool MatchReplay::SkipPressed() const {
    // The key or button that pressed the replay button is still down on its first frame.
    if (engine::Time::frameCount() <= startedFrame_) return false;
    using engine::Input;
    using engine::KeyCode;
    using engine::PadButton;
    return Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space) ||
           Input::Pad().ButtonDown(PadButton::B) || Input::Pad().ButtonDown(PadButton::A);
}

void MatchReplay::Update() {
    if (!playing_) return;
    if (skipping_ || !Recording().playing()) {
        Recording().Stop();
        Finish();
        return;
    }
    if (SkipPressed()) Skip();
    if (engine::ui::Image* fill = progressFill.Get()) fill->SetFillAmount(Recording().progress());
}

}  // namespace Zendrik
