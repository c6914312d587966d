/*
 * Equips a match scene with boosters: collision rules, a controller, a row of HUD buttons and
 * pickups in the field. A booster is known throughout by its integer id, which selects the icon,
 * the glow, the particle id, the button slot and the BoosterTypes value, so those tables and the
 * enum must stay in the same order. AddBoosters ties the parts together; the buttons stay hidden
 * until a coroutine asks the controller to show them. AttachMagnetTrigger stands apart from that
 * call, but its trigger relies on the layer rules set there.
 */
#include "content/booster_content.hpp"

#include <cmath>
#include <string>

#include "boosters/booster_button_controller.hpp"
#include "boosters/boosters_controller.hpp"
#include "boosters/ingame_booster_controller.hpp"
#include "boosters/magnet_collision_controller.hpp"
#include "content/assets.hpp"
#include "content/game_hud.hpp"
#include "content/match_prefabs.hpp"
#include "content/ui_builders.hpp"
#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui.hpp"
#include "match/game_controller.hpp"

namespace content {

using engine::GameObject;
using engine::Runtime;
using engine::ui::TextAlignment;
using Zendrik::BoostersController;
using ui::Place;

namespace {

// Indexed by booster id. The button, the pickup in the field and its minimap marker read the same
// entry, so a booster looks alike in all three places.
constexpr const char* kIcons[4] = {"booster/0_wider_view", "booster/1_magnet", "booster/2_double_growth",
                                   "booster/3_extra_speed"};
constexpr engine::Color kGlow[4] = {{0.45f, 0.85f, 1, 0.7f}, {1, 0.45f, 0.5f, 0.7f}, {0.55f, 1, 0.5f, 0.7f},
                                    {1, 0.85f, 0.3f, 0.7f}};

/// A gentle pulse so a pickup reads as something to take rather than a pellet.
class PickupPulse : public engine::Component {
public:
    // An offset in radians. BoosterPickupPrefab gives id times 1.3, so different types swell at
    // different moments, while two pickups of one type keep step.
    float phase = 0;
    void Update() override {
        // The scale swings between 0.92 and 1.08, once in about 1.57 seconds (2 pi / 4). It
        // replaces the object's local scale every frame, so a size set on that object would be
        // lost; the pictures therefore carry their own scales on child objects.
        const float s = 1.0f + 0.08f * std::sin(engine::Time::time() * 4.0f + phase);
        transform().SetLocalScale({s, s, 1});
    }
};

/// Shows the booster buttons when the match starts, at the moment the joystick appears.
class RevealBoostersAtMatchStart : public engine::Component {
public:
    void Start() override { StartCoroutine(RevealCo()); }

private:
    engine::Coroutine RevealCo() {
        // The extra half second is counted on top of the controller's loading delay, so a change
        // to loadingDelay moves this moment with it.
        co_await engine::WaitForSeconds(Zendrik::GameController::loadingDelay + 0.5f);
        // The instance is looked up after the wait, not before it, because the controller may have
        // gone in the meantime.
        if (BoostersController::instance) BoostersController::instance->DisplayInitialBoostersAtStart();
    }
};

// Sets the magnet and booster layers against every layer in turn, writing false as well as true,
// so no pairing for these two depends on what the world held before. The magnet circle is left
// with food and the pickups with snakes.
void ConfigureLayers(engine::physics::World& world) {
    const int food = engine::physics::LayerFromName("Food");
    const int snake = engine::physics::LayerFromName("Snake");
    const int booster = engine::physics::kLayerBooster;
    for (int layer = 0; layer < engine::physics::kLayerCount; ++layer) {
        world.SetLayerCollision(kMagnetLayer, layer, layer == food);
        world.SetLayerCollision(booster, layer, layer == snake);  // only heads take pickups
    }
}

GameObject& BoosterButton(GameObject& row, int id, BoostersController& controller) {
    constexpr float kSize = 116, kGap = 16;
    // Centres four buttons on the row with a pitch of 132: ids 0 to 3 land at -198, -66, 66 and
    // 198. Together they span 512 units, which fits the 528 wide row made in AddBoosters. A fifth
    // booster would need a new offset and a wider row.
    const float x = (static_cast<float>(id) - 1.5f) * (kSize + kGap);
    auto& face = ui::MakeImage(row, std::string("BoosterButton-") + std::to_string(id),
                               Place::At({0.5f, 0.5f}, {x, 0}, {kSize, kSize}, {0.5f, 0.5f}), SpriteNamed("ui/icon_bg_dark"));
    GameObject& o = face.gameObject();
    // This group covers the whole button and the one added below covers the icon alone, so the
    // controller can fade the two separately.
    auto& outer = o.AddComponent<engine::ui::CanvasGroup>();
    auto& button = o.AddComponent<engine::ui::Button>();

    auto& icon = ui::MakeImage(o, "Icon", Place::At({0.5f, 0.5f}, {}, {kSize * 0.72f, kSize * 0.72f}, {0.5f, 0.5f}),
                               SpriteNamed(kIcons[id]));
    // The icon, the sweep and the badge lie over the face but take no pointer hits, so a press
    // reaches the face, which carries the Button.
    icon.raycastTarget = false;
    icon.preserveAspect = true;
    auto& iconGroup = icon.gameObject().AddComponent<engine::ui::CanvasGroup>();

    // The remaining time sweeps away clockwise over the icon while the booster runs.
    auto& fill = ui::MakeImage(o, "TimeFill", Place::Fill(), SpriteNamed("ui/icon_bg"), {1, 1, 1, 0.32f});
    fill.raycastTarget = false;
    fill.fillMethod = engine::ui::FillMethod::Radial360;
    fill.fillOrigin = engine::ui::fill_origin::RadialTop;
    fill.fillClockwise = true;
    fill.SetFillAmount(0);

    auto& badge = ui::MakeImage(o, "AmountBadge", Place::At({1, 0}, {6, -6}, {48, 48}, {1, 0}), SpriteNamed("ui/icon_bg"),
                                {1, 0.78f, 0.25f, 1});
    badge.raycastTarget = false;
    auto& amount = ui::MakeLabel(badge.gameObject(), "Amount", Place::Fill(), "0", 26, TextAlignment::MiddleCenter, true);

    // Added after the widgets because it is handed references to them; the id cast here must be a
    // valid BoosterTypes value.
    auto& controllerOfButton = o.AddComponent<Zendrik::BoosterButtonController>();
    controllerOfButton.boosterID = static_cast<BoostersController::BoosterTypes>(id);
    controllerOfButton.buttonReference = &button;
    controllerOfButton.parentCanvasGroup = &outer;
    controllerOfButton.boosterIconCanvasGroup = &iconGroup;
    controllerOfButton.amountUI = &amount;
    controllerOfButton.boosterFillUI = &fill;
    // The handler keeps a Ref and resolves it at each click, so a click that comes after the
    // controller component is gone does nothing.
    engine::Ref<Zendrik::BoosterButtonController> target = &controllerOfButton;
    button.onClick.Subscribe([target] {
        if (Zendrik::BoosterButtonController* c = target.Get()) c->UseThisBooster();
    });
    controller.availableIngameBoosterButtons[static_cast<std::size_t>(id)] = o.handle();
    return o;
}

}  // namespace

// The collider radius is given in the circle's own units, so it is divided by the drawn scale to
// come out at kMagnetRadius in the world. With a scale of 6 the local radius is 0.25, and 0.25 * 6
// gives 1.5 again. The scale must not be zero.
void AttachMagnetTrigger(GameObject& circle, GameObject& head, float circleScale) {
    circle.SetLayer(kMagnetLayer);
    circle.AddComponent<engine::SphereCollider>(kMagnetRadius / circleScale);
    circle.AddComponent<Zendrik::MagnetCollisionController>().rootParent = head.handle();
}

// The id is captured by value and used when an instance is built, where it indexes the icon, glow
// and particle tables unchecked; it must lie between 0 and 3.
engine::Prefab BoosterPickupPrefab(int boosterId) {
    return {std::string("IngameBooster-") + std::to_string(boosterId), [boosterId](GameObject& root) {
                Runtime& rt = root.runtime();
                root.tag = "IngameBooster";
                root.SetLayer(engine::physics::kLayerBooster);
                root.AddComponent<engine::SphereCollider>(0.9f);
                // The pictures hang under Body, apart from the trigger on the root, so the pulse
                // does not alter the catching radius and the controller can handle the visible
                // part as one object.
                GameObject& body = rt.CreateObject("Body", root.handle());
                body.AddComponent<PickupPulse>().phase = static_cast<float>(boosterId) * 1.3f;
                GameObject& glow = rt.CreateObject("Glow", body.handle());
                glow.transform().SetLocalScale({3.2f, 3.2f, 1});
                auto& halo = glow.AddComponent<engine::SpriteRenderer>(SpriteNamed("particle/soft_dot"));
                // A sprite of one unit makes the object's scale its width: 3.2 for the halo, 1.7
                // for the disc and 1.3 for the icon. The rising sorting orders stack them that way
                // above the pellets.
                halo.size = engine::Vec2{1, 1};
                halo.color = kGlow[boosterId];
                halo.sortingOrder = order::kPellet + 1;
                GameObject& disc = rt.CreateObject("Disc", body.handle());
                disc.transform().SetLocalScale({1.7f, 1.7f, 1});
                auto& back = disc.AddComponent<engine::SpriteRenderer>(SpriteNamed("ui/icon_bg_dark"));
                back.size = engine::Vec2{1, 1};
                back.sortingOrder = order::kPellet + 2;
                GameObject& iconObject = rt.CreateObject("Icon", body.handle());
                iconObject.transform().SetLocalScale({1.3f, 1.3f, 1});
                auto& icon = iconObject.AddComponent<engine::SpriteRenderer>(SpriteNamed(kIcons[boosterId]));
                icon.size = engine::Vec2{1, 1};
                icon.sortingOrder = order::kPellet + 3;
                // The minimap draws the pickup from this marker while it is shown.
                GameObject& minimap = rt.CreateObject("MinimapIcon", root.handle());
                auto& pickup = root.AddComponent<Zendrik::IngameBoosterController>();
                pickup.boosterID = static_cast<BoostersController::BoosterTypes>(boosterId);
                pickup.vfxID = kPickupVfx[boosterId];
                pickup.bodyParent = body.handle();
                pickup.minimapIcon = minimap.handle();
                pickup.minimapIconSprite = SpriteNamed(kIcons[boosterId]);
            }};
}

// The layer rules are set before any pickup exists. Without a HUD canvas the buttons are left out,
// but the controller and the pickups are still made.
void AddBoosters(Runtime& rt, const HudRefs& hud) {
    ConfigureLayers(rt.physics().world());

    GameObject& controllerObject = rt.CreateObject("BoostersController");
    auto& controller = controllerObject.AddComponent<BoostersController>();
    controllerObject.AddComponent<RevealBoostersAtMatchStart>();

    // Bottom right, anchored to the corner so that a narrow portrait screen keeps the whole row;
    // on touch screens it stands left of the boost button.
    if (GameObject* canvas = hud.canvas.Get()) {
        // Negative because the row is anchored by its right edge to the canvas corner and moves
        // inward from there.
        const float right = engine::Application::isMobilePlatform() ? -(kBoostButtonInset + 24) : -24;
        GameObject& row = ui::MakeRect(*canvas, "IngameBoosters", Place::At({1, 0}, {right, 34}, {528, 116}, {1, 0}));
        for (int id = 0; id < BoostersController::kBoosterCount; ++id) BoosterButton(row, id, controller);
        row.SetActive(false);  // shown once the match has started
        controller.ingameBoostersParent = row.handle();
    }

    // The pickups share this parent and all start at the same default position; the loops create
    // kPickupsPerType of each type.
    GameObject& pickups = rt.CreateObject("IngameBoosters");
    for (int id = 0; id < BoostersController::kBoosterCount; ++id)
        for (int copy = 0; copy < kPickupsPerType; ++copy)
            rt.Instantiate(BoosterPickupPrefab(id), {}, engine::Quat::Identity(), pickups.handle());
}

}  // namespace content
