/*
 * Builds the match's templates as a name plus a function that fills in a fresh root object.
 * Nothing is created when a template is made: children, sprites and components come into being
 * when its function runs on a root. Tags, layers and colliders sit on the root, while most
 * pictures sit on child objects whose handles or renderers are then given to the behaviour
 * component. The player's template also carries the template for its own segments.
 */
#include "content/match_prefabs.hpp"

#include <string>

#include "content/assets.hpp"
#include "content/booster_content.hpp"
#include "effects/particle_burst.hpp"
#include "effects/small_behaviours.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/layers.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "match/bodypart_controller.hpp"
#include "match/food_controller.hpp"
#include "match/player_controller.hpp"

namespace content {

using engine::GameObject;
using engine::Runtime;
using engine::SpriteRenderer;

namespace {
// The circle's painted ring sits at 0.47 of the sprite's width from its centre, so at this scale
// the ring shows the magnet's catching radius.
constexpr float kMagnetCircleScale = kMagnetRadius / 0.47f;

// Creates the object in the current runtime, so a template's function needs a running one.
GameObject& Child(GameObject& parent, const char* name) { return Runtime::Current().CreateObject(name, parent.handle()); }

// Sets the object's scale, which its children inherit; use it on a root only at scale 1, as the
// body segment does.
SpriteRenderer& Draw(GameObject& o, engine::Sprite sprite, int order, float scale = 1) {
    o.transform().SetLocalScale({scale, scale, 1});
    auto& r = o.AddComponent<SpriteRenderer>(sprite);
    r.sortingOrder = order;
    r.size = engine::Vec2{1, 1};  // every picture is drawn one unit across; the object's scale sizes it
    return r;
}
}  // namespace

engine::Prefab PelletPrefab() {
    return {"Food", [](GameObject& root) {
                root.tag = "Food";
                root.SetLayer(engine::physics::LayerFromName("Food"));
                root.AddComponent<engine::SphereCollider>(0.25f);
                GameObject& body = Child(root, "Body");
                GameObject& shape = Child(body, "Shape");
                // Starts without a sprite; the food component below receives both the skins and
                // this renderer.
                auto& picture = Draw(shape, engine::Sprite{}, order::kPellet);
                GameObject& trail = Child(root, "Trail");
                // One order below the pellet, so the glow shows around it: 1.4 units across, at
                // about a third of full opacity.
                auto& glow = Draw(trail, SpriteNamed("particle/soft_dot"), order::kPellet - 1, 1.4f);
                glow.color = {1, 1, 1, 0.35f};
                auto& food = root.AddComponent<Zendrik::FoodController>();
                food.availableFoodSkins = Art().foodSkins;
                food.bodyParent = body.handle();
                food.shape = &picture;
                food.trail = trail.handle();
            }};
}

// The lambda keeps the pointer, not the characters, so `tag` must outlive the template; a string
// literal does.
engine::Prefab BodyPartPrefab(const char* tag) {
    return {"Body", [tag](GameObject& root) {
                root.tag = tag;
                root.SetLayer(engine::physics::LayerFromName("Snake"));
                root.AddComponent<engine::SphereCollider>(0.5f);
                // `bodies` must not be empty here, as front() has no check. The picture is one
                // unit across, which matches the collider's radius of 0.5.
                auto& drawn = Draw(root, Art().bodies.front(), order::kBody);
                auto& part = root.AddComponent<Zendrik::BodypartController>();
                part.bodyShape = &drawn;
            }};
}

engine::Prefab PlayerSnakePrefab() {
    return {"Player", [](GameObject& root) {
                root.tag = "PlayerHead";
                root.SetLayer(engine::physics::LayerFromName("Snake"));
                root.AddComponent<engine::SphereCollider>(0.5f);
                GameObject& head = Child(root, "Head");
                // The enlargement to 1.1 is on the child, so the root's collider keeps its radius
                // of 0.5.
                auto& headSprite = Draw(head, Art().heads.front(), order::kHead, 1.1f);
                GameObject& glow = Child(root, "HeadGlow");
                // At order 8 the glow lies under the body (10) and the head (20), yet over the
                // pellets (0).
                auto& glowSprite = Draw(glow, SpriteNamed("field/boost_glow"), order::kGlow, 3.2f);
                glowSprite.color = {1, 0.95f, 0.7f, 0.8f};
                GameObject& magnet = Child(root, "MagnetCircle");
                Draw(magnet, SpriteNamed("field/magnet_circle"), order::kMagnet, kMagnetCircleScale);
                AttachMagnetTrigger(magnet, root, kMagnetCircleScale);
                auto& snake = root.AddComponent<Zendrik::PlayerController>();
                snake.headShape = &headSprite;
                snake.headPart = head.handle();
                snake.headGlow = glow.handle();
                snake.magnetCircle = magnet.handle();
                snake.bodyPart = BodyPartPrefab("PlayerBody");
            }};
}

// The position in the result is the burst id, so the order of the art's table has to be kept.
std::vector<engine::Prefab> BurstPrefabs() {
    std::vector<engine::Prefab> out;
    const std::vector<Zendrik::BurstSettings>& bursts = Art().bursts;
    for (std::size_t id = 0; id < bursts.size(); ++id) {
        const Zendrik::BurstSettings settings = bursts[id];
        // Captured by value: the template keeps its own settings after the loop's local is gone.
        out.push_back({"Burst-" + std::to_string(id), [settings](GameObject& root) {
                           auto& burst = root.AddComponent<Zendrik::ParticleBurst>();
                           burst.settings = settings;
                           // Set after the copy, so the field's particle order replaces whatever
                           // order the settings carried.
                           burst.settings.sortingOrder = order::kParticles;
                           // Ties the object's removal delay to the burst's own lifetime, so the
                           // two change together.
                           root.AddComponent<Zendrik::FastDestroy>().delay = settings.lifetime;
                       }});
    }
    return out;
}

}  // namespace content
