/*
 * Builds the menu's modal panels (modes, statistics, settings) and its audio switches. Panels
 * start from MakeModal, add their rows or cards, and store handles and label Refs in the menu
 * manager or the settings component, which work on the widgets from then on. Tables with pointers
 * to members pair a row with the field that receives its label, so adding a row needs no new
 * wiring code. The settings panel is made in two steps: MakeSettingsPanel knows nothing of the
 * menu, and BuildSettingsPanel connects the result to it. Callbacks capture Refs and values by
 * copy, as they outlive the builders.
 */
#include "content/menu_panels_content.hpp"

#include <string>

#include "audio/button_state_controller.hpp"
#include "content/assets.hpp"
#include "content/screen_kit.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/ui.hpp"
#include "menu/settings_panel.hpp"

namespace content {

using engine::GameObject;
using engine::ui::TextAlignment;
using ui::Place;

namespace {

/// A modal panel: the dim layer and a window in the middle, with a title and a close button.
struct Modal {
    // These point at objects that the scene holds; the struct owns none of them and is meant for
    // use while building.
    GameObject* root = nullptr;
    GameObject* window = nullptr;
    engine::ui::Button* close = nullptr;
};

// Leaves the close button unbound, because what closing means differs between panels. The title is
// 200 narrower than the window, which keeps it clear of the button in the corner.
Modal MakeModal(GameObject& canvas, const std::string& name, engine::Vec2 size, const std::string& title) {
    Modal m;
    GameObject& root = ui::MakeRect(canvas, name, Place::Fill());
    // Made before the window so that the dim layer comes first among the root's children.
    kit::MakeDimmer(root);
    auto& window = kit::MakeWindow(root, "Window", Place::At({0.5f, 0.5f}, {}, size, {0.5f, 0.5f}));
    kit::MakeTitle(window.gameObject(), "Title", Place{{0, 1}, {1, 1}, {0, -20}, {-200, 84}, {0.5f, 1}}, title, 52);
    m.close = &kit::MakeIconButton(window.gameObject(), "CloseButton", Place::At({1, 1}, {-18, -18}, {84, 84}, {1, 1}),
                                   SpriteNamed("ui/icon_close"), true);
    m.root = &root;
    m.window = &window.gameObject();
    return m;
}

// `mode` is the number passed to LoadGame and also names the card's object; a card's place follows
// from its position in the table instead.
struct ModeCard {
    int mode;
    const char* name;
    const char* icon;
    const char* description;
};

}  // namespace

void BuildModeSelectionPanel(GameObject& canvas, Zendrik::MenuManager& menu) {
    MenuRef ref = &menu;
    Modal m = MakeModal(canvas, "ModeSelectionPanel", {1040, 860}, "CHOOSE A MODE");
    Bind(*m.close, ref, [](Zendrik::MenuManager& mm) { mm.CloseModeSelectionPanel(); });
    const ModeCard cards[] = {
        {0, "TIMED", "ui/clock", "Two minutes on the clock. Be as long as you can when time runs out."},
        {1, "ENDLESS", "", "No clock at all. Grow, hunt and survive as long as you dare."},
        {2, "BIG START", "ui/trophy", "Every snake starts 100 long and the field has no food: grow only by kills."},
        {3, "SCARCE FOOD", "", "Only 300 pellets, never replaced, and two minutes to make the most of them."},
        {4, "ELIMINATION", "ui/skull", "80 rivals and no replacements. Be the last snake alive."},
    };
    constexpr float kW = 310, kH = 330, kGap = 20;
    for (std::size_t i = 0; i < std::size(cards); ++i) {
        const ModeCard& c = cards[i];
        // Three cards on the first row, two centred below.
        const int row = i < 3 ? 0 : 1;
        // These counts fit a table of five: a sixth card would land to the right of the second row
        // and leave it off centre.
        const int inRow = row == 0 ? 3 : 2;
        const int col = row == 0 ? static_cast<int>(i) : static_cast<int>(i) - 3;
        // Centres a row about 0. With a pitch of 330, three cards get -330, 0 and 330, and two get
        // -165 and 165.
        const float x = (static_cast<float>(col) - (inRow - 1) * 0.5f) * (kW + kGap);
        // The rows come out at 180 and -170, then 60 lower where the card is placed, to make room
        // for the title. Cards 330 tall thus span -45 to 285 and -395 to -65, inside a window that
        // ends at -430.
        const float y = 180 - static_cast<float>(row) * (kH + kGap);
        auto& card = kit::MakeWindow(*m.window, std::string("Mode") + std::to_string(c.mode),
                                     Place::At({0.5f, 0.5f}, {x, y - 60}, {kW, kH}, {0.5f, 0.5f}), {0.75f, 0.85f, 1, 1});
        GameObject& g = card.gameObject();
        auto& disc = ui::MakeImage(g, "Icon", Place::At({0.5f, 1}, {0, -18}, {96, 96}, {0.5f, 1}), SpriteNamed("ui/icon_bg_dark"));
        disc.preserveAspect = true;
        // The disc and its icon lie over the card's button, so they must not catch the press
        // themselves.
        disc.raycastTarget = false;
        // Tests the first character: a card without an icon name gets a text mark instead, the
        // infinity sign for mode 1 and three dots for any other.
        if (*c.icon) {
            auto& icon = ui::MakeImage(disc.gameObject(), "Picture", Place{{0.2f, 0.2f}, {0.8f, 0.8f}, {}, {0, 0}, {0.5f, 0.5f}},
                                       SpriteNamed(c.icon));
            icon.preserveAspect = true;
            icon.raycastTarget = false;
        } else {
            ui::MakeLabel(disc.gameObject(), "Mark", Place::Fill(), c.mode == 1 ? "\u221E" : "\u2022\u2022\u2022", 56,
                          TextAlignment::MiddleCenter, true);
        }
        auto& name = kit::MakeTitle(g, "Name", Place{{0, 1}, {1, 1}, {0, -122}, {-20, 48}, {0.5f, 1}}, c.name, 36);
        name.shadow = false;
        // Stretched over the card and then cut down: 310 by 330 becomes 270 by 140, starting 187
        // below the card's top. The name above it ends at 122 + 48 = 170.
        auto& text = ui::MakeLabel(g, "Description", Place{{0, 0}, {1, 1}, {0, -92}, {-40, -190}, {0.5f, 0.5f}}, c.description, 24,
                                   TextAlignment::UpperCenter);
        text.color = {0.85f, 0.9f, 1, 1};
        text.outline = false;
        // Copied out because `c` refers to a local table that is gone by the time a card is
        // pressed.
        const int mode = c.mode;
        Bind(g.AddComponent<engine::ui::Button>(), ref, [mode](Zendrik::MenuManager& mm) { mm.LoadGame(mode); });
    }
    kit::AddPopClips(*m.root, "ModesPopIn", "ModesPopOut");
    menu.modeSelectionPanel = m.root->handle();
}

// The value labels are handed to the menu manager through the table's member pointers; they read
// "0" until something sets them.
void BuildProfilePanel(GameObject& canvas, Zendrik::MenuManager& menu) {
    MenuRef ref = &menu;
    Modal m = MakeModal(canvas, "ProfilePanel", {760, 640}, "STATISTICS");
    Bind(*m.close, ref, [](Zendrik::MenuManager& mm) { mm.ClosePlayerProfilePanel(); });
    struct Row {
        const char* caption;
        // Names a field of the menu manager without needing an instance; it is combined with
        // `menu` at the end of the loop.
        engine::Ref<engine::ui::TextLabel> Zendrik::MenuManager::*field;
    };
    const Row rows[] = {
        {"Games played", &Zendrik::MenuManager::ppGamesPlayedUI}, {"Time played", &Zendrik::MenuManager::ppTotalPlayTimeUI},
        {"Rivals eaten", &Zendrik::MenuManager::ppKillsUI},       {"Best score", &Zendrik::MenuManager::ppBestScoreUI},
        {"Food eaten", &Zendrik::MenuManager::ppCollectedFoodUI},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Bands are 72 tall at a pitch of 88, so 16 stays free between them. The fifth starts at
        // -482 and ends at -554, within the window's 640.
        const float y = -130 - 88 * static_cast<float>(i);
        auto& band = ui::MakeImage(*m.window, std::string("Row") + std::to_string(i),
                                   Place{{0, 1}, {1, 1}, {0, y}, {-80, 72}, {0.5f, 1}}, SpriteNamed("ui/progress_bg"),
                                   {1, 1, 1, i % 2 == 0 ? 0.8f : 0.5f});
        band.type = engine::ui::ImageType::Sliced;
        // The caption takes the left 55 percent of the band and the value the rest, each inset
        // from the band's ends.
        auto& caption = ui::MakeLabel(band.gameObject(), "Caption", Place{{0, 0}, {0.55f, 1}, {28, 0}, {-28, 0}, {0, 0.5f}},
                                      rows[i].caption, 30, TextAlignment::MiddleLeft);
        caption.color = kit::kCaption;
        caption.outline = false;
        auto& value = ui::MakeLabel(band.gameObject(), "Value", Place{{0.55f, 0}, {1, 1}, {-24, 0}, {-24, 0}, {1, 0.5f}}, "0", 34,
                                    TextAlignment::MiddleRight, true);
        // Long values shrink from 34 to no less than 20 rather than wrap.
        value.fitOneLine = true;
        value.minFontSize = 20;
        // Stores the label in the manager's field that this row names, so two rows with the same
        // field would leave the first label unreachable.
        menu.*(rows[i].field) = &value;
    }
    kit::AddPopClips(*m.root, "ProfilePopIn", "ProfilePopOut");
    menu.profilePanel = m.root->handle();
}

namespace {

using SettingsRef = engine::Ref<Zendrik::SettingsPanel>;
using LabelField = engine::Ref<engine::ui::TextLabel> Zendrik::SettingsPanel::*;

/// Runs `action` on the settings panel if it still exists.
template <typename Action>
void BindSettings(engine::ui::Button& button, SettingsRef panel, Action action) {
    // Both captures are copies: the helper's parameters are gone when the press comes, and the Ref
    // is resolved anew each time.
    button.onClick.Subscribe([panel, action] {
        if (Zendrik::SettingsPanel* p = panel.Get()) action(*p);
    });
}

// With the gap below, rows repeat every 122: they start at -34, -156 and -278, and a third one
// ends at -378. The page is 480 tall and its hint begins 76 above the bottom, at -404, so a fourth
// row would run into the hint.
constexpr float kRowHeight = 100;
constexpr float kRowGap = 22;

/// A band with the setting's name on its left; the control goes on its right.
GameObject& MakeSettingRow(GameObject& page, int index, const char* caption) {
    // Counts down from the page's top edge, so `index` is the row's place on its own page and
    // starts from 0 on each.
    const float y = -34 - (kRowHeight + kRowGap) * static_cast<float>(index);
    auto& band = ui::MakeImage(page, std::string("Row") + std::to_string(index),
                               Place{{0, 1}, {1, 1}, {0, y}, {-60, kRowHeight}, {0.5f, 1}}, SpriteNamed("ui/progress_bg"),
                               {1, 1, 1, 0.8f});
    band.type = engine::ui::ImageType::Sliced;
    // Ends before the controls begin. In a band 800 wide the caption runs from 28 to 404, and the
    // controls take the last 372, from 428 on.
    auto& label = ui::MakeLabel(band.gameObject(), "Caption", Place{{0, 0}, {0.52f, 1}, {28, 0}, {-40, 0}, {0, 0.5f}}, caption,
                                30, TextAlignment::MiddleLeft);
    label.color = kit::kCaption;
    label.outline = false;
    label.fitOneLine = true;
    label.minFontSize = 18;
    return band.gameObject();
}

/// − value +: the value label sits between two small buttons at the row's right.
void MakeStepper(GameObject& row, SettingsRef panel, LabelField field, void (Zendrik::SettingsPanel::*step)(int)) {
    // Dereferenced without a test, so the panel must be alive during the build; the press
    // callbacks test it later.
    Zendrik::SettingsPanel& p = *panel.Get();
    // Measured from the band's right edge, the parts run from -372 to -280, -277 to -113 and -110
    // to -18. Together they are 354 wide, the same as the button of MakeValueButton, so the two
    // kinds of row line up.
    auto minus = kit::MakeTextButton(row, "Less", Place::At({1, 0.5f}, {-372, 0}, {92, 80}, {0, 0.5f}), "-", kit::kBlue, 56);
    auto plus = kit::MakeTextButton(row, "More", Place::At({1, 0.5f}, {-18, 0}, {92, 80}, {1, 0.5f}), "+", kit::kBlue, 44);
    // One member function serves both buttons and gets the direction as -1 or 1; keeping the value
    // in range is left to it.
    BindSettings(*minus.button, panel, [step](Zendrik::SettingsPanel& sp) { (sp.*step)(-1); });
    BindSettings(*plus.button, panel, [step](Zendrik::SettingsPanel& sp) { (sp.*step)(1); });
    auto& value = ui::MakeLabel(row, "Value", Place::At({1, 0.5f}, {-195, 0}, {164, 80}, {0.5f, 0.5f}), "", 34,
                                TextAlignment::MiddleCenter, true);
    value.fitOneLine = true;
    value.minFontSize = 18;
    // Gives the panel its label for this setting; the label is blank until text is put into it.
    p.*field = &value;
}

/// One wide button whose caption is the setting's value (a switch, or the key to press).
void MakeValueButton(GameObject& row, SettingsRef panel, LabelField field, void (Zendrik::SettingsPanel::*press)()) {
    Zendrik::SettingsPanel& p = *panel.Get();
    auto button = kit::MakeTextButton(row, "Value", Place::At({1, 0.5f}, {-18, 0}, {354, 80}, {1, 0.5f}), "", kit::kBlue, 32);
    button.label->fitOneLine = true;
    button.label->minFontSize = 18;
    BindSettings(*button.button, panel, [press](Zendrik::SettingsPanel& sp) { (sp.*press)(); });
    p.*field = button.label;
}

}  // namespace

// Returns the root, the close button, the tabs and the pages for the caller to connect; the tabs
// and the close button do nothing until then. The controls inside the pages are already bound to
// the settings component.
SettingsPanelParts MakeSettingsPanel(GameObject& parent) {
    SettingsPanelParts parts;
    Modal m = MakeModal(parent, "SettingsPanel", {940, 760}, "SETTINGS");
    parts.root = m.root;
    parts.close = m.close;
    // Attached to the window, not to the modal's root, before the rows are made, because each row
    // stores its label in this component.
    auto& settings = m.window->AddComponent<Zendrik::SettingsPanel>();
    SettingsRef panel = &settings;
    using SP = Zendrik::SettingsPanel;
    const char* const captions[] = {"SOUND & KEYS", "DISPLAY"};
    for (std::size_t i = 0; i < std::size(captions); ++i) {
        // Tabs start at 60 and 350; at 270 wide that leaves 20 between them.
        const float x = 60 + 290 * static_cast<float>(i);
        auto& tab = ui::MakeImage(*m.window, std::string("Tab") + std::to_string(i),
                                  Place::At({0, 1}, {x, -120}, {270, 80}, {0, 1}), SpriteNamed("ui/tab"));
        tab.type = engine::ui::ImageType::Sliced;
        // Inset, so a caption that shrinks to fit still keeps clear of the tab's rounded ends.
        auto& caption = ui::MakeLabel(tab.gameObject(), "Caption", Place{{0, 0}, {1, 1}, {0, 0}, {-32, -8}, {0.5f, 0.5f}},
                                      captions[i], 30, TextAlignment::MiddleCenter,
                                      true);
        caption.fitOneLine = true;
        caption.minFontSize = 18;
        // A tab and its page are added in the same pass, so equal positions in `tabs` and `pages`
        // belong together.
        parts.tabs.push_back(&tab.gameObject().AddComponent<engine::ui::Button>());

        // Both pages get the same rectangle and neither is hidden here; showing one at a time is
        // up to the caller's side. The top edge lies at 180 above the window's centre, exactly
        // where the tabs end: 380 - 120 - 80.
        auto& page = kit::MakeWindow(*m.window, std::string("SubPanel") + std::to_string(i),
                                     Place{{0, 0}, {1, 1}, {0, -60}, {-80, -280}, {0.5f, 0.5f}}, {0.8f, 0.85f, 1, 1});
        page.raycastTarget = false;
        GameObject& g = page.gameObject();
        // The position in `captions` decides the contents: the first page gets sound and keys, and
        // any other gets the display rows.
        if (i == 0) {
            MakeStepper(MakeSettingRow(g, 0, "Music volume"), panel, &SP::musicVolumeUI, &SP::StepMusicVolume);
            MakeStepper(MakeSettingRow(g, 1, "Sound volume"), panel, &SP::soundVolumeUI, &SP::StepSoundVolume);
            MakeValueButton(MakeSettingRow(g, 2, "Boost key"), panel, &SP::boostKeyUI, &SP::WaitForBoostKey);
            auto& hint = ui::MakeLabel(g, "Hint", Place{{0, 0}, {1, 0}, {0, 14}, {-60, 62}, {0.5f, 0}},
                                       "Steer toward the pointer; hold the left button or the boost key to boost. "
                                       "F11 switches full screen.",
                                       22, TextAlignment::MiddleCenter);
            hint.color = kit::kCaption;
            hint.outline = false;
        } else {
            MakeStepper(MakeSettingRow(g, 0, "Text size"), panel, &SP::textSizeUI, &SP::StepTextSize);
            MakeValueButton(MakeSettingRow(g, 1, "Reduced motion"), panel, &SP::reducedMotionUI, &SP::ToggleReducedMotion);
            MakeValueButton(MakeSettingRow(g, 2, "Colour-safe colours"), panel, &SP::colourSafeUI, &SP::ToggleColourSafe);
        }
        // Lets the clips below fade the page's contents as one.
        g.AddComponent<engine::ui::CanvasGroup>();
        auto& animator = g.AddComponent<engine::ui::Animator>();
        // Both pages use the same clip names, so code that switches pages can play them without
        // knowing which page it has. The page grows from 0.96 to full size while fading in, and
        // PopOut runs the reverse in a shorter time.
        animator.AddClip({"PopIn", 0.25f, false, {{0, {}, {0.96f, 0.96f}, 0}, {0.25f, {}, {1, 1}, 1}}});
        animator.AddClip({"PopOut", 0.15f, false, {{0, {}, {1, 1}, 1}, {0.15f, {}, {0.96f, 0.96f}, 0}}});
        parts.pages.push_back(g.handle());
    }
    kit::AddPopClips(*m.root, "SettingsPanelPopIn", "SettingsPanelPopOut");
    return parts;
}

// Adds what ties the settings panel to the menu: closing, choosing a tab, and the handles that the
// manager needs for both.
void BuildSettingsPanel(GameObject& canvas, Zendrik::MenuManager& menu) {
    MenuRef ref = &menu;
    const SettingsPanelParts parts = MakeSettingsPanel(canvas);
    Bind(*parts.close, ref, [](Zendrik::MenuManager& mm) { mm.CloseSettingsPanel(); });
    for (std::size_t i = 0; i < parts.tabs.size(); ++i) {
        // The id is the tab's position, which is also its page's position in `availableSubPanels`;
        // reordering one list without the other would open the wrong page.
        const auto id = static_cast<std::int32_t>(i);
        Bind(*parts.tabs[i], ref, [id](Zendrik::MenuManager& mm) { mm.SelectSettingsPanelByTabID(id); });
        // Appended, not assigned, so building the panel twice for one manager would leave the
        // first build's tabs in front and shift the ids.
        menu.settingTabButtons.push_back(parts.tabs[i]);
    }
    menu.availableSubPanels = parts.pages;
    menu.settingsPanel = parts.root->handle();
}

// Makes the two buttons without needing the menu: each carries its own state component, so
// `parent` can be any UI object.
void MakeAudioSwitches(GameObject& parent, const Place& musicPlace, const Place& soundPlace) {
    struct Switch {
        const char* name;
        const char* key;
        const char* off;
        const char* on;
        bool music;
        // Refers to the caller's argument, which is enough because the table is used up before the
        // function returns.
        const Place& place;
    };
    const Switch switches[] = {{"MusicButton", "MusicState", "ui/music_off", "ui/music_on", true, musicPlace},
                               {"SoundButton", "SoundState", "ui/sound_off", "ui/sound_on", false, soundPlace}};
    for (const Switch& s : switches) {
        engine::ui::Button& button = kit::MakeIconButton(parent, s.name, s.place, SpriteNamed(s.on), true);
        auto& state = button.gameObject().AddComponent<Zendrik::ButtonStateController>();
        // The order matters: index 0 is the off picture and index 1 the on picture.
        state.availableStates = {SpriteNamed(s.off), SpriteNamed(s.on)};
        // Takes the button's first child as the picture to swap, so MakeIconButton has to keep
        // creating the icon first.
        state.buttonImage = button.gameObject().transform().children().front();
        state.prefsCode = s.key;
        engine::Ref<Zendrik::ButtonStateController> ref = &state;
        // Copied because `s` refers to a local table that the callback outlives.
        const bool music = s.music;
        button.onClick.Subscribe([ref, music] {
            Zendrik::ButtonStateController* b = ref.Get();
            if (!b) return;
            // The button's state changes before the music or sound call on the same component;
            // keep this order when adding steps.
            b->ChangeButtonState();
            if (music) b->ChangeMusicState();
            else b->ChangeSoundState();
        });
    }
}

// The switches are centred 68 to either side of the group's middle; at 112 wide they leave 24
// between them. The group's handle goes to the menu, so both are shown and hidden as one.
void BuildAudioButtons(GameObject& canvas, const Place& place, Zendrik::MenuManager& menu) {
    auto& group = kit::MakeWindow(canvas, "AudioButtons", place);
    MakeAudioSwitches(group.gameObject(), Place::At({0.5f, 0.5f}, {-68.0f, 0}, {112, 112}, {0.5f, 0.5f}),
                      Place::At({0.5f, 0.5f}, {68.0f, 0}, {112, 112}, {0.5f, 0.5f}));
    kit::AddPopClips(group.gameObject(), "AudioButtonsIn", "AudioButtonsOut");
    menu.audioButtons = group.gameObject().handle();
}

}  // namespace content
