/*
 * Puts together the preview in the world: a camera with the backdrop as its child, a catalogue
 * object filled from the loaded art, and a snake root whose head carries the sway. Objects are
 * created first and then wired to one another by handle or pointer. The snake gets no segments
 * here, only the template for them and a separate holder object. What the caller needs afterwards
 * comes back in the returned refs.
 */
#include "content/preview_snake_content.hpp"

#include <cmath>

#include "content/assets.hpp"
#include "content/match_prefabs.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "shop/demo_bodypart.hpp"
#include "shop/demo_snake.hpp"
#include "shop/skin_manager.hpp"

namespace content {

using engine::GameObject;

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kHeadScale = 1.15f;
constexpr int kBackdropOrder = order::kBackground;

// The transform's scale alone sets the drawn size, so kHeadScale of 1.15 makes the head 15% larger
// than a segment drawn at 1.
engine::SpriteRenderer& Draw(GameObject& o, engine::Sprite sprite, int sortingOrder, float scale) {
    o.transform().SetLocalScale({scale, scale, 1});
    auto& r = o.AddComponent<engine::SpriteRenderer>(sprite, sortingOrder);
    r.size = engine::Vec2{1, 1};  // one field unit across; the object's scale sizes it
    return r;
}

}  // namespace

// The phase is a fraction of a swing kept below 1, so it does not grow with running time. Height
// follows the sine and tilt the cosine: with the default values, phase 0 is on the middle line at
// the full 16 degrees, and phase 0.25 is 0.9 units up with no tilt. Only y is replaced in the
// position, so x and z stay as placed. A period of zero or less leaves the head as it is and
// avoids the division.
void PreviewHeadSway::Update() {
    if (period <= 0) return;
    phase_ = std::fmod(phase_ + engine::Time::deltaTime() / period, 1.0f);
    const float angle = phase_ * kTau;
    engine::Vec3 p = transform().localPosition();
    p.y = amplitude * std::sin(angle);
    transform().SetLocalPosition(p);
    transform().SetLocalEulerZ(tilt * std::cos(angle));
}

engine::Prefab DemoBodypartPrefab() {
    return {"DemoBody", [](GameObject& root) {
                auto& drawn = Draw(root, Art().bodies.front(), order::kBody, 1);
                root.AddComponent<Zendrik::DemoBodypart>().bodyShape = &drawn;
            }};
}

PreviewStageRefs BuildPreviewStage(engine::Runtime& rt, float headX) {
    PreviewStageRefs refs;
    const GameArt& art = Art();

    GameObject& cam = rt.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.orthographicSize = 4;
    camera.backgroundColor = {0.04f, 0.06f, 0.14f, 1};
    refs.camera = &camera;
    // The interface is drawn over the field, so the screen's backdrop lies in the field, behind
    // the snake; the layout stretches it over the camera's view.
    GameObject& back = rt.CreateObject("Backdrop", cam.handle());
    // Relative to the camera at z = -10 this is world z = 20, beyond the snake at z = 0.
    back.transform().SetLocalPosition({0, 0, 30});
    auto& backdrop = back.AddComponent<engine::SpriteRenderer>(SpriteNamed("ui/backdrop"), kBackdropOrder);
    backdrop.size = engine::Vec2{16, 9};
    refs.backdrop = &backdrop;

    GameObject& skins = rt.CreateObject("SkinManager");
    auto& catalogue = skins.AddComponent<Zendrik::SkinManager>();
    catalogue.availableHeadSkins = art.heads;
    catalogue.availableBodySkins = art.bodies;
    catalogue.availableBackgrounds = art.pits;

    GameObject& holder = rt.CreateObject("DemoSnake-BodyPartsHolder");
    GameObject& root = rt.CreateObject("DemoSnake");
    root.transform().SetPosition({headX, 0, 0});
    GameObject& head = rt.CreateObject("Head", root.handle());
    // front() needs at least one head sprite in the art, as the segment template needs one body
    // sprite.
    auto& headSprite = Draw(head, art.heads.front(), order::kHead, kHeadScale);
    head.AddComponent<PreviewHeadSway>();
    auto& snake = root.AddComponent<Zendrik::DemoSnake>();
    snake.headShape = &headSprite;
    snake.headPart = head.handle();
    snake.bodyPart = DemoBodypartPrefab();
    snake.bodyPartsHolder = holder.handle();
    refs.demoSnake = root.handle();
    return refs;
}

}  // namespace content
