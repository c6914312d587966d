/*
 * Builds the main menu in code: a controller object, a canvas with the player card, balances,
 * title, snake and bottom row, then a second canvas of order 10 for the panels. The builders add
 * widgets under the parent they are given and store those the controller needs in its fields, so
 * the controller must exist before they run. Control comes back through click and edit callbacks,
 * which hold a MenuRef and do nothing once the controller is gone.
 */
#include "content/menu_scene.hpp"

#include <string>

#include "content/assets.hpp"
#include "content/help_slides_content.hpp"
#include "content/menu_panels_content.hpp"
#include "content/menu_snake.hpp"
#include "content/menu_wiring.hpp"
#include "content/scene_common.hpp"
#include "content/screen_kit.hpp"
#include "content/wheel_panel_content.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/ui.hpp"
#include "profile/player_name.hpp"
#include "profile/profile_store.hpp"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::ui::TextAlignment;
using ui::Place;

namespace {

// Top left: the level star, the name (click to edit) and the experience bar.
void BuildPlayerCard(GameObject& canvas, Zendrik::MenuManager& menu) {
    // The lambdas below outlive this function, so they copy this handle and ask it for the menu on
    // each event.
    MenuRef ref = &menu;
    auto& card = kit::MakeWindow(canvas, "PlayerCard", Place::At({0, 1}, {24, -24}, {560, 160}, {0, 1}));
    GameObject& c = card.gameObject();
    auto& star = ui::MakeImage(c, "LevelStar", Place::At({0, 0.5f}, {14, 0}, {124, 124}, {0, 0.5f}), SpriteNamed("ui/xp_star"));
    star.preserveAspect = true;
    auto& level = ui::MakeLabel(star.gameObject(), "Level", Place::Fill(), "1", 44, TextAlignment::MiddleCenter, true);
    level.fitOneLine = true;
    level.minFontSize = 24;
    menu.playerLevelUI = &level;

    // The name plate is the editor: a click focuses it, Return or a click elsewhere saves.
    auto& plate = ui::MakeImage(c, "NameField", Place{{0, 1}, {1, 1}, {150, -18}, {-170, 62}, {0, 1}},
                                SpriteNamed("ui/progress_bg"), {1, 1, 1, 0.9f});
    plate.type = engine::ui::ImageType::Sliced;
    // The box is 64 units narrower than the plate and shifted 16 left, which leaves 16 units free
    // on the left and 48 on the pencil's side. The placeholder uses the same box, so both texts
    // start at one spot.
    auto& nameText = ui::MakeLabel(plate.gameObject(), "Text", Place{{0, 0}, {1, 1}, {-16, 0}, {-64, 0}, {0.5f, 0.5f}}, "",
                                   34, TextAlignment::MiddleLeft, true);
    nameText.fitOneLine = true;
    nameText.minFontSize = 22;
    auto& hint = ui::MakeLabel(plate.gameObject(), "Placeholder", Place{{0, 0}, {1, 1}, {-16, 0}, {-64, 0}, {0.5f, 0.5f}},
                               "Your name", 30, TextAlignment::MiddleLeft);
    hint.color = {1, 1, 1, 0.4f};
    auto& pencil = ui::MakeLabel(plate.gameObject(), "Pencil", Place::At({1, 0.5f}, {-14, 0}, {40, 50}, {1, 0.5f}),
                                 "\u270E", 34, TextAlignment::MiddleCenter);
    pencil.color = kit::kCaption;
    auto& field = plate.gameObject().AddComponent<engine::ui::InputField>();
    field.characterLimit = static_cast<int>(Zendrik::kPlayerNameLetters);
    field.textLabel = &nameText;
    field.placeholder = &hint;
    field.onValueChanged.Subscribe([ref](const std::string& v) {
        if (Zendrik::MenuManager* m = ref.Get()) m->OnEditUsernameUI(v);
    });
    field.onEndEdit.Subscribe([ref](const std::string& v) {
        if (Zendrik::MenuManager* m = ref.Get()) m->OnFinishedEditingUsernameUI(v);
    });
    menu.playerNameInputfieldUI = &field;

    // Lines up with the name plate: it starts at 150, past the star's edge at 14 + 124 = 138, and
    // is 560 - 170 = 390 wide, ending 20 units before the card does.
    auto& track = ui::MakeImage(c, "XpBar", Place{{0, 0}, {1, 0}, {150, 22}, {-170, 44}, {0, 0}}, SpriteNamed("ui/progress_bg"));
    track.type = engine::ui::ImageType::Sliced;
    auto& fill = ui::MakeImage(track.gameObject(), "Fill", Place::Fill(), SpriteNamed("ui/progress_fill"), {0.35f, 0.75f, 1, 1});
    fill.fillMethod = engine::ui::FillMethod::Horizontal;
    fill.fillOrigin = engine::ui::fill_origin::Left;
    menu.xpBarUI = &fill;
    auto& xp = ui::MakeLabel(track.gameObject(), "XpText", Place::Fill(), "0/200", 26, TextAlignment::MiddleCenter, true);
    xp.fitOneLine = true;
    xp.minFontSize = 16;
    menu.playerXPUI = &xp;
}

// Top right: coins and best score.
void BuildBalances(GameObject& canvas, Zendrik::MenuManager& menu) {
    menu.playerMoneyUI = &kit::MakeCoinBalance(canvas, "Coins", Place::At({1, 1}, {-24, -24}, {320, 76}, {1, 1}));
    // Sits 8 units under the coin pill: 24 + 76 + 8 = 108.
    auto& best = ui::MakeImage(canvas, "BestScore", Place::At({1, 1}, {-24, -108}, {320, 76}, {1, 1}), SpriteNamed("ui/pill"));
    auto& trophy = ui::MakeImage(best.gameObject(), "Trophy", Place::At({0, 0.5f}, {14, 0}, {52, 52}, {0, 0.5f}),
                                 SpriteNamed("ui/trophy"));
    trophy.preserveAspect = true;
    auto& caption = ui::MakeLabel(best.gameObject(), "Caption", Place{{0, 0}, {1, 1}, {-34, 16}, {-104, -36}, {0.5f, 0.5f}},
                                  "BEST", 20, TextAlignment::MiddleCenter, true);
    caption.color = kit::kCaption;
    auto& value = ui::MakeLabel(best.gameObject(), "Value", Place{{0, 0}, {1, 1}, {38, -6}, {-100, -24}, {0.5f, 0.5f}}, "0",
                                36, TextAlignment::MiddleCenter, true);
    value.fitOneLine = true;
    value.minFontSize = 20;
    menu.playerBestScoreUI = &value;
}

// The player's snake swimming under the title, with the name over its head.
void BuildMenuSnake(GameObject& parent, Zendrik::MenuManager& menu) {
    // Has no size because it is only an origin: MenuSnake::LateUpdate places the parts and the
    // name around it every frame.
    GameObject& area = ui::MakeRect(parent, "MenuSnake", Place::At({0.5f, 0.5f}, {0, 70}, {0, 0}, {0.5f, 0.5f}));
    const GameArt& art = Art();
    std::int32_t skin = Zendrik::ProfileStore::ReadInt("SelectedSkinID", 0);
    // With no head art this also gives 0, and the empty check in the loop keeps that 0 from being
    // used as an index.
    if (skin < 0 || static_cast<std::size_t>(skin) >= art.heads.size()) skin = 0;  // an id from another catalogue
    auto& snake = area.AddComponent<MenuSnake>();
    // Counts the body without the head, so the loop makes 15 images. At MenuSnake's default
    // spacing of 38 their centres span 14 * 38 = 532 units, from 266 at the head to -266 at the
    // tail.
    constexpr int kSegments = 14;
    std::vector<engine::Ref<engine::ui::UiRect>> tailFirst;
    // Tail first, so each part is drawn over the one behind it and the head over all.
    for (int i = kSegments; i >= 0; --i) {
        const bool head = i == 0;
        // The body tapers by 2 units a part, from 72 behind the head to 46 at the tail; a 37th
        // segment would have size zero.
        const float size = head ? 92.0f : 74.0f - 2.0f * static_cast<float>(i);
        // One index picks from both lists, so heads and bodies must run in parallel, with a body
        // for each head.
        engine::Sprite sprite = art.heads.empty() ? engine::Sprite{} : (head ? art.heads : art.bodies)[static_cast<std::size_t>(skin)];
        auto& part = ui::MakeImage(area, head ? "Head" : "Body-" + std::to_string(i - 1), Place::At({0.5f, 0.5f}, {}, {size, size},
                                   {0.5f, 0.5f}), sprite);
        part.raycastTarget = false;
        tailFirst.push_back(part.gameObject().GetComponent<engine::ui::UiRect>());
    }
    // Turned round because MenuSnake expects the head first: it rotates parts[0] and sets each
    // other part back by its index.
    snake.parts.assign(tailFirst.rbegin(), tailFirst.rend());
    auto& name = ui::MakeLabel(area, "PlayerName", Place::At({0.5f, 0.5f}, {}, {520, 52}, {0.5f, 0.5f}), "", 36,
                               TextAlignment::MiddleCenter, true);
    name.richText = false;  // shown exactly as typed
    name.fitOneLine = true;
    name.minFontSize = 22;
    name.shadow = true;
    snake.nameTag = name.gameObject().GetComponent<engine::ui::UiRect>();
    menu.playerNameUI = &name;
}

// Stacks the title, the snake and the two main buttons by offsets from the block's middle. PLAY
// ends at -110 - 66 = -176 and MODES starts at -236 + 46 = -190, a gap of 14.
void BuildCentre(GameObject& canvas, Zendrik::MenuManager& menu) {
    MenuRef ref = &menu;
    GameObject& centre = ui::MakeRect(canvas, "Centre", Place::At({0.5f, 0.5f}, {}, {1000, 640}, {0.5f, 0.5f}));
    kit::MakeTitle(centre, "Title", Place::At({0.5f, 0.5f}, {0, 250}, {980, 130}, {0.5f, 0.5f}), "SNAKE ARENA", 112);
    BuildMenuSnake(centre, menu);
    kit::TextButton play = kit::MakeTextButton(centre, "PlayButton", Place::At({0.5f, 0.5f}, {0, -110}, {440, 132}, {0.5f, 0.5f}),
                                               "PLAY", kit::kGreen, 64);
    Bind(*play.button, ref, [](Zendrik::MenuManager& m) { m.LoadGame(0); });
    kit::TextButton modes = kit::MakeTextButton(centre, "ModesButton", Place::At({0.5f, 0.5f}, {0, -236}, {320, 92}, {0.5f, 0.5f}),
                                                "MODES", kit::kBlue, 38);
    Bind(*modes.button, ref, [](Zendrik::MenuManager& m) { m.OpenModeSelectionPanel(); });
}

// One entry of the bottom row's table. The action is a plain function pointer, so the table's
// lambdas can't capture anything and get the menu as an argument. An empty icon makes the row draw
// a question mark instead.
struct RowButton {
    const char* name;
    const char* caption;
    engine::Sprite icon;
    void (*action)(Zendrik::MenuManager&);
};

// Bottom: a row of round buttons with captions, centred, narrow enough for a portrait phone.
void BuildBottomRow(GameObject& canvas, Zendrik::MenuManager& menu) {
    MenuRef ref = &menu;
    const GameArt& art = Art();
    // The order here is the order on screen, left to right. The audio button has to stay last,
    // because its pop-up is placed from the last index.
    const RowButton buttons[] = {
        {"SkinsButton", "SKINS", art.heads.empty() ? engine::Sprite{} : art.heads.front(), [](Zendrik::MenuManager& m) { m.OpenSkinPanel(); }},
        {"BoostersButton", "BOOSTERS", SpriteNamed("booster/3_extra_speed"), [](Zendrik::MenuManager& m) { m.OpenBoosterShop(); }},
        {"WheelButton", "WHEEL", SpriteNamed("ui/icon_wheel"), [](Zendrik::MenuManager& m) { m.DisplayWheelOfFortunePanel(); }},
        {"ProfileButton", "STATS", SpriteNamed("ui/trophy"), [](Zendrik::MenuManager& m) { m.DisplayPlayerProfilePanel(); }},
        {"HelpButton", "HELP", engine::Sprite{}, [](Zendrik::MenuManager& m) { m.DisplayHelpPanel(); }},
        {"SettingsButton", "SETTINGS", SpriteNamed("ui/icon_gear"), [](Zendrik::MenuManager& m) { m.DisplaySettingsPanel(); }},
        {"AudioButton", "AUDIO", SpriteNamed("ui/music_on"), [](Zendrik::MenuManager& m) { m.ClickOnAudioSettingButton(); }},
    };
    constexpr float kStep = 146, kSize = 118;
    // Centres the row on x = 0: seven buttons run from -146 * 6 / 2 = -438 to 438. The outer
    // captions then end at 438 + 73 = 511, inside the row's half width of 520; an eighth button
    // would push them to 584.
    const float first = -kStep * (static_cast<float>(std::size(buttons)) - 1) * 0.5f;
    GameObject& row = ui::MakeRect(canvas, "BottomRow", Place::At({0.5f, 0}, {0, 34}, {1040, 170}, {0.5f, 0}));
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const RowButton& b = buttons[i];
        const float x = first + kStep * static_cast<float>(i);
        engine::ui::Button& button =
            kit::MakeIconButton(row, b.name, Place::At({0.5f, 1}, {x, 0}, {kSize, kSize}, {0.5f, 1}), b.icon, true);
        if (!b.icon) {
            ui::MakeLabel(button.gameObject(), "Mark", Place::Fill(), "?", 64, TextAlignment::MiddleCenter, true);
        }
        Bind(button, ref, b.action);
        // As wide as one step, so neighbouring caption boxes touch without overlapping.
        auto& caption = ui::MakeLabel(row, std::string(b.name) + "-Caption", Place::At({0.5f, 0}, {x, 0}, {kStep, 40}, {0.5f, 0}),
                                      b.caption, 22, TextAlignment::MiddleCenter, true);
        caption.fitOneLine = true;
        caption.minFontSize = 14;
    }
    // The switches pop up over the audio button, the last of the row.
    const float audioX = first + kStep * static_cast<float>(std::size(buttons) - 1);
    // Centred on the button at 438, the 300-wide pop-up would reach 588. The cap of 380 keeps its
    // right edge at 530, within 540. Its bottom at 220 clears the row's top at 34 + 170 = 204.
    BuildAudioButtons(canvas, Place::At({0.5f, 0}, {std::min(audioX, 540.0f - 160.0f), 220}, {300, 150}, {0.5f, 0}), menu);
}

}  // namespace

void BuildMenuScene(engine::Runtime& rt) {
    AddInitGuard(rt);
    AddEventSystem(rt);
    AddSfxPlayer(rt);

    GameObject& menuObject = rt.CreateObject("MenuManager");
    auto& menu = menuObject.AddComponent<Zendrik::MenuManager>();
    // The selected tab's picture comes first, then the one for the other tabs; the pause overlay
    // fills its tabSprites in the same order.
    menu.availableTabSprites = {SpriteNamed("ui/tab_selected"), SpriteNamed("ui/tab")};

    GameObject& canvas = kit::MakeScreenCanvas("MenuCanvas", 0);
    kit::MakeBackdrop(canvas);
    BuildPlayerCard(canvas, menu);
    BuildBalances(canvas, menu);
    BuildCentre(canvas, menu);
    BuildBottomRow(canvas, menu);

    // Panels over the menu, each on its own canvas layer so it covers everything below.
    GameObject& panels = kit::MakeScreenCanvas("MenuPanels", 10);
    BuildModeSelectionPanel(panels, menu);
    BuildProfilePanel(panels, menu);
    BuildSettingsPanel(panels, menu);

    // BuildWheelPanel gets a bare rectangle and a close callback, not the menu, so the pop clips,
    // the closing and the menu's handle are wired here.
    GameObject& wheel = ui::MakeRect(panels, "WheelPanel", Place::Fill());
    kit::AddPopClips(wheel, "WofPanelPopIn", "WofPanelPopOut");
    MenuRef ref = &menu;
    BuildWheelPanel(wheel, [ref] {
        if (Zendrik::MenuManager* m = ref.Get()) m->CloseWheelOfFortunePanel();
    });
    menu.wheelPanel = wheel.handle();

    BuildHelpPanel(panels, menu);
}

}  // namespace content
