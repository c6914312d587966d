/*
 * Runs the menu screen. Awake takes the animators, switches the panels off and reads the name, and
 * Start then fills the labels from ProfileStore. Panels share one pattern: opening activates the
 * object and plays its in-animation, while closing plays the out-animation and switches the object
 * off kPanelCloseSeconds later, through a coroutine or a named Invoke. A match starts through
 * LoadGame, which goes by way of the help panel when the profile has no record of it being shown.
 * What has to outlast the scene, such as the mode and the pending autostart, is kept in the
 * profile.
 */
#include "menu/menu_manager.hpp"

#include <cmath>

#include "audio/sfx_player.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/number_format.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "profile/player_name.hpp"
#include "profile/profile_store.hpp"
#include "progression/xp_manager.hpp"
#include "menu/settings_panel.hpp"
#include "menu/settings_tabs.hpp"
#include "engine/ui/canvas_group.hpp"

namespace Zendrik {
namespace {

void SetText(const engine::Ref<engine::ui::TextLabel>& label, const std::string& text) {
    if (engine::ui::TextLabel* l = label.Get()) l->text = text;
}

// A key that was never written counts as 0, so a new profile still gets a figure for each
// statistic.
std::string Grouped(const char* key) { return engine::GroupedDigits(ProfileStore::ReadInt(key, 0)); }

}  // namespace

void MenuManager::PlayClick() {
    if (SfxPlayer::instance) SfxPlayer::instance->PlaySfx(kClickSfx, 1);
}

void MenuManager::PlayState(const engine::Ref<engine::ui::Animator>& animator, const char* state) {
    if (engine::ui::Animator* a = animator.Get()) a->Play(state);
}

// Finds the animator on each call. The settings and mode panels use this because they have no
// stored Ref, unlike the help, audio, wheel and profile panels.
void MenuManager::PlayStateOn(engine::ObjectHandle object, const char* state) {
    if (engine::GameObject* o = object.Get())
        if (auto* a = o->GetComponent<engine::ui::Animator>()) a->Play(state);
}

void MenuManager::SetActive(engine::ObjectHandle object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void MenuManager::Awake() {
    canFastStart = true;
    isHelpPanelVisible = false;
    // The time scale is held by the runtime rather than by this scene, so the menu sets normal
    // speed itself instead of relying on whatever ran before.
    gameObject().runtime().time().timeScale = 1;
    engine::Application::SetTargetFrameRate(60);
    // Gives null for an unset panel or one without an Animator. PlayState checks before playing,
    // so such a panel still opens and closes, just without animation.
    auto animatorOf = [](engine::ObjectHandle object) -> engine::ui::Animator* {
        engine::GameObject* o = object.Get();
        return o ? o->GetComponent<engine::ui::Animator>() : nullptr;
    };
    hpAnim = animatorOf(helpPanel);
    abAnim = animatorOf(audioButtons);
    wheelAnim = animatorOf(wheelPanel);
    profileAnim = animatorOf(profilePanel);
    for (engine::ObjectHandle panel : {helpPanel, settingsPanel, audioButtons, wheelPanel, profilePanel, modeSelectionPanel})
        SetActive(panel, false);
    playerName = ReadPlayerName();
}

void MenuManager::Start() {
    // The level and the next threshold are both worked out from the stored experience, so only
    // that one number has to be kept.
    currentXP = ProfileStore::ReadInt("PlayerCurrentXP", 0);
    currentLevel = XpManager::GetLevelByXP(currentXP);
    nextLevelXP = XpManager::GetNextLevelXP(currentXP);
    SetText(playerNameUI, playerName);
    if (engine::ui::InputField* field = playerNameInputfieldUI.Get()) field->SetTextWithoutNotify(playerName);
    SetText(playerMoneyUI, std::to_string(ProfileStore::ReadInt("PlayerCoins", 0)));
    SetText(playerBestScoreUI, std::to_string(ProfileStore::ReadInt("SavedBestScore", 0)));
    SetText(playerXPUI, std::to_string(currentXP) + "/" + std::to_string(nextLevelXP));
    SetText(playerLevelUI, std::to_string(currentLevel));
    // The casts matter: dividing the integers would leave the bar at 0 until the threshold was
    // reached. With 150 of 600 points the fill is 0.25.
    if (engine::ui::Image* bar = xpBarUI.Get())
        bar->SetFillAmount(static_cast<float>(currentXP) / static_cast<float>(nextLevelXP));
}

void MenuManager::Update() {
    // Not while the name is being typed: a space there is a letter, not a start.
    if (engine::Input::GetKeyDown(engine::KeyCode::Space) && canFastStart && !isHelpPanelVisible &&
        engine::ui::InputField::Focused() == nullptr && !SettingsPanel::isWaitingForKey) {
        // Cleared before loading, because LoadGameCo waits 0.3 seconds and a second press in that
        // time would start another load. Awake sets it again.
        canFastStart = false;
        LoadGame(0);
    }
}

void MenuManager::LoadGame(std::int32_t mode) {
    PlayClick();
    if (ProfileStore::ReadInt("TutorialIsShown", 0) != 0) {
        StartCoroutine(LoadGameCo(mode));
        return;
    }
    // Kept in the profile until the help panel closes, when HideHelpPanelCo reads it and starts
    // the match that was put off here.
    ProfileStore::WriteInt("AutoplayTheGameAfterTutorial", 1);
    DisplayHelpPanel();
}

engine::Coroutine MenuManager::LoadGameCo(std::int32_t mode) {
    // LoadScene is given only a scene name, so the mode is handed on through the profile and must
    // be stored before the scene changes.
    ProfileStore::WriteInt("GameModeID", mode);
    co_await engine::WaitForSeconds(0.3f);
    gameObject().runtime().LoadScene("Game");
}

void MenuManager::DisplayHelpPanel() {
    PlayClick();
    SetActive(helpPanel, true);
    PlayState(hpAnim, "HelpPanelIn");
    isHelpPanelVisible = true;
    // Written after the panel is switched on, because HelpPanel::OnEnable reads this value. Set
    // earlier, it would show the close button from the first page even on a first viewing.
    ProfileStore::WriteInt("TutorialIsShown", 1);
}

void MenuManager::HideHelpPanel() {
    PlayClick();
    PlayState(hpAnim, "HelpPanelOut");
    StartCoroutine(HideHelpPanelCo());
}

engine::Coroutine MenuManager::HideHelpPanelCo() {
    co_await engine::WaitForSeconds(kPanelCloseSeconds);
    // Held true until the out-animation's time is over, so Space cannot start a match while the
    // panel is still closing.
    isHelpPanelVisible = false;
    SetActive(helpPanel, false);
    if (ProfileStore::ReadInt("AutoplayTheGameAfterTutorial", 0) == 1) {
        // Reset before the match starts, so that opening and closing the help slides on a later
        // visit does not start one too.
        ProfileStore::WriteInt("AutoplayTheGameAfterTutorial", 0);
        StartCoroutine(LoadGameCo(0));
    }
}

void MenuManager::ClickOnAudioSettingButton() {
    PlayClick();
    if (isAudioButtonsVisible) HideAudioButtons();
    else DisplayAudioButtons();
}

void MenuManager::DisplayAudioButtons() {
    SetActive(audioButtons, true);
    isAudioButtonsVisible = true;
    PlayState(abAnim, "AudioButtonsIn");
}

void MenuManager::HideAudioButtons() {
    PlayState(abAnim, "AudioButtonsOut");
    StartCoroutine(HideAudioButtonsCo());
}

engine::Coroutine MenuManager::HideAudioButtonsCo() {
    co_await engine::WaitForSeconds(kPanelCloseSeconds);
    // The flag changes only after the wait, together with the object, so it stays true while the
    // out-animation plays.
    isAudioButtonsVisible = false;
    SetActive(audioButtons, false);
}

void MenuManager::DisplaySettingsPanel() {
    PlayClick();
    SetActive(settingsPanel, true);
    PlayStateOn(settingsPanel, "SettingsPanelPopIn");
    // Each opening begins on the first tab, whichever one was chosen last time.
    SelectSettingsPanelByTabID(0);
    ShowTab(0);
}

void MenuManager::SelectSettingsPanelByTabID(std::int32_t tab) {
    SelectSettingsPage(availableSubPanels, settingTabButtons, availableTabSprites, tab);
}

void MenuManager::ShowTab(std::int32_t tab) { MarkSelectedTab(settingTabButtons, availableTabSprites, tab); }

void MenuManager::CloseSettingsPanel() {
    PlayClick();
    PlayStateOn(settingsPanel, "SettingsPanelPopOut");
    // Invoke finds the method by this text, so it must match an entry in the header's ENGINE_CALLS
    // list. Renaming the method means changing both.
    Invoke("CloseSettingsPanelDelayed", kPanelCloseSeconds);
}

void MenuManager::CloseSettingsPanelDelayed() { SetActive(settingsPanel, false); }

void MenuManager::DisplayWheelOfFortunePanel() {
    PlayClick();
    SetActive(wheelPanel, true);
    PlayState(wheelAnim, "WofPanelPopIn");
}

void MenuManager::CloseWheelOfFortunePanel() {
    PlayClick();
    PlayState(wheelAnim, "WofPanelPopOut");
    Invoke("CloseWheelOfFortunePanelDelayed", kPanelCloseSeconds);
}

void MenuManager::CloseWheelOfFortunePanelDelayed() { SetActive(wheelPanel, false); }

void MenuManager::DisplayPlayerProfilePanel() {
    PlayClick();
    SetActive(profilePanel, true);
    PlayState(profileAnim, "ProfilePopIn");
    // Read at each opening rather than in Start, so the panel shows what the profile holds at that
    // moment.
    SetText(ppGamesPlayedUI, Grouped("GamesPlayed"));
    SetText(ppKillsUI, Grouped("TotalKills"));
    SetText(ppBestScoreUI, Grouped("SavedBestScore"));
    SetText(ppCollectedFoodUI, Grouped("CollectedFood"));
    SetText(ppTotalPlayTimeUI, FormatPlayTime(ProfileStore::ReadInt("TotalPlayTime", 0)));
}

void MenuManager::ClosePlayerProfilePanel() {
    PlayClick();
    PlayState(profileAnim, "ProfilePopOut");
    Invoke("ClosePlayerProfilePanelDelayed", kPanelCloseSeconds);
}

void MenuManager::ClosePlayerProfilePanelDelayed() { SetActive(profilePanel, false); }

void MenuManager::OpenModeSelectionPanel() {
    PlayClick();
    SetActive(modeSelectionPanel, true);
    PlayStateOn(modeSelectionPanel, "ModesPopIn");
}

void MenuManager::CloseModeSelectionPanel() {
    PlayClick();
    PlayStateOn(modeSelectionPanel, "ModesPopOut");
    Invoke("CloseModeSelectionPanelDelayed", kPanelCloseSeconds);
}

void MenuManager::CloseModeSelectionPanelDelayed() { SetActive(modeSelectionPanel, false); }

void MenuManager::OpenSkinPanel() { gameObject().runtime().LoadScene("Skins"); }

void MenuManager::OpenBoosterShop() { gameObject().runtime().LoadScene("BoosterShop"); }

void MenuManager::OnEditUsernameUI(const std::string& value) { engine::Log("Editing username: " + value); }

// Stores the name first, then refreshes through ReadPlayerName, the same reader Awake uses. The
// label and the input field therefore show the name as the profile gives it back.
void MenuManager::OnFinishedEditingUsernameUI(const std::string& value) {
    engine::Log("FINISHED Editing username: " + value);
    playerName = value;
    ProfileStore::WriteText("PlayerName", value);
    engine::Log("New playername saved! ==> " + ProfileStore::ReadText("PlayerName", ""));
    UpdatePlayernameOnUI();
}

void MenuManager::UpdatePlayernameOnUI() {
    playerName = ReadPlayerName();
    SetText(playerNameUI, playerName);
    if (engine::ui::InputField* field = playerNameInputfieldUI.Get()) field->SetTextWithoutNotify(playerName);
}

// Each part is cut down, never rounded up. For 3725 seconds, 3725 / 3600 gives 1 hour, the
// remaining 125 / 60 gives 2 minutes, and 3725 modulo 60 leaves 5 seconds: "01:02:05".
std::string MenuManager::FormatPlayTime(std::int32_t totalSeconds) {
    const float t = static_cast<float>(totalSeconds);
    const auto hours = static_cast<std::int64_t>(std::trunc(t / 3600.0f));
    const auto minutes = static_cast<std::int64_t>(std::trunc(static_cast<float>(totalSeconds % 3600) / 60.0f));
    const auto seconds = static_cast<std::int64_t>(std::floor(std::fmod(t, 60.0f)));
    return engine::ZeroPadded(hours, 2) + ":" + engine::ZeroPadded(minutes, 2) + ":" + engine::ZeroPadded(seconds, 2);
}

}  // namespace Zendrik
