#include "content/wheel_panel_content.hpp"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "content/assets.hpp"
#include "content/screen_kit.hpp"
#include "content/ui_builders.hpp"
#include "engine/ui/ui.hpp"
#include "wheel/wof_controller.hpp"
#include "wheel/wof_item_controller.hpp"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::ui::AnimationClip;
using engine::ui::AnimationKey;
using engine::ui::TextAlignment;
using ui::Place;
using Zendrik::WofController;
using Types = WofController::WheelItemTypes;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kWheelSide = 680;
constexpr float kIconRadius = 192;   // slot icons sit this far out from the axle...
constexpr float kValueRadius = 260;  // ...and their amounts nearer the rim
constexpr engine::Color kSpinFace{1, 0.8f, 0.3f, 1};

// Slot k, counter-clockwise from the top. The jackpot rests under the pointer; no two
// neighbours pay alike. Chances follow the counts: 100 coins 5/16, 250 coins 3/16, nothing
// 3/16, each booster 1/16, 1000 coins 1/16.
constexpr std::array<Types, WofController::totalWheelItems> kSlotTypes = {
    Types::CoinPrize_1000x, Types::CoinPrize_100x,  Types::MagnetBooster_1x,          Types::CoinPrize_250x,
    Types::NoPrize,         Types::CoinPrize_100x,  Types::UnzoomBooster_1x,          Types::CoinPrize_250x,
    Types::CoinPrize_100x,  Types::NoPrize,         Types::ScoreMultiplierBooster_1x, Types::CoinPrize_100x,
    Types::CoinPrize_250x,  Types::ExtraSpeedMultiplier_1x, Types::NoPrize,           Types::CoinPrize_100x,
};

/// What each prize type shows and pays, indexed by type.
std::vector<WofController::WheelItemData> PrizeTable() {
    return {
        {SpriteNamed("booster/0_wider_view"), 1, "A Wider View booster: the camera pulls back so you spot food and rivals sooner."},
        {SpriteNamed("booster/1_magnet"), 1, "A Food Magnet booster: pellets around your head fly straight into your mouth."},
        {SpriteNamed("booster/2_double_growth"), 1, "A Double Growth booster: every pellet you eat makes you grow twice as much."},
        {SpriteNamed("booster/3_extra_speed"), 1, "An Extra Speed booster: slither half as fast again as everyone else."},
        {SpriteNamed("wheel/coins_small"), 100, "100 coins for your balance. Spend them in the shops!"},
        {SpriteNamed("wheel/coins_medium"), 250, "250 coins for your balance. Spend them in the shops!"},
        {SpriteNamed("wheel/coins_large"), 1000, "Jackpot! 1,000 coins for your balance."},
        {SpriteNamed("wheel/no_prize"), 0, "No prize this time. Come back for your next free spin!"},
    };
}

AnimationKey Turned(float time, float degrees) { return {time, {}, {1, 1}, 1, degrees}; }

/// Four fast turns in two seconds, ending where it began, so the final turn takes over from
/// angle 0 without a jump.
AnimationClip FreeRunClip() {
    AnimationClip clip{"WheelFakeRotation", WofController::kFreeRunSeconds, false,
                       {Turned(0, 0), Turned(0.25f, -110), Turned(WofController::kFreeRunSeconds, -1440)}};
    clip.rotates = true;
    return clip;
}

/// The pointer knocked aside by a peg ten times a second; the wheel scales the speed down as it
/// comes to rest.
AnimationClip TickClip() {
    AnimationClip clip{"WheelIndicatorPivot", 0.1f, true, {Turned(0, 0), Turned(0.03f, 16), Turned(0.1f, 0)}};
    clip.rotates = true;
    return clip;
}

AnimationClip IdleClip() {
    AnimationClip clip{"Idle", 0, false, {Turned(0, 0)}};
    clip.rotates = true;
    return clip;
}

engine::ui::TextLabel& Label(GameObject& parent, const std::string& name, const Place& place, const std::string& text,
                             float size, float minSize) {
    auto& label = ui::MakeLabel(parent, name, place, text, size, TextAlignment::MiddleCenter, true);
    label.fitOneLine = true;
    label.minFontSize = minSize;
    return label;
}

/// One slot: a rect turned about the axle, its icon and amount laid out up its centre line.
void MakeSlot(GameObject& wheel, int index, Types type) {
    GameObject& slot = ui::MakeRect(wheel, "Slot " + std::to_string(index), Place::At(kCentre, {}, {110, 300}, {0.5f, 0}));
    slot.tag = "WheelItem";
    slot.GetComponent<engine::ui::UiRect>()->rotation = WofController::kSlotAngle * static_cast<float>(index);
    auto& icon = ui::MakeImage(slot, "Icon", Place::At({0.5f, 0}, {0, kIconRadius}, {78, 78}, kCentre), engine::Sprite{});
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    auto& value = Label(slot, "Value", Place::At({0.5f, 0}, {0, kValueRadius}, {100, 40}, kCentre), "", 30, 18);
    auto& item = slot.AddComponent<Zendrik::WofItemController>();
    item.itemType = type;
    item.itemID = index;
    item.itemIconUI = &icon;
    item.itemValueUI = &value;
}

struct SpinButton {
    engine::ui::Button* button = nullptr;
    GameObject* ready = nullptr;
    GameObject* notReady = nullptr;
};

/// The ready face is the button itself, gold with "SPIN!"; while the cooldown runs a dark face
/// with the time left covers it.
SpinButton MakeSpinButton(GameObject& parent) {
    kit::TextButton spin = kit::MakeTextButton(parent, "SpinButton", Place::At(kCentre, {0, -395}, {520, 116}, kCentre),
                                               "SPIN!", kSpinFace, 60);
    spin.label->gameObject().name = "ReadyLabel";
    auto& waiting = kit::MakeWindow(spin.face->gameObject(), "NotReadyLabel", Place{{0, 0}, {1, 1}, {}, {8, 8}, kCentre});
    auto& clock = ui::MakeImage(waiting.gameObject(), "Clock", Place::At({0, 0.5f}, {34, 0}, {62, 62}, {0, 0.5f}),
                                SpriteNamed("ui/clock"));
    clock.preserveAspect = true;
    clock.raycastTarget = false;
    auto& time = Label(waiting.gameObject(), "TimeLeft", Place{{0, 0}, {1, 1}, {40, 0}, {-130, -20}, kCentre},
                       "NEXT SPIN IN   00:59:59", 34, 22);
    time.color = kit::kCaption;
    return {spin.button, &spin.label->gameObject(), &waiting.gameObject()};
}

struct ResultWidgets {
    GameObject* panel = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::TextLabel* value = nullptr;
    engine::ui::TextLabel* description = nullptr;
    engine::ui::Button* close = nullptr;
};

ResultWidgets MakeResultPanel(GameObject& parent) {
    ResultWidgets out;
    GameObject& panel = ui::MakeRect(parent, "ResultPanel", Place::Fill());
    kit::AddPopClips(panel, "PopIn", "PopOut");
    // Far larger than any canvas, so it still covers everything while the panel pops from 70 %.
    ui::MakeImage(panel, "Dimmer", Place::At(kCentre, {}, {6000, 6000}, kCentre), engine::Sprite{}, {0, 0, 0, 0.6f});
    GameObject& window = kit::MakeWindow(panel, "ResultWindow", Place::At(kCentre, {0, 10}, {660, 640}, kCentre)).gameObject();
    kit::MakeTitle(window, "Title", Place{{0, 1}, {1, 1}, {0, -30}, {-60, 70}, {0.5f, 1}}, "SPIN RESULT", 52);
    auto& rays = ui::MakeImage(window, "Rays", Place::At({0.5f, 1}, {0, -235}, {340, 340}, kCentre), SpriteNamed("wheel/rays"));
    rays.raycastTarget = false;
    out.icon = &ui::MakeImage(window, "PrizeIcon", Place::At({0.5f, 1}, {0, -235}, {170, 170}, kCentre), engine::Sprite{});
    out.icon->preserveAspect = true;
    out.icon->raycastTarget = false;
    out.value = &Label(window, "PrizeValue", Place::At({0.5f, 1}, {0, -370}, {420, 76}, kCentre), "", 66, 36);
    out.value->color = kit::kGold;
    out.description = &ui::MakeLabel(window, "PrizeDescription", Place::At({0.5f, 1}, {0, -452}, {580, 84}, kCentre), "",
                                     28, TextAlignment::MiddleCenter, false);
    out.close = kit::MakeTextButton(window, "CloseResultButton", Place::At({0.5f, 0}, {0, 34}, {300, 96}, {0.5f, 0}),
                                    "OK", kit::kGreen, 40)
                    .button;
    out.panel = &panel;
    return out;
}

}  // namespace

void BuildWheelPanel(GameObject& panel, std::function<void()> onClose) {
    GameObject& root = ui::MakeRect(panel, "WheelOfFortune", Place::Fill());
    kit::MakeDimmer(root, 0.7f);
    GameObject& window = kit::MakeWindow(root, "Window", Place::At(kCentre, {}, {1000, 1060}, kCentre)).gameObject();
    kit::MakeTitle(window, "Title", Place{{0, 1}, {1, 1}, {0, -26}, {-240, 84}, {0.5f, 1}}, "WHEEL OF FORTUNE", 60);
    engine::ui::Button& close = kit::MakeIconButton(window, "CloseButton", Place::At({1, 1}, {-22, -22}, {96, 96}, {1, 1}),
                                                    SpriteNamed("wheel/close"));
    close.onClick.Subscribe([onClose = std::move(onClose)] {
        if (onClose) onClose();
    });

    // The wheel: its body turns with the slots on it; the hub and the pointer stay put.
    GameObject& stage = ui::MakeRect(window, "WheelStage", Place::At(kCentre, {0, 42}, {kWheelSide, kWheelSide}, kCentre));
    auto& body = ui::MakeImage(stage, "WheelBody", Place::Fill(), SpriteNamed("wheel/body"));
    body.raycastTarget = false;
    auto& spinning = body.gameObject().AddComponent<engine::ui::Animator>();
    spinning.AddClip(FreeRunClip());
    spinning.SetEnabled(false);
    for (int k = 0; k < WofController::totalWheelItems; ++k) MakeSlot(body.gameObject(), k, kSlotTypes[static_cast<std::size_t>(k)]);
    ui::MakeImage(stage, "Hub", Place::At(kCentre, {}, {112, 112}, kCentre), SpriteNamed("wheel/hub")).raycastTarget = false;
    // Pivot on the centre of the pin's round head (40 of its 128 pixels down), tip into the top slot.
    auto& pointer = ui::MakeImage(stage, "WheelIndicator", Place::At({0.5f, 1}, {0, 4}, {72, 96}, {0.5f, 1 - 40.0f / 128}),
                                  SpriteNamed("wheel/pointer"));
    pointer.raycastTarget = false;
    auto& ticking = pointer.gameObject().AddComponent<engine::ui::Animator>();
    ticking.AddClip(TickClip());
    ticking.AddClip(IdleClip());
    ticking.defaultState = "Idle";

    const SpinButton spin = MakeSpinButton(window);
    auto& footnote = ui::MakeLabel(window, "FreeSpinNote", Place::At({0.5f, 0}, {0, 22}, {800, 40}, {0.5f, 0}),
                                   "One free spin every hour", 28, TextAlignment::MiddleCenter, true);
    footnote.color = kit::kCaption;

    const ResultWidgets result = MakeResultPanel(root);

    auto& wheel = root.AddComponent<WofController>();
    wheel.wheelItemDatas = PrizeTable();
    wheel.wheelBody = body.objectHandle();
    wheel.wheelIndicator = pointer.objectHandle();
    wheel.wheelAnimator = &spinning;
    wheel.wheelIndicatorAnimator = &ticking;
    wheel.spinButtonUI = spin.button;
    wheel.spinButtonReadyLabel = spin.ready->handle();
    wheel.spinButtonNotreadyLabel = spin.notReady->handle();
    wheel.ResultPanel = result.panel->handle();
    wheel.resultIconUI = result.icon;
    wheel.resultValueUI = result.value;
    wheel.resultDescriptionUI = result.description;

    engine::Ref<WofController> controller = &wheel;
    spin.button->onClick.Subscribe([controller] {
        if (WofController* w = controller.Get()) w->SpinTheWheel();
    });
    result.close->onClick.Subscribe([controller] {
        if (WofController* w = controller.Get()) w->CloseWheelResultPanel();
    });
}

}  // namespace content
