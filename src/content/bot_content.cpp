/*
 * Supplies a match with its bots and with what is shown about the snakes: name labels, the crown
 * and the minimap. No bot is created here; the template specs are turned into prefabs, and the
 * spawner receives the list together with a prefab for its spawn locations. A prefab's build
 * function puts the object together when it is instantiated, adding the controller after the parts
 * it refers to. AddOpponents wires all this up and needs the HUD for the minimap alone.
 */
#include "content/bot_content.hpp"

#include <string>

#include "bots/bot_controller.hpp"
#include "bots/bot_sensor_controller.hpp"
#include "bots/bot_spawner.hpp"
#include "bots/collision_checker.hpp"
#include "bots/nickname_controller.hpp"
#include "bots/nickname_generator.hpp"
#include "content/assets.hpp"
#include "content/match_prefabs.hpp"
#include "content/nicknames.hpp"
#include "content/ui_builders.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/layers.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "menu/settings_palette.hpp"
#include "standings/crown_controller.hpp"
#include "standings/minimap_controller.hpp"

namespace content {

using engine::GameObject;
using engine::Runtime;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kNameLabelOrder = 40;  // over heads, crown and pellets; under the particle bursts

// Positions are scaled by the head's 1.1. The nearest one used, {0.42, 0.3}, lies 0.52 from the
// centre, or 0.57 after scaling, and so just clears the 0.5 trigger. Check this distance when
// moving a sensor or shrinking the head.
struct SensorSpec {
    int id;
    float degrees;  // turned from the head's facing, counter-clockwise
    float depth;
    Vec2 at;        // in the visible head's units, so the sensors stay at its nose as it grows
};

// One variant of bot. The sensor ids name a side rather than a place in the list: 1 is turned to
// the left and 2 to the right, so a bot may have 0 and 2 without a 1.
struct BotTemplateSpec {
    const char* name;
    float rotationSpeed;
    std::vector<SensorSpec> sensors;
};

// Sensor 0 always looks straight ahead and steers; the others only record what they see. Every
// sensor starts outside the head's own trigger volume (radius 0.5), or the head would see itself.
const std::vector<BotTemplateSpec>& TemplateSpecs() {
    static const std::vector<BotTemplateSpec> specs = {
        {"Bot-Roamer", 3.0f, {{0, 0, 6.5f, {0.55f, 0}}, {1, 35, 5, {0.48f, 0.22f}}, {2, -35, 5, {0.48f, -0.22f}}}},
        {"Bot-Prowler", 3.4f, {{0, 0, 7.5f, {0.55f, 0}}, {1, 60, 4, {0.42f, 0.3f}}}},
        {"Bot-Drifter", 2.6f, {{0, 0, 5.5f, {0.55f, 0}}, {2, -60, 4, {0.42f, -0.3f}}}},
        {"Bot-Skimmer", 3.0f, {{0, 0, 6.5f, {0.55f, 0}}, {1, 20, 7, {0.52f, 0.15f}}, {2, -20, 7, {0.52f, -0.15f}}}},
    };
    return specs;
}

// Creates the child in the current runtime, so one must be active when a prefab is built.
GameObject& Child(GameObject& parent, const std::string& name) { return Runtime::Current().CreateObject(name, parent.handle()); }

// The scale is set on the object itself and so reaches its children too; the size affects this one
// sprite. The crown uses both: 0.9 with {1, 0.75} makes a picture 0.9 wide and 0.675 high.
engine::SpriteRenderer& Draw(GameObject& o, engine::Sprite sprite, int order, float scale, Vec2 size = {1, 1}) {
    o.transform().SetLocalScale({scale, scale, 1});
    auto& r = o.AddComponent<engine::SpriteRenderer>(sprite);
    r.sortingOrder = order;
    r.size = size;
    return r;
}

// The spec is copied into the build function, so a prefab does not depend on the table entry it
// came from.
engine::Prefab BotPrefab(const BotTemplateSpec& spec) {
    return {spec.name, [spec](GameObject& root) {
                root.tag = "BotHead";
                root.SetLayer(engine::physics::LayerFromName("Snake"));
                root.AddComponent<engine::SphereCollider>(0.5f);
                GameObject& head = Child(root, "Head");
                // Every bot is built with the first head sprite, so the art must hold at least one
                // head. The renderer is passed on to the controller below as headShape.
                auto& headSprite = Draw(head, Art().heads.front(), order::kHead, 1.1f);
                for (const SensorSpec& s : spec.sensors) {
                    // Sensors are children of the visible head, not of the root, so they turn and
                    // grow with it.
                    GameObject& sensorObject = Child(head, "Sensor-" + std::to_string(s.id));
                    sensorObject.transform().SetLocalPosition({s.at.x, s.at.y, 0});
                    sensorObject.transform().SetLocalEulerZ(s.degrees);
                    auto& sensor = sensorObject.AddComponent<Zendrik::BotSensorController>();
                    sensor.sensorID = s.id;
                    sensor.collisionDepth = s.depth;
                }
                GameObject& glow = Child(root, "HeadGlow");
                auto& glowSprite = Draw(glow, SpriteNamed("field/boost_glow"), order::kGlow, 3.2f);
                glowSprite.color = {1, 0.85f, 0.6f, 0.75f};
                // The head parts exist by now and are passed as references, while the body part
                // and the target are passed as prefabs, to be instantiated later.
                auto& bot = root.AddComponent<Zendrik::BotController>();
                bot.rotationSpeed = spec.rotationSpeed;
                bot.headShape = &headSprite;
                bot.headPart = head.handle();
                bot.headGlow = glow.handle();
                bot.bodyPart = BodyPartPrefab("BotBody");
                bot.botTargetTemplate = TargetMarkerPrefab();
            }};
}

void BuildCrown(Runtime& rt) {
    GameObject& crown = rt.CreateObject("Crown");
    // Starts at the controller's own parked position, so the crown does not show up at a default
    // spot before it is given to a head.
    crown.transform().SetPosition(Zendrik::CrownController::kParkedPosition);
    // The picture rides above the head's centre; the crown object itself sits on the head.
    GameObject& picture = Child(crown, "Picture");
    picture.transform().SetLocalPosition({0, 0.72f, 0});
    Draw(picture, SpriteNamed("field/crown"), order::kCrown, 0.9f, {1, 0.75f});
    crown.AddComponent<Zendrik::CrownController>();
}

void BuildMinimap(const HudRefs& hud) {
    GameObject* canvas = hud.canvas.Get();
    // Without a canvas the match goes on with no minimap.
    if (!canvas) return;
    // Top left, under the score: clear of the leaderboard, the clock and the touch controls.
    auto& frame = ui::MakeImage(*canvas, "Minimap", ui::Place::At({0, 1}, {24, -126}, {236, 236}, {0, 1}),
                                SpriteNamed("ui/panel"), {0.06f, 0.08f, 0.14f, 0.72f});
    frame.raycastTarget = false;
    // Leaves a rim of 14 units inside the 236 wide frame, which makes the field 208 square. The
    // dots and markers are its children and are placed relative to it.
    GameObject& field = ui::MakeRect(frame.gameObject(), "Field", ui::Place{{0, 0}, {1, 1}, {}, {-28, -28}, {0.5f, 0.5f}});
    ui::MakeImage(field, "Ground", ui::Place::Fill(), engine::Sprite{}, {0.1f, 0.16f, 0.22f, 0.85f}).raycastTarget = false;
    // The field's edge, where touching means death.
    const engine::Color edge = Zendrik::palette::MapEdge();
    // The anchors stretch each strip along one side, and the size of 3 is both its thickness and
    // its extra length. A strip is thus 211 long on a side of 208 and reaches 1.5 past both ends,
    // so the corners are filled.
    const ui::Place edges[] = {
        {{0, 0}, {0, 1}, {}, {3, 3}, {0.5f, 0.5f}},
        {{1, 0}, {1, 1}, {}, {3, 3}, {0.5f, 0.5f}},
        {{0, 0}, {1, 0}, {}, {3, 3}, {0.5f, 0.5f}},
        {{0, 1}, {1, 1}, {}, {3, 3}, {0.5f, 0.5f}},
    };
    for (std::size_t i = 0; i < std::size(edges); ++i)
        ui::MakeImage(field, "Edge-" + std::to_string(i), edges[i], engine::Sprite{}, edge).raycastTarget = false;
    // Covers the whole field, so a marker in it has the same coordinates as one placed in the
    // field directly.
    GameObject& markers = ui::MakeRect(field, "Markers", ui::Place::Fill());
    // Anchored to the middle of the field, like the leader's crown below, so a position of zero
    // means the centre of the map.
    auto& player = ui::MakeImage(field, "Player", ui::Place::At({0.5f, 0.5f}, {}, {20, 20}, {0.5f, 0.5f}),
                                 SpriteNamed("particle/soft_dot"), Zendrik::palette::MapPlayer());
    player.raycastTarget = false;
    auto& leader = ui::MakeImage(field, "Leader", ui::Place::At({0.5f, 0.5f}, {}, {28, 21}, {0.5f, 0.5f}),
                                 SpriteNamed("field/crown"));
    leader.raycastTarget = false;
    auto& map = field.AddComponent<Zendrik::MinimapController>();
    map.playerDot = player.objectHandle();
    map.leaderDot = leader.objectHandle();
    map.markersParent = markers.handle();
}

}  // namespace

// Builds a new list on each call, in the order of the specs.
std::vector<engine::Prefab> BotPrefabs() {
    std::vector<engine::Prefab> out;
    for (const BotTemplateSpec& spec : TemplateSpecs()) out.push_back(BotPrefab(spec));
    return out;
}

engine::Prefab TargetMarkerPrefab() {
    // The target is just a place in the world, so its build function adds nothing to the bare
    // object.
    return {"BotTarget", [](GameObject&) {}};
}

engine::Prefab SpawnLocationPrefab() {
    return {"SpawnLocation", [](GameObject& root) { root.AddComponent<Zendrik::CollisionChecker>(); }};
}

engine::Prefab NameLabelPrefab() {
    return {"Nickname", [](GameObject& root) {
                // The text renderer comes first because the label controller is given a reference
                // to it.
                auto& text = root.AddComponent<engine::TextRenderer>();
                text.fontSize = 0.9f;
                text.bold = true;
                text.richText = false;  // the player's name is shown as typed
                text.color = {1, 1, 1, 0.92f};
                text.sortingOrder = kNameLabelOrder;
                auto& label = root.AddComponent<Zendrik::NicknameController>();
                label.nameUI = &text;
            }};
}

// The empty parent objects are created before the components that use them, since their handles
// are stored during setup.
void AddOpponents(Runtime& rt, const HudRefs& hud) {
    GameObject& labels = rt.CreateObject("Nicknames");
    GameObject& namesObject = rt.CreateObject("NicknameGenerator");
    auto& names = namesObject.AddComponent<Zendrik::NicknameGenerator>();
    names.stickyNameTemplate = NameLabelPrefab();
    names.nicknameParent = labels.handle();
    // Copied into a string that the generator owns.
    names.nicknameList = std::string(NicknameList());

    GameObject& locations = rt.CreateObject("SpawnLocations");
    GameObject& spawnerObject = rt.CreateObject("BotSpawner");
    auto& spawner = spawnerObject.AddComponent<Zendrik::BotSpawner>();
    spawner.collisionChecker = SpawnLocationPrefab();
    spawner.availableBotsTemplates = BotPrefabs();
    spawner.spawnLocationsParent = locations.handle();

    BuildCrown(rt);
    BuildMinimap(hud);
}

}  // namespace content
