/*
 * Puts the match scene together in one pass: field, camera, managers, food, display, opponents,
 * boosters, player and game controller. The order in BuildGameScene follows from what later steps
 * need. The field hands its background renderer to the skin manager, and the display's references
 * go to the steering, the opponents, the boosters and the game controller.
 */
#include "content/game_scene.hpp"

#include "content/assets.hpp"
#include "content/booster_content.hpp"
#include "content/bot_content.hpp"
#include "content/game_hud.hpp"
#include "content/match_prefabs.hpp"
#include "content/loading_overlay_content.hpp"
#include "content/pause_overlay_content.hpp"
#include "content/scene_common.hpp"
#include "effects/camera_controller.hpp"
#include "effects/camera_shaker.hpp"
#include "effects/particle_burst_manager.hpp"
#include "effects/small_behaviours.hpp"
#include "engine/core/runtime.hpp"
#include "menu/settings_palette.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/tiled_renderer.hpp"
#include "match/autopilot.hpp"
#include "match/food_spawner.hpp"
#include "match/game_controller.hpp"
#include "match/joystick_controls.hpp"
#include "match/pause_controller.hpp"
#include "shop/skin_manager.hpp"
#include "standings/ingame_leaderboard_manager.hpp"

namespace content {

using engine::GameObject;
using engine::Runtime;
using Zendrik::GameController;

namespace {

// Derives the floor and the walls from the limits in GameController, so a changed field size needs
// no change here. The floor's renderer goes back through `background`.
void BuildField(Runtime& rt, engine::Ref<engine::TiledRenderer>& background) {
    const float minX = GameController::minimumFieldX, maxX = GameController::maximumFieldX;
    const float minY = GameController::minimumFieldY, maxY = GameController::maximumFieldY;
    const float w = maxX - minX, h = maxY - minY;
    GameObject& bg = rt.CreateObject("Pit");
    bg.transform().SetPosition({(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 10});
    auto& tiles = bg.AddComponent<engine::TiledRenderer>();
    tiles.size = {w, h};
    tiles.sortingOrder = order::kBackground;
    // Calling front() on an empty list is undefined, so with no pit art the floor is given no
    // material here.
    if (!Art().pits.empty()) tiles.SetMaterial(Art().pits.front());
    bg.AddComponent<Zendrik::TextureScroller>();
    background = &tiles;

    // Four walls just outside the field: touching one is a death, so they are thick enough that
    // no frame can step across.
    const float thick = 20, band = 1.6f;
    // A wall's centre and full size. The centre lies half a thickness outside the limit, so the
    // inner face falls exactly on it: a left limit of -50 gives a centre of -60 and a wall from
    // -70 to -50. The extra 2 * thick in length closes the corners.
    struct Wall { const char* name; float x, y, sx, sy; };
    const Wall walls[] = {
        {"Border-Left", minX - thick * 0.5f, (minY + maxY) * 0.5f, thick, h + 2 * thick},
        {"Border-Right", maxX + thick * 0.5f, (minY + maxY) * 0.5f, thick, h + 2 * thick},
        {"Border-Bottom", (minX + maxX) * 0.5f, minY - thick * 0.5f, w + 2 * thick, thick},
        {"Border-Top", (minX + maxX) * 0.5f, maxY + thick * 0.5f, w + 2 * thick, thick},
    };
    engine::Material strip;
    strip.texture = SpriteNamed(Zendrik::palette::BorderSprite());
    for (const Wall& wall : walls) {
        GameObject& o = rt.CreateObject(wall.name);
        o.tag = "Border";
        o.SetLayer(engine::physics::LayerFromName("Border"));
        o.transform().SetPosition({wall.x, wall.y, 0});
        o.AddComponent<engine::BoxCollider>(engine::Vec2{wall.sx, wall.sy});
        GameObject& look = rt.CreateObject(std::string(wall.name) + "-Glow", o.handle());
        // The band's offset from the wall's centre is 10 - 0.8 = 9.2 towards the field, so it
        // covers the innermost 1.6 units of the wall. The side is read from the sign of the
        // centre, which relies on the field lying around the origin.
        const bool vertical = wall.sy > wall.sx;
        // The glowing band sits on the field's edge, on the inner face of the wall.
        const float inner = vertical ? (wall.x < 0 ? thick * 0.5f - band * 0.5f : -thick * 0.5f + band * 0.5f)
                                     : (wall.y < 0 ? thick * 0.5f - band * 0.5f : -thick * 0.5f + band * 0.5f);
        look.transform().SetLocalPosition(vertical ? engine::Vec3{inner, 0, 0} : engine::Vec3{0, inner, 0});
        auto& r = look.AddComponent<engine::TiledRenderer>();
        r.size = vertical ? engine::Vec2{band, wall.sy} : engine::Vec2{wall.sx, band};
        r.sortingOrder = order::kBorder;
        // Each wall gets its own copy because the tiling depends on its length. One repeat is as
        // long as the band is wide: a wall of 160 with a band of 1.6 takes 100 repeats.
        engine::Material m = strip;
        m.tiling = vertical ? engine::Vec2{1, wall.sy / band} : engine::Vec2{wall.sx / band, 1};
        r.SetMaterial(m);
    }
}

// The shaker sits on the parent and the camera controller on the child, so a movement of the rig
// adds to the camera's own position instead of replacing it.
void BuildCamera(Runtime& rt) {
    GameObject& rig = rt.CreateObject("CameraShaker");
    rig.AddComponent<Zendrik::CameraShaker>();
    GameObject& cam = rt.CreateObject("Main Camera", rig.handle());
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({0, 0, -10});
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.orthographicSize = 10;
    camera.backgroundColor = {0.02f, 0.025f, 0.05f, 1};
    cam.AddComponent<Zendrik::CameraController>();
}

}  // namespace

void BuildGameScene(Runtime& rt, const LaunchSettings& settings) {
    AddInitGuard(rt);
    // The autopilot goes first so its pointer moves are seen by everything else this frame.
    if (settings.autopilot) rt.CreateObject("Autopilot").AddComponent<Zendrik::Autopilot>();

    const GameArt& art = Art();
    engine::physics::World& world = rt.physics().world();
    const int food = engine::physics::LayerFromName("Food");
    world.SetLayerCollision(food, food, false);  // pellets never react to each other
    // Dozens of bots move and query in turn each frame; queries read the last fixed step's volumes.
    rt.physics().autoSyncTransforms = false;

    // Empty until BuildField sets it; the skin manager's gameBG takes it further down, so the
    // field has to come first.
    engine::Ref<engine::TiledRenderer> background;
    BuildField(rt, background);
    BuildCamera(rt);

    GameObject& skins = rt.CreateObject("SkinManager");
    auto& catalogue = skins.AddComponent<Zendrik::SkinManager>();
    catalogue.availableHeadSkins = art.heads;
    catalogue.availableBodySkins = art.bodies;
    catalogue.availableBackgrounds = art.pits;
    catalogue.gameBG = background;

    AddSfxPlayer(rt);

    GameObject& bursts = rt.CreateObject("ParticleBurstManager");
    bursts.AddComponent<Zendrik::ParticleBurstManager>().availableParticles = BurstPrefabs();

    GameObject& foods = rt.CreateObject("Foods");
    GameObject& spawnerObject = rt.CreateObject("FoodSpawner");
    auto& spawner = spawnerObject.AddComponent<Zendrik::FoodSpawner>();
    spawner.availableFoods = {PelletPrefab()};
    spawner.foodsParent = foods.handle();

    GameObject& helper = rt.CreateObject("JoystickPositionController");
    helper.tag = "JoystickPositionController";
    // Its joystick does not exist yet; the reference is filled in as soon as the display is built.
    auto& steering = helper.AddComponent<Zendrik::JoystickPositionController>();

    // Has to come before the opponents and boosters, which take these references, and before the
    // controller fields set below.
    HudRefs hud = BuildGameHud(rt);
    steering.ingameJoystick = hud.joystick;
    AddOpponents(rt, hud);

    AddBoosters(rt, hud);

    rt.Instantiate(PlayerSnakePrefab(), {0, 0, 0}, engine::Quat::Identity());

    GameObject& controllerObject = rt.CreateObject("GameController");
    auto& controller = controllerObject.AddComponent<GameController>();
    controller.mainCanvas = hud.canvas;
    controller.gameoverPanel = hud.gameoverPanel;
    controller.scoreGroup = hud.scoreGroup;
    controller.eliminationGroup = hud.eliminationGroup;
    controller.ingameScoreUI = hud.score;
    controller.ingameTimerUI = hud.timer;
    controller.remainingEnemiesUI = hud.remainingEnemies;
    controller.joystickController = hud.joystickObject;
    BuildLoadingOverlay(rt);

    // On the controller's own object: a match that is never paused has no more objects than before.
    auto& pause = controllerObject.AddComponent<Zendrik::PauseController>();
    pause.overlayTemplate = PauseOverlayPrefab();
    // The panel is searched for by name, so this must follow BuildLoadingOverlay. If nothing is
    // found, the field keeps its default.
    if (GameObject* loading = rt.Find("LoadingPanel")) pause.loadingPanel = loading->handle();
}

}  // namespace content
