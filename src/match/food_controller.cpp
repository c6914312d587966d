/*
 * Takes a pellet from its appearance to its eating. Enabling it chooses speed, radius and picture
 * by its tag, and the spawner repeats that step once it has set the tag. Absorb starts two
 * coroutines side by side: one flies the pellet to its eater, the other hides it and then either
 * puts it back elsewhere on the field or destroys it. Both rely on isMoving and startPosition,
 * which the second resets before the pellet can be eaten again.
 */
#include "match/food_controller.hpp"

#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "match/food_spawner.hpp"
#include "match/game_controller.hpp"
#include "profile/profile_store.hpp"

namespace Zendrik {

using engine::GameObject;

std::string_view EnumName(FoodController::FoodTypes t) {
    return t == FoodController::FoodTypes::GhostFood ? "GhostFood" : "NormalFood";
}

void FoodController::SetVisible(engine::ObjectHandle h, bool visible) {
    if (GameObject* o = h.Get()) o->SetActive(visible);
}

// The rest size is read once, before the first pulse; read later, it could already be swollen. The
// pulse peaks at 1.3 times that size in x and y.
void FoodController::Awake() {
    SetVisible(trail, false);
    if (GameObject* body = bodyParent.Get()) startSize = body->transform().localScale();
    targetSize = startSize * 1.3f;
    // The integer range leaves out its upper end, so this adds 0, 1 or 2 and pellets need not
    // pulse in step.
    rndAnimSpeed = engine::Random::Range(0, 3);
}

void FoodController::OnEnable() {
    // Read as each pellet appears, hundreds of them in the first frame: looked up again only
    // once the profile has changed.
    static ProfileStore::CachedInt selectedSkin("SelectedFoodSkinID", 0);
    selectedFoodSkinID = selectedSkin.Get();
    isMoving = false;
    // A flight starts from this point, so a pellet has to be placed before it is switched on.
    startPosition = transform().position();
    myCollider = gameObject().GetComponent<engine::SphereCollider>();
    InitObjectBasedOnType();
}

// The spawner may be gone first when a scene closes, hence the check of its instance.
void FoodController::OnDestroy() {
    if (foodType == FoodTypes::GhostFood && FoodSpawner::instance) FoodSpawner::instance->UpdateGhostFoodsInScene(-1);
}

// A tag that is neither of the two keeps the current type. Without a catalogue, speed, radius and
// picture stay as they are.
void FoodController::InitObjectBasedOnType() {
    const GameObject& self = gameObject();
    if (self.CompareTag("Food")) foodType = FoodTypes::NormalFood;
    else if (self.CompareTag("GhostFood")) foodType = FoodTypes::GhostFood;
    if (!availableFoodSkins || availableFoodSkins->empty()) return;
    const std::vector<FoodSkin>& skins = *availableFoodSkins;
    // A stored id outside the catalogue (an older profile) falls back to the first skin.
    const std::size_t index = selectedFoodSkinID >= 0 && static_cast<std::size_t>(selectedFoodSkinID) < skins.size()
                                  ? static_cast<std::size_t>(selectedFoodSkinID)
                                  : 0;
    const FoodSkin& skin = skins[index];
    engine::SphereCollider* collider = myCollider.Get();
    if (foodType == FoodTypes::NormalFood) {
        currentMoveSpeed = normalFoodMoveSpeed;
        if (collider) collider->SetRadius(collider->radius() * normalFoodRadius);
        bodyScaleRatio = skin.normalSize;
        animSpeed = normalAnimSpeed;
    } else {
        currentMoveSpeed = ghostFoodMoveSpeed;
        if (collider) collider->SetRadius(collider->radius() * ghostFoodRadius);
        bodyScaleRatio = skin.bigSize;
        animSpeed = ghostAnimSpeed;
        // A ghost pellet left uneaten goes after 12 seconds, and OnDestroy then takes it off the
        // spawner's count.
        engine::Runtime::Current().Destroy(objectHandle(), 12.0f);
    }
    if (engine::SpriteRenderer* picture = shape.Get()) {
        if (!skin.availableIcons.empty())
            picture->sprite = skin.availableIcons[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(skin.availableIcons.size())))];
        if (skin.canUseRandomizedColors && !skin.availableColors.empty())
            picture->color = skin.availableColors[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(skin.availableColors.size())))];
        // One draw serves both axes, so the picture keeps its proportions. With the default skin a
        // draw of 0.5 gives a scale of 0.5 for a normal pellet and 1.5 for a ghost one.
        const float size = engine::Random::Range(skin.minRandomSize, skin.maxRandomSize);
        picture->transform().SetLocalScale({size * bodyScaleRatio, size * bodyScaleRatio, 1});
    }
}

void FoodController::SizeAnimation() {
    GameObject* body = bodyParent.Get();
    if (!body) return;
    const float r = animSpeed + static_cast<float>(rndAnimSpeed);
    const float p = engine::math::PingPong01(engine::Time::time() * r);
    const float e = engine::math::SmoothStep(0, 1, p);
    body->transform().SetLocalScale({startSize.x + (targetSize.x - startSize.x) * e,
                                     startSize.y + (targetSize.y - startSize.y) * e, startSize.z});
}

void FoodController::Absorb(GameObject& target) {
    // Switched off before the flight begins, so that the pellet is not picked up a second time on
    // its way.
    if (myCollider) myCollider->SetEnabled(false);
    SetVisible(trail, true);
    StartCoroutine(MoveTowardsPlayer(target.handle()));
    StartCoroutine(RepositionCo());
}

engine::Coroutine FoodController::MoveTowardsPlayer(engine::ObjectHandle target) {
    if (isMoving) co_return;
    isMoving = true;
    float t = 0;
    for (;;) {
        GameObject* eater = target.Get();
        if (!eater) co_return;
        // t is the share of the flight done: at speed 2.5 it reaches 1 after 0.4 seconds. The
        // eater's position is read anew each frame, so the pellet follows a moving snake.
        t += engine::Time::deltaTime() * currentMoveSpeed;
        const engine::Vec3 to = eater->transform().position();
        transform().SetPosition({engine::math::SmoothStep(startPosition.x, to.x, t),
                                 engine::math::SmoothStep(startPosition.y, to.y, t), 0});
        co_await engine::NextFrame();
        if (t >= 1) co_return;
    }
}

engine::Coroutine FoodController::RepositionCo() {
    // The picture goes before a normal pellet's flight is over, at t of about 0.63.
    co_await engine::WaitForSeconds(0.25f);
    SetVisible(trail, false);
    if (shape) shape->gameObject().SetActive(false);
    if (!gameObject().CompareTag("GhostFood") && GameController::canSpawnNewFoodFromPickedupFoods) {
        co_await engine::WaitForSeconds(2.0f);
        const engine::Vec3 p = GameController::GetRandomPositionInMap();
        transform().SetPosition(p);
        // The next flight must start from the new place, and isMoving must be cleared or
        // MoveTowardsPlayer would return at once. The collider comes back last, when the pellet is
        // ready to be eaten.
        startPosition = p;
        isMoving = false;
        SetVisible(trail, true);
        if (shape) shape->gameObject().SetActive(true);
        if (myCollider) myCollider->SetEnabled(true);
    } else {
        engine::Runtime::Current().Destroy(objectHandle());
    }
}

}  // namespace Zendrik
