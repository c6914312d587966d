#include "match/pause_controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/camera_shaker.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_rect.hpp"
#include "match/game_controller.hpp"
#include "menu/settings_panel.hpp"
#include "menu/settings_tabs.hpp"

namespace Zendrik {

using engine::Input;
using engine::KeyCode;

void PauseController::Awake() {
    instance = this;
    // Only losses from now on count: one before the match began is no reason to pause it.
    focusLossesSeen_ = engine::Application::focusLossCount();
}

void PauseController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PauseController::Update() {
    const std::uint64_t losses = engine::Application::focusLossCount();
    if (losses != focusLossesSeen_) {
        focusLossesSeen_ = losses;
        if (state_ == State::Running) {
            if (Pause()) engine::Log("The match is paused: the game lost focus");
        } else if (state_ == State::CountingDown) {
            state_ = State::Paused;  // a countdown nobody watches must not end the pause
            ShowOverlay();
        }
    }

    // P is a booster key in developer runs; there only Esc pauses.
    const bool escape = Input::GetKeyDown(KeyCode::Escape) || engine::Input::Pad().ButtonDown(engine::PadButton::Start);
    const bool toggle = escape || (!engine::Application::isEditor() && Input::GetKeyDown(KeyCode::P));
    if (KeysBelongToSettings()) {
        // Escape or Start leave the settings for the pause panel; the match stays paused.
    } else if (SettingsOpen()) {
        if (escape) CloseSettings();
    } else if (toggle) {
        TogglePause();
    } else if (state_ == State::Paused && !FocusOnAnotherButton() &&
               (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space))) {
        Resume();
    }

    if (state_ != State::CountingDown) return;
    // Real seconds: the match's own time stands still until the countdown is over.
    countdownLeft_ -= engine::Time::unscaledDeltaTime();
    if (countdownLeft_ <= 0) {
        FinishResume();
        return;
    }
    ShowOverlay();
}

bool PauseController::FocusOnAnotherButton() {
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    if (!events || !events->focus().ringVisible()) return false;
    const engine::GameObject* focused = events->focus().focused();
    return focused && focused->name != kResumeButtonName;
}

void PauseController::TogglePause() {
    switch (state_) {
    case State::Running: Pause(); break;
    case State::Paused: Resume(); break;
    case State::CountingDown:
        state_ = State::Paused;
        ShowOverlay();
        break;
    }
}

bool PauseController::CanPause() const {
    if (state_ != State::Running || !GameController::instance) return false;
    if (!(GameController::isGameStarted || frozen_) || GameController::isGameFinished) return false;
    const engine::GameObject* loading = loadingPanel.Get();
    return !loading || !loading->activeInHierarchy();
}

bool PauseController::Pause() {
    if (!CanPause()) return false;
    state_ = State::Paused;
    ShowOverlay();
    ApplyAtEndOfFrame();
    return true;
}

void PauseController::Resume() {
    if (state_ != State::Paused) return;
    if (engine::GameObject* settings = Parts() ? Parts()->settings.Get() : nullptr) settings->SetActive(false);
    state_ = State::CountingDown;
    countdownLeft_ = static_cast<float>(countdownSeconds);
    ShowOverlay();
}

void PauseController::FinishResume() {
    state_ = State::Running;
    countdownLeft_ = 0;
    if (engine::GameObject* o = overlay_.Get()) o->SetActive(false);
    ApplyAtEndOfFrame();
}

void PauseController::ApplyAtEndOfFrame() {
    if (applyPending_) return;
    applyPending_ = true;
    StartCoroutine(ApplyCo());
}

engine::Coroutine PauseController::ApplyCo() {
    co_await engine::EndOfFrame();
    applyPending_ = false;
    if (state_ != State::Running && GameController::isGameFinished && !frozen_) {
        // The match ended in the very frame it was paused: its end plays out, unpaused.
        state_ = State::Running;
        if (engine::GameObject* o = overlay_.Get()) o->SetActive(false);
        co_return;
    }
    const bool wanted = state_ != State::Running;
    if (wanted == frozen_) co_return;
    frozen_ = wanted;
    if (frozen_) {
        savedTimeScale_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
        // The match's per-frame work (steering, boosting, bots, clock, score) waits for this flag.
        GameController::isGameStarted = false;
        SettleCameraShake();
    } else {
        GameController::isGameStarted = true;
        engine::Time::SetTimeScale(savedTimeScale_);
    }
}

void PauseController::RestartMatch() {
    if (state_ != State::Paused || !GameController::instance) return;
    // The new match sets its own time scale when its controller is created.
    GameController::instance->Restart();
}

void PauseController::LeaveToMenu() {
    if (state_ != State::Paused || !GameController::instance) return;
    GameController::instance->LoadMenu();
}

PauseOverlayParts* PauseController::Parts() const {
    engine::GameObject* root = overlay_.Get();
    return root ? root->GetComponent<PauseOverlayParts>() : nullptr;
}

bool PauseController::SettingsOpen() const {
    const PauseOverlayParts* parts = Parts();
    const engine::GameObject* settings = parts ? parts->settings.Get() : nullptr;
    return settings && settings->activeInHierarchy();
}

bool PauseController::KeysBelongToSettings() const {
    return SettingsPanel::isWaitingForKey || settingsClosedFrame_ == engine::Time::frameCount();
}

void PauseController::OpenSettings() {
    PauseOverlayParts* parts = state_ == State::Paused ? Parts() : nullptr;
    engine::GameObject* settings = parts ? parts->settings.Get() : nullptr;
    if (!settings || settings->activeSelf()) return;
    settings->SetActive(true);
    if (auto* animator = settings->GetComponent<engine::ui::Animator>()) animator->Play("SettingsPanelPopIn");
    SelectSettingsTab(0);
}

void PauseController::CloseSettings() {
    PauseOverlayParts* parts = Parts();
    engine::GameObject* settings = parts ? parts->settings.Get() : nullptr;
    if (!settings || !settings->activeSelf()) return;
    // At once, not after the pop-out: the pause panel is what the player works next.
    settings->SetActive(false);
    settingsClosedFrame_ = engine::Time::frameCount();
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    if (engine::GameObject* resume = parts->resumeButton.Get(); resume && events && events->focus().ringVisible())
        events->focus().Focus(*resume);
}

void PauseController::SelectSettingsTab(int tab) {
    if (PauseOverlayParts* parts = Parts()) SelectSettingsPage(parts->settingsPages, parts->settingsTabs, parts->tabSprites, tab);
}

int PauseController::CountdownNumber() const {
    if (state_ != State::CountingDown) return 0;
    return static_cast<int>(std::ceil(countdownLeft_));
}

void PauseController::EnsureOverlay() {
    if (overlay_.Get() || !overlayTemplate) return;
    overlay_ = engine::Runtime::Current().Instantiate(overlayTemplate, {}, engine::Quat::Identity());
}

void PauseController::ShowOverlay() {
    EnsureOverlay();
    engine::GameObject* root = overlay_.Get();
    if (!root) return;
    root->SetActive(true);
    auto* parts = root->GetComponent<PauseOverlayParts>();
    if (!parts) return;
    const bool counting = state_ == State::CountingDown;
    if (engine::GameObject* panel = parts->panel.Get()) panel->SetActive(!counting);
    if (engine::ui::Image* dim = parts->dimmer.Get()) dim->color.a = counting ? countdownDimAlpha : pausedDimAlpha;
    engine::ui::TextLabel* number = parts->countdown.Get();
    if (!number) return;
    number->gameObject().SetActive(counting);
    if (!counting) return;
    number->text = std::to_string(CountdownNumber());
    // Each number lands big and settles within its second.
    const float intoSecond = static_cast<float>(CountdownNumber()) - countdownLeft_;
    const float pop = 1.0f + 0.6f * std::max(0.0f, 1.0f - intoSecond * 4.0f);
    if (auto* r = number->gameObject().GetComponent<engine::ui::UiRect>()) r->scale = {pop, pop};
}

void PauseController::SettleCameraShake() {
    // A shake steps on every frame, frozen time or not; left running it would jitter the view
    // for the whole pause. Its last moments are not worth keeping.
    CameraShaker* shaker = CameraShaker::instance;
    if (!shaker || !shaker->isShaking || !shaker->camTransform) return;
    shaker->StopAllCoroutines();
    const engine::Vec3 now = shaker->camTransform->localPosition();
    shaker->camTransform->SetLocalPosition({shaker->originalPos.x, shaker->originalPos.y, now.z});
    shaker->isShaking = false;
}

}  // namespace Zendrik
