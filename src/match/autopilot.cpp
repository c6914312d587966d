#include "match/autopilot.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/layers.hpp"
#include "engine/render/camera.hpp"
#include "match/bodypart_controller.hpp"
#include "match/game_controller.hpp"
#include "match/snake.hpp"
#include "menu/settings_player.hpp"

namespace Zendrik {

using engine::Vec2;

Vec2 Autopilot::ChooseDirection(const engine::GameObject& head) const {
    const Vec2 at = head.transform().position().xy();
    const Snake* snake = head.GetComponent<Snake>();
    const engine::ObjectHandle ownHolder = snake ? snake->bodyPartsHolder : engine::ObjectHandle{};
    Vec2 push{};
    // Away from every other snake part nearby, harder the closer it is.
    static const std::uint32_t snakeMask = 1u << engine::physics::LayerFromName("Snake");
    engine::Physics::OverlapSphere(at, lookRadius, snakeMask, near_);
    for (engine::Collider* c : near_) {
        const engine::GameObject& o = c->gameObject();
        if (&o == &head) continue;
        if (ownHolder && o.transform().parent() == ownHolder) continue;  // its own, without a component search
        if (const auto* part = o.GetComponent<BodypartController>(); part && part->owner.Get() == &head) continue;
        const Vec2 away = at - o.transform().position().xy();
        const float d2 = std::max(away.SqrMagnitude(), 0.01f);
        push += away * (6.0f / d2);
    }
    // Away from the border once it comes within reach.
    const float margin = 12;
    if (at.x < GameController::minimumFieldX + margin) push.x += (GameController::minimumFieldX + margin - at.x);
    if (at.x > GameController::maximumFieldX - margin) push.x -= (at.x - (GameController::maximumFieldX - margin));
    if (at.y < GameController::minimumFieldY + margin) push.y += (GameController::minimumFieldY + margin - at.y);
    if (at.y > GameController::maximumFieldY - margin) push.y -= (at.y - (GameController::maximumFieldY - margin));
    // Toward the nearest pellet, else toward the middle of the field.
    Vec2 pull = (Vec2{0, 0} - at).Normalized() * 0.3f;
    float best = 1e9f;
    static const std::uint32_t foodMask = 1u << engine::physics::LayerFromName("Food");
    engine::Physics::OverlapSphere(at, lookRadius * 1.5f, foodMask, near_);
    for (engine::Collider* c : near_) {
        const Vec2 to = c->gameObject().transform().position().xy() - at;
        if (to.SqrMagnitude() < best) {
            best = to.SqrMagnitude();
            pull = to.Normalized();
        }
    }
    Vec2 dir = pull + push;
    if (dir.SqrMagnitude() < 1e-6f) dir = head.transform().right().xy();
    return dir.Normalized();
}

void Autopilot::Update() {
    engine::GameObject* head = GameController::mainPlayerObject.Get();
    if (!head || !GameController::isGameStarted || GameController::isGameFinished) return;
    const Snake* snake = head->GetComponent<Snake>();
    // Boost in short, regular bursts once long enough that shedding does not hurt much.
    const bool boost = snake && snake->GetBodypartsCount() > 15 && (engine::Time::frameCount() / 90) % 6 == 0;
    Steer(ChooseDirection(*head), boost);
}

void Autopilot::Steer(Vec2 direction, bool boost) {
    engine::InputState& input = engine::Input::State();
    if (boost != boosting_) {
        // The player's own boost key, so a remapped key plays the same match.
        input.OnKey(static_cast<engine::KeyCode>(PlayerSettings::BoostKey()), boost);
        boosting_ = boost;
    }
    const engine::Vec2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    if (GameController::controlType == 1) {
        engine::Camera* cam = engine::Camera::main();
        engine::GameObject* head = GameController::mainPlayerObject.Get();
        if (!cam || !head) return;
        const engine::Vec3 target = head->transform().position() + engine::Vec3(direction * 6.0f);
        const engine::Vec3 screen = cam->WorldToScreenPoint(target);
        input.OnPointerMove({screen.x, screen.y});
        return;
    }
    // Touch: put a finger down while the joystick is on screen, then drag it the way to go; the
    // joystick reads the offset. A finger put down while the joystick was hidden is lifted again.
    engine::GameObject* stick = GameController::instance ? GameController::instance->joystickController.Get() : nullptr;
    const bool stickShown = stick && stick->activeInHierarchy();
    if (!stickShown) {
        if (touchHeld_) input.OnPointerButton(0, false);
        touchHeld_ = false;
        return;
    }
    if (!touchHeld_) {
        input.OnPointerMove(centre);
        input.OnPointerButton(0, true);
        touchHeld_ = true;
        return;
    }
    const float reach = std::min(engine::Screen::width(), engine::Screen::height()) * 0.08f;
    input.OnPointerMove(centre + direction * reach);
}

}  // namespace Zendrik
