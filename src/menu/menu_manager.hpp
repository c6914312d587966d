#pragma once
// The menu between matches: the player's coins, best score, experience and name, the panels
// (help slides, audio switches, settings with tabs, the wheel, statistics, mode choice), the way
// to both shops, and the start of a match. A player who has never seen the help slides is shown
// them first; closing them starts the match.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text_label.hpp"

namespace Zendrik {

class MenuManager : public engine::Component {
public:
    /// A panel's out-animation plays this long before the panel is switched off.
    static constexpr float kPanelCloseSeconds = 0.5f;
    /// The click sound of the menu's controls.
    static constexpr int kClickSfx = 10;

    bool canFastStart = true;
    engine::Ref<engine::ui::TextLabel> playerNameUI;
    engine::Ref<engine::ui::InputField> playerNameInputfieldUI;
    engine::Ref<engine::ui::TextLabel> playerMoneyUI, playerBestScoreUI, playerXPUI, playerLevelUI;
    engine::Ref<engine::ui::Image> xpBarUI;

    engine::ObjectHandle helpPanel;
    engine::Ref<engine::ui::Animator> hpAnim;
    bool isHelpPanelVisible = false;

    engine::ObjectHandle audioButtons;
    engine::Ref<engine::ui::Animator> abAnim;
    bool isAudioButtonsVisible = false;

    engine::ObjectHandle settingsPanel;
    std::vector<engine::ObjectHandle> availableSubPanels;
    std::vector<engine::Ref<engine::ui::Button>> settingTabButtons;
    /// 0: the look of the selected tab; 1: the look of the others.
    std::vector<engine::Sprite> availableTabSprites;

    engine::ObjectHandle wheelPanel;
    engine::Ref<engine::ui::Animator> wheelAnim;

    engine::ObjectHandle profilePanel;
    engine::Ref<engine::ui::Animator> profileAnim;
    engine::Ref<engine::ui::TextLabel> ppGamesPlayedUI, ppTotalPlayTimeUI, ppKillsUI, ppBestScoreUI, ppCollectedFoodUI;

    engine::ObjectHandle modeSelectionPanel;

    std::int32_t currentXP = 0, nextLevelXP = 0, currentLevel = 0;
    std::string playerName;

    void Awake() override;
    void Start() override;
    void Update() override;

    void LoadGame(std::int32_t mode);
    void DisplayHelpPanel();
    void HideHelpPanel();
    void ClickOnAudioSettingButton();
    void DisplayAudioButtons();
    void HideAudioButtons();
    void DisplaySettingsPanel();
    void SelectSettingsPanelByTabID(std::int32_t tab);
    void CloseSettingsPanel();
    void DisplayWheelOfFortunePanel();
    void CloseWheelOfFortunePanel();
    void DisplayPlayerProfilePanel();
    void ClosePlayerProfilePanel();
    void OpenModeSelectionPanel();
    void CloseModeSelectionPanel();
    void OpenSkinPanel();
    void OpenBoosterShop();
    void OnEditUsernameUI(const std::string& value);
    void OnFinishedEditingUsernameUI(const std::string& value);
    void UpdatePlayernameOnUI();

    void CloseSettingsPanelDelayed();
    void CloseWheelOfFortunePanelDelayed();
    void ClosePlayerProfilePanelDelayed();
    void CloseModeSelectionPanelDelayed();

    engine::Coroutine LoadGameCo(std::int32_t mode);
    engine::Coroutine HideHelpPanelCo();
    engine::Coroutine HideAudioButtonsCo();

    /// "hh:mm:ss" of a play time in seconds, hours growing past two digits when they must.
    static std::string FormatPlayTime(std::int32_t totalSeconds);

    ENGINE_CALLS(MenuManager, ENGINE_CALL(CloseSettingsPanelDelayed), ENGINE_CALL(CloseWheelOfFortunePanelDelayed),
                 ENGINE_CALL(ClosePlayerProfilePanelDelayed), ENGINE_CALL(CloseModeSelectionPanelDelayed))

private:
    static void PlayClick();
    static void PlayState(const engine::Ref<engine::ui::Animator>& animator, const char* state);
    static void PlayStateOn(engine::ObjectHandle object, const char* state);
    static void SetActive(engine::ObjectHandle object, bool active);
    void ShowTab(std::int32_t tab);
};

}  // namespace Zendrik
