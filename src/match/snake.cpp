/*
 * Grows, shrinks, scales, moves and kills a snake whose segments are separate objects under a
 * holder. The list bodyParts is the authority on order, head side first; the chain is a faster
 * store for the same segments, used only while it matches that list exactly. Each pass of
 * FollowBodyparts checks the match, tries to rebuild the chain if it fails, and otherwise moves
 * the objects one by one. Code that changes the list must update the chain or hand it back, so
 * that placements and velocities return to their owners.
 */
#include "match/snake.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "bots/bot_spawner.hpp"
#include "effects/camera_shaker.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/colliders.hpp"
#include "match/bodypart_controller.hpp"
#include "match/food_spawner.hpp"
#include "match/game_controller.hpp"
#include "match/match_record.hpp"
#include "match/sound.hpp"
#include "profile/profile_store.hpp"
#include "shop/skin_manager.hpp"
#include "standings/ingame_leaderboard_manager.hpp"

namespace Zendrik {

using engine::GameObject;
using engine::ObjectHandle;
using engine::Runtime;
using engine::Vec3;

namespace {
// Segments are created lying on their side (a quarter turn about x) and unfold toward the part ahead.
const engine::Quat kSegmentSpawnRotation{0.70710678f, 0, 0, 0.70710678f};
}  // namespace

Snake::Snake() : moveSpeed(GameController::moveSpeedMax), chain_(std::make_unique<SegmentChain>(*this)) {}

Snake::~Snake() = default;

// Placements and velocities go back to the segments here, while the snake is still whole, rather
// than when its members are destroyed.
void Snake::OnDestroy() { chain_->HandBack(); }

Vec3 Snake::HeadPosition() const {
    if (GameObject* head = headPart.Get()) return head->transform().position();
    return transform().position();
}

void Snake::CreateSnake(GameObject& actor, bool isBot) {
    if (GameObject* head = headPart.Get()) initialHeadScale = head->transform().localScale();
    // Segments take the head's starting scale, and both stay as the base from which UpdateSize
    // computes every later size.
    initialBodyScale = initialHeadScale;
    GameObject& holder = Runtime::Current().CreateObject(actor.name + "-BodyPartsHolder");
    bodyPartsHolder = holder.handle();
    holder.AddComponent<BodypartsFollower>().snake = this;
    if (SkinManager::instance && headShape) headShape->sprite = SkinManager::instance->GetHeadSkin(skinID);
    std::int32_t amount = GameController::GetInitialBodyparts();
    if (isBot) amount += GameController::GetRandomInitialBodyparts();
    StartCoroutine(AddBodypartCo(amount));
    OnUpdateLeaderboard.Raise();
}

void Snake::AddBodypart(std::int32_t amount) { StartCoroutine(AddBodypartCo(amount)); }

// Adds one segment per frame, so a large amount is spread out and each new segment finds the
// previous one as its tail. Zero or less adds none.
engine::Coroutine Snake::AddBodypartCo(std::int32_t amount) {
    for (std::int32_t i = 0; i < amount; ++i) {
        AddBodypartMain();
        co_await engine::EndOfFrame();
    }
}

void Snake::AddBodypartMain() {
    GameObject* holder = bodyPartsHolder.Get();
    if (!holder || !bodyPart) return;
    GameObject* tail = lastBodypart.Get();
    Vec3 spawnAt = tail ? tail->transform().position() : transform().position();
    Runtime& rt = Runtime::Current();
    ObjectHandle segment = rt.Instantiate(bodyPart, spawnAt, kSegmentSpawnRotation);
    GameObject* part = segment.Get();
    if (!part) return;
    // Asked before the list grows: once the new handle is pushed, the sizes differ and the answer
    // would be false even for a chain that was complete.
    const bool chainHeldTheList = ChainHoldsTheList();
    bodyParts.push_back(segment);
    BodypartController* bc = part->GetComponent<BodypartController>();
    if (bc) {
        bc->partIndex = totalBodyParts;
        bc->owner = objectHandle();
        // The first segment follows the head, each later one the tail that was last when it was
        // made. TakeIntoChain relies on this link.
        bc->target = tail ? lastBodypart : headPart;
        if (SkinManager::instance && bc->bodyShape) bc->bodyShape->sprite = SkinManager::instance->GetBodySkin(skinID);
    }
    part->name = "Body-" + std::to_string(totalBodyParts);
    part->transform().SetParent(bodyPartsHolder, true);
    Vec3 local = part->transform().localPosition();
    // Gives each segment its own depth under the holder: the first gets 0.0001, the tenth 0.001.
    // The position is read after parenting because this is a local coordinate.
    local.z = static_cast<float>(totalBodyParts + 1) * 0.0001f;
    part->transform().SetLocalPosition(local);
    lastBodypart = segment;
    totalBodyParts += 1;
    // The new tail joins the chain where the chain held the rest; else the next pass looks again.
    if (chainHeldTheList && bc && bc->target == bodyParts[bodyParts.size() - 2]) chain_->Append(*part, *bc);
    UpdateSize(totalBodyParts);
}

void Snake::RemoveBodypart() {
    // The last segment is never removed, so lastBodypart below always has an entry to take.
    if (bodyParts.size() < 2) return;
    ObjectHandle removed = bodyParts.back();
    // When the chain ends in the removed segment, only that entry goes back and the rest stay
    // fast. Otherwise the chain no longer mirrors the list and is given up whole, to be rebuilt by
    // a later follow pass.
    if (!chain_->empty() && chain_->objects().back() == removed) chain_->HandBackTail();
    else chain_->HandBack();
    bodyParts.pop_back();
    // FollowBodyparts walks the bodyParts list, which no longer has this segment, so it is kept
    // here for one more move.
    leaving_.push_back(removed);
    totalBodyParts -= 1;
    lastBodypart = bodyParts.back();
    Runtime::Current().Destroy(removed);
}

// Sets scale and speed from the length. Scales are computed from the initial ones, so repeated
// calls don't compound: with a ratio of 0.01, 50 parts give a factor of 1.5 however often this
// runs. Only the scale uses the capped count; the speed goes on falling with totalBodyParts until
// it reaches 1.
void Snake::UpdateSize(std::int32_t totalParts) {
    if (totalParts > GameController::maxSnakeSizeForScale) {
        engine::Log("Maximum scale reached!");
        totalParts = GameController::maxSnakeSizeForScale;
    }
    const float factor = scaleUpStepsRatio * static_cast<float>(totalParts) + 1.0f;
    if (GameObject* head = headPart.Get()) head->transform().SetLocalScale(initialHeadScale * factor);
    const Vec3 bodyScale = initialBodyScale * factor;
    // While the chain holds the segments their scales live in its placements, so one call there
    // covers them all.
    if (ChainHoldsTheList()) {
        chain_->SetAllScales(bodyScale);
    } else {
        for (const ObjectHandle& h : bodyParts)
            if (GameObject* part = h.Get()) part->transform().SetLocalScale(bodyScale);
    }
    moveSpeed = std::max(GameController::moveSpeedMax - sizeBasedSpeedPenalty * static_cast<float>(totalBodyParts), 1.0f);
}

// Runs the consequences of death first and destroys last, since the food, shake and sound all need
// positions from objects that must still exist.
void Snake::Die() {
    MatchRecord::Died(*this);  // files what ended it, while the snake and its rivals still exist
    if (GameController::canRespawnDeadBots && BotSpawner::instance) BotSpawner::instance->SpawnBotFromDeadSnake(1);
    // With its trigger off, the dying head sets off no more contacts during the rest of the frame.
    if (auto* trigger = gameObject().GetComponent<engine::SphereCollider>()) trigger->SetEnabled(false);
    if (gameObject().CompareTag("PlayerHead")) {
        // The food eaten and the time played reach the saved profile together.
        ProfileStore::Group statistics;
        if (IngameLeaderboardManager::instance) IngameLeaderboardManager::instance->GetPlayerRank();
        sound::StopLoopedSfx(7);
        ProfileStore::AddInt("CollectedFood", currentFoodToBodypartCounter);
        engine::Log("Player is dead & game is over");
        if (GameController::instance) GameController::instance->Gameover(3);
    }
    if (GameController::canTurnDeadSnakesIntoGhostfood && FoodSpawner::instance) {
        // Every second segment leaves food: five segments drop it at indexes 0, 2 and 4. The list
        // size bounds the loop as well as the counter.
        for (std::int32_t i = 0; i < totalBodyParts && i < static_cast<std::int32_t>(bodyParts.size()); i += 2)
            if (GameObject* part = bodyParts[static_cast<std::size_t>(i)].Get())
                FoodSpawner::instance->SpawnGhostFood(part->transform().position());
    }
    if (GameObject* player = GameController::mainPlayerObject.Get()) {
        const float d = engine::Distance(transform().position(), player->transform().position());
        // Nearer deaths are louder: at half the trigger distance the sound plays at volume 0.5,
        // and at the full distance there is neither shake nor sound.
        if (d < GameController::maxDistanceToTriggerShake) {
            if (CameraShaker::instance) CameraShaker::instance->PublicShake(1.2f, 0.25f);
            if (engine::Time::timeSinceLevelLoad() > 2.0f)
                sound::PlaySfx(4, 1.0f - d / GameController::maxDistanceToTriggerShake);
        }
    }
    OnUpdateLeaderboard.Raise();
    if (BotSpawner::instance) BotSpawner::instance->DeleteBot(&gameObject());
    // The holder is created as an object of its own, not under the snake, so it needs its own
    // destroy call to take the segments along.
    Runtime::Current().Destroy(bodyPartsHolder);
    Runtime::Current().Destroy(objectHandle());
}

// The whole chain is handed back whichever segment is meant, because the entries behind it would
// no longer follow their neighbour in the arrays.
void Snake::ForgetBodypart(const BodypartController&) { chain_->HandBack(); }

void Snake::SegmentFollowsChanged(const BodypartController& bc) { chain_->FollowsChanged(bc); }

// With no parent and an identity transform on the holder, a segment's local placement equals its
// world placement. The chain depends on that, as it steps toward a world-space head using local
// placements.
bool Snake::HolderIsIdentity() const {
    const GameObject* holder = bodyPartsHolder.Get();
    if (!holder) return false;
    const engine::Transform& t = holder->transform();
    return !t.parent().Get() && t.localPosition() == Vec3{} && t.localRotation() == engine::Quat{} &&
           t.localScale() == Vec3{1, 1, 1};
}

bool Snake::ChainHoldsTheList() const {
    const std::vector<ObjectHandle>& held = chain_->objects();
    // Every frame, over every segment: the handles compared as the bytes they are.
    static_assert(std::has_unique_object_representations_v<ObjectHandle>);
    // An empty chain never counts as holding the list, even when the list is empty too. The size
    // test must come before the byte comparison, which reads that many handles from both arrays.
    return !held.empty() && held.size() == bodyParts.size() &&
           std::memcmp(held.data(), bodyParts.data(), held.size() * sizeof(ObjectHandle)) == 0 && HolderIsIdentity();
}

// All or nothing: one segment that doesn't fit sends every entry taken so far back to its object,
// and the caller falls back to FollowObjects.
bool Snake::TakeIntoChain() {
    // Handing back first also clears inChain_ on this chain's own segments; otherwise they would
    // fail the test below.
    chain_->HandBack();
    if (bodyParts.empty() || !HolderIsIdentity()) return false;
    for (std::size_t i = 0; i < bodyParts.size(); ++i) {
        GameObject* part = bodyParts[i].Get();
        BodypartController* bc = part ? part->GetComponent<BodypartController>() : nullptr;
        const ObjectHandle ahead = i == 0 ? headPart : bodyParts[i - 1];
        // Each must follow the one listed before it, under the holder, with nothing under it.
        const bool fits =
            bc && bc->target == ahead && part->transform().parent() == bodyPartsHolder && !bc->inChain_;
        if (!fits || !chain_->Append(*part, *bc)) {
            chain_->HandBack();
            return false;
        }
    }
    return true;
}

void Snake::SegmentPositions(std::vector<Vec3>& out) const {
    out.clear();
    out.reserve(bodyParts.size());
    if (ChainHoldsTheList()) {
        // A follow step may still be waiting, and reading the placements array directly doesn't
        // trigger it, so it is run here first.
        engine::PlacementTrack::SettlePending();
        for (const engine::PlacementTrack::Placement& p : chain_->placements) out.push_back(p.position);  // the holder is the identity
        return;
    }
    for (const ObjectHandle& h : bodyParts)
        if (const GameObject* part = h.Get()) out.push_back(part->transform().position());
}

// Moves the segments once per frame, after which ChainHoldsTheList stays true until the list, its
// order or the holder changes.
void Snake::FollowBodyparts() {
    const float dt = engine::Time::deltaTime();
    if (dt <= 0) return;  // a paused match: see BodypartController::SmoothFollow
    const engine::math::SmoothDampFactors follow = FollowFactors(dt);
    if (ChainHoldsTheList() || TakeIntoChain()) {
        Vec3 headAt;
        engine::Quat headTurn;
        GameObject* head = headPart.Get();
        if (head) head->transform().GetPositionAndRotation(headAt, headTurn);
        // This only stores the step, with the head's placement as it is now; the arithmetic runs
        // when a placement is next needed. Without a head the defaults in headAt and headTurn are
        // passed but flagged as absent.
        chain_->Follow(head != nullptr, headAt, headTurn, follow, dt);
    } else {
        FollowObjects(follow, dt);
    }
    // A tail shed this frame still moves until it goes at the frame's end, the last one shed
    // (nearest the head) first.
    for (auto it = leaving_.rbegin(); it != leaving_.rend(); ++it)
        if (GameObject* part = it->Get())
            if (auto* bc = part->GetComponent<BodypartController>(); bc && bc->Follows()) bc->SmoothFollow();
    leaving_.clear();
}

// Moves front to back, so each segment aims at where the one ahead has just arrived, not where it
// was last frame.
void Snake::FollowObjects(engine::math::SmoothDampFactors follow, float dt) {
    // Where the segment just moved now is, for the one behind it: read back from its transform,
    // exactly what that segment would have read itself.
    const ObjectHandle* moved = nullptr;
    Vec3 movedTo;
    engine::Quat movedTurn;
    for (const ObjectHandle& h : bodyParts) {
        GameObject* part = h.Get();
        BodypartController* bc = part ? part->GetComponent<BodypartController>() : nullptr;
        if (!bc || !bc->Follows()) {
            // The cached placement belongs to an earlier segment, so it is dropped and the next
            // one reads its target directly.
            moved = nullptr;
            continue;
        }
        Vec3 goal;
        engine::Quat goalRotation;
        // The cache serves only if the target really is the segment just moved; a segment linked
        // elsewhere takes the lookup below.
        if (moved && bc->target == *moved) {
            goal = movedTo;
            goalRotation = movedTurn;
        } else if (GameObject* ahead = bc->target.Get()) {
            ahead->transform().GetPositionAndRotation(goal, goalRotation);
        } else {
            moved = nullptr;
            continue;
        }
        bc->FollowTo(goal, goalRotation, follow, dt);
        part->transform().GetPositionAndRotation(movedTo, movedTurn);
        // Points into bodyParts, which is sound only because nothing in this loop changes the
        // list.
        moved = &h;
    }
}

// One segment per ten of the victim's, rounded down, but at least one: 37 gives 3, and 9 gives 0,
// raised to 1.
std::int32_t Snake::KillPrize(std::int32_t killedSnakeSize) {
    auto k = static_cast<std::int32_t>(std::floor(static_cast<float>(killedSnakeSize) / 10.0f));
    return k == 0 ? 1 : k;
}

void Snake::ConvertKillPrizeToBodyparts(std::int32_t killedSnakeSize) {
    StartCoroutine(AddBodypartCo(KillPrize(killedSnakeSize)));
    UpdateSize(totalBodyParts);
}

void Snake::EnableMagnetCircle(bool state) {
    if (GameObject* circle = magnetCircle.Get()) circle->SetActive(state);
}

std::int32_t Snake::GetRandomSkinID() {
    return engine::Random::Range(0, SkinManager::totalAvailableSkins);
}

}  // namespace Zendrik
