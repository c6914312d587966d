#include "bots/bot_controller.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "bots/nickname_generator.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/layers.hpp"
#include "match/bodypart_controller.hpp"
#include "match/game_controller.hpp"

namespace Zendrik {

using engine::GameObject;
using engine::Vec3;

namespace {
std::uint32_t MaskOf(const char* layerName) {
    const int layer = engine::physics::LayerFromName(layerName);
    return layer < 0 ? 0u : 1u << layer;
}
}  // namespace

void BotController::Awake() {
    totalBodyParts = 0;
    bodyParts.clear();
    lastBodypart.Reset();
    targetPosition = {};
    myDirection = {};
    SetGlow(false);
    botCanSearchForNewTarget = true;
    botCanUseSpeedBoost = false;
    botDistanceToTarget = std::numeric_limits<float>::infinity();
    botTargetPoint = {};
    // The first boost waits for a cooldown of its own, so no bot boosts in its first two seconds.
    StartCoroutine(EnableBotBoostCooldownCo());
    isCrazy = false;
}

void BotController::Start() {
    skinID = GetRandomSkinID();
    CreateSnake(gameObject(), true);
    if (botTargetTemplate) {
        myTargetInScene = engine::Runtime::Current().Instantiate(botTargetTemplate, transform().position(),
                                                                 engine::Quat::Identity());
        if (GameObject* marker = myTargetInScene.Get()) marker->name = gameObject().name + "-Target";
    }
    if (NicknameGenerator* names = NicknameGenerator::instance) {
        nickname = names->GenerateNickname();
        names->CreateStickyNickname(gameObject());
    }
    BotResetSpeedBoost();
}

void BotController::Update() {
    if (engine::Application::isEditor() && engine::Input::GetKeyDown(engine::KeyCode::Alpha1)) PerformCrazyMove();
}

void BotController::LateUpdate() {
    EndSearchCooldowns();
    // The flag stays up after the match has finished, so bots keep roaming behind the game-over panel.
    if (!GameController::isGameStarted) return;
    BotFindNewTargetCo(false);
    EnablePeriodicSpeedBoostCo();
    MoveBot();
}

void BotController::OnDisable() {
    // Switched off with its object, a bot's cooldowns stop as its timed sequences do.
    if (!gameObject().activeInHierarchy()) searchCooldownEnds_.clear();
}

float BotController::BotGetNewCooldown() {
    const float lower = engine::Random::Value() > 0.8f ? 2.0f : 10.0f;
    const float upper = engine::Random::Value() > 0.8f ? 20.0f : 30.0f;
    return engine::Random::Range(lower, upper);
}

float BotController::BotGetNewSpeedBoostInterval() { return engine::Random::Range(2.0f, 8.0f); }
float BotController::BotGetNewSpeedBoostDuration() { return engine::Random::Range(1.0f, 4.0f); }

// ---------------------------------------------------------------- target search

void BotController::BotFindNewTargetCo(bool forceFind) {
    if (isCrazy) return;
    if (!botCanSearchForNewTarget && !forceFind) return;
    botCanSearchForNewTarget = false;
    // A forced search starts another cooldown beside any running one; the first to end frees the flag.
    EnableBotCooldownCo();
    botTargetPoint = GetNewTargetForBot();
    MoveTargetMarker(botTargetPoint);
}

void BotController::EnableBotCooldownCo() {
    // The end as a sequence waiting these seconds would have reckoned it.
    const double end = engine::Runtime::Current().time().time + BotGetNewCooldown();
    searchCooldownEnds_.push_back(end);
    std::push_heap(searchCooldownEnds_.begin(), searchCooldownEnds_.end(), std::greater<>());
}

void BotController::EndSearchCooldowns() {
    const double now = engine::Runtime::Current().time().time;
    while (!searchCooldownEnds_.empty() && searchCooldownEnds_.front() <= now) {
        std::pop_heap(searchCooldownEnds_.begin(), searchCooldownEnds_.end(), std::greater<>());
        searchCooldownEnds_.pop_back();
        botCanSearchForNewTarget = true;
    }
}

Vec3 BotController::GetNewTargetForBot() {
    const float x = engine::Random::Range(GameController::minimumFieldX, GameController::maximumFieldX);
    const float y = engine::Random::Range(GameController::minimumFieldY, GameController::maximumFieldY);
    const Vec3 randomPoint{x, y, 0};
    const engine::Vec2 head = transform().position().xy();
    const GameObject& self = gameObject();

    bool crowded = false;
    static const std::uint32_t snakeMask = MaskOf("Snake");
    static const std::uint32_t foodMask = MaskOf("Food");
    // Bots search many times a second between them; one pair of lists serves every search.
    thread_local std::vector<engine::Collider*> near;
    // Only whether some other snake is near counts, so in any order.
    engine::Physics::OverlapSphere(head, kSearchRadius, snakeMask, near, engine::physics::QueryOrder::Any);
    for (engine::Collider* c : near) {
        const GameObject& o = c->gameObject();
        // Its own segments, most of what a big snake finds around its head, are passed over
        // first, by their holder: one tag to compare rather than three, and no component search.
        if (o.transform().parent() == bodyPartsHolder && o.CompareTag("BotBody")) continue;
        // The player's body does not count: a bot near it only sees the food.
        if ((o.CompareTag("BotHead") && &o != &self) || o.CompareTag("PlayerHead")) {
            crowded = true;
            break;
        }
        if (o.CompareTag("BotBody")) {
            const auto* part = o.GetComponent<BodypartController>();
            if (!part || part->owner.Get() != &self) {
                crowded = true;
                break;
            }
        }
    }
    if (crowded) return randomPoint;
    thread_local std::vector<engine::Collider*> food;
    engine::Physics::OverlapSphere(head, kSearchRadius, foodMask, food);
    return food.empty() ? randomPoint : GetClosestObject(food);
}

Vec3 BotController::GetClosestObject(const std::vector<engine::Collider*>& objects) const {
    const Vec3 head = transform().position();
    Vec3 best = objects.front()->transform().position();
    float bestDistance = (best - head).SqrMagnitude();
    for (std::size_t i = 1; i < objects.size(); ++i) {
        const Vec3 p = objects[i]->transform().position();
        const float d = (p - head).SqrMagnitude();
        if (d < bestDistance) {  // strictly nearer: among equals the query's first wins
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

Vec3 BotController::GetNewManeuverPosition(Vec3 obstacle) {
    const Vec3 head = transform().position();
    const Vec3 away = head + (head - obstacle) * 2.5f;
    MoveTargetMarker(away);
    return away;
}

void BotController::QuickManeuver(Vec3 point) {
    BotResetSpeedBoost();
    botTargetPoint = GetNewManeuverPosition(point);
}

void BotController::MoveTargetMarker(Vec3 to) {
    if (GameObject* marker = myTargetInScene.Get()) marker->transform().SetPosition(to);
}

// ---------------------------------------------------------------- moving

void BotController::MoveBot() {
    if (botTargetPoint.IsZero()) return;
    targetPosition = botTargetPoint;
    myDirection = GetDirectionToMouse();
    RotateTowardsInput();
    MoveTowardsInput();
    botDistanceToTarget = engine::Distance(transform().position(), botTargetPoint);
    if (botDistanceToTarget < kArrivalDistance) BotFindNewTargetCo(true);
}

Vec3 BotController::GetDirectionToMouse() const { return targetPosition - transform().position(); }

void BotController::RotateTowardsInput() {
    myDirection = myDirection.Normalized();
    const float wanted = std::atan2(myDirection.y, myDirection.x) * 57.29578f;
    const float t = engine::math::Clamp01(engine::Time::deltaTime() * rotationSpeed * rotationSpeedBoostPenalty);
    transform().SetEulerZ(engine::math::LerpAngle(transform().eulerZ(), wanted, t));
}

void BotController::MoveTowardsInput() {
    // Unlike the player's, a bot's speed never takes the extra-speed booster.
    transform().Translate(transform().right() * (moveSpeed * moveSpeedBoost * engine::Time::deltaTime()));
}

// ---------------------------------------------------------------- boosts

void BotController::EnablePeriodicSpeedBoostCo() {
    if (isCrazy || !botCanUseSpeedBoost) return;
    botCanUseSpeedBoost = false;
    // The cooldown runs from the boost's start, so boosts may overlap.
    StartCoroutine(EnableBotBoostCooldownCo());
    StartCoroutine(BotSpeedBoostCo());
}

engine::Coroutine BotController::EnableBotBoostCooldownCo() {
    co_await engine::WaitForSeconds(BotGetNewSpeedBoostInterval());
    botCanUseSpeedBoost = true;
}

engine::Coroutine BotController::BotSpeedBoostCo() {
    moveSpeedBoost = GameController::moveSpeedBoostMax;
    rotationSpeedBoostPenalty = GameController::rotationSpeedBoostPenalty;
    bodypartsFollowDelay = GameController::bodypartsFollowDelayBoost;
    SetGlow(true);
    ReduceBodyparts();
    co_await engine::WaitForSeconds(BotGetNewSpeedBoostDuration());
    // Whichever running boost ends first switches the boost off for all of them.
    BotResetSpeedBoost();
}

void BotController::BotResetSpeedBoost() {
    moveSpeedBoost = 1;
    rotationSpeedBoostPenalty = 1;
    bodypartsFollowDelay = GameController::bodypartsFollowDelayNormal;
    SetGlow(false);
}

void BotController::ReduceBodyparts() {
    bodyReduceCounter += 1;
    if (framesNeededForBodyReduce <= 0 || bodyReduceCounter % framesNeededForBodyReduce != 0) return;
    bodyReduceCounter = 0;
    // The same floor the player's boost keeps: a long hunt would otherwise shed a bot to nothing,
    // and a snake without segments has no tail to follow or to remove.
    if (GetBodypartsCount() <= minimumBodyparts) return;
    RemoveBodypart();
    UpdateSize(totalBodyParts);
}

void BotController::SetGlow(bool on) {
    if (GameObject* glow = headGlow.Get()) glow->SetActive(on);
}

// ---------------------------------------------------------------- the hunt

void BotController::PerformCrazyMove() {
    if (isCrazy) return;
    isCrazy = true;
    engine::Log("CrazyMode is on");
    StartCoroutine(PerformPlayerHeadHuntCo());
}

engine::Coroutine BotController::PerformPlayerHeadHuntCo() {
    float elapsed = 0;
    const engine::ObjectHandle quarry = GameController::mainPlayerObject;
    while (elapsed < kHuntSeconds) {
        GameObject* player = quarry.Get();
        if (!player) break;
        elapsed += engine::Time::deltaTime();
        botTargetPoint = player->transform().position();
        StartCoroutine(BotSpeedBoostCo());
        co_await engine::NextFrame();
    }
    isCrazy = false;
}

}  // namespace Zendrik
