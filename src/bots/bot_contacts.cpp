// A bot's head touching pellets, other snakes and the border. Its body segments only get touched.
#include <algorithm>

#include "bots/bot_controller.hpp"
#include "effects/particle_burst_manager.hpp"
#include "engine/core/runtime.hpp"
#include "match/bodypart_controller.hpp"
#include "match/food_controller.hpp"
#include "match/game_controller.hpp"
#include "match/match_record.hpp"
#include "profile/profile_store.hpp"

namespace Zendrik {

using engine::GameObject;

void BotController::OnTriggerEnter(engine::Collider& otherVolume) {
    GameObject& other = otherVolume.gameObject();
    if (other.CompareTag("Food")) {
        EatFood(other, GameController::foodIntoBodypart, GameController::normalFoodScore);
    } else if (other.CompareTag("GhostFood")) {
        EatFood(other, GameController::ghostfoodIntoBodypart, GameController::ghostFoodScore);
    } else if (other.CompareTag("PlayerBody")) {
        // Running into the player's body is the player's kill: it shows, pays and counts.
        const engine::Vec3 at = other.transform().position();
        if (ParticleBurstManager* bursts = ParticleBurstManager::instance) {
            bursts->CreateParticle(1, at);
            bursts->CreateParticle(6, at);
        }
        const auto* part = other.GetComponent<BodypartController>();
        Snake* player = part ? part->OwnerSnake() : nullptr;
        if (player) player->ConvertKillPrizeToBodyparts(GetBodypartsCount());
        ProfileStore::AddInt("TotalKills", 1);  // stops at the int32 limit instead of overflowing
        MatchRecord::Blame(*this, DeathCause::Kind::RivalBody, player);
        Die();
    } else if (other.CompareTag("PlayerHead")) {
        MatchRecord::Blame(*this, DeathCause::Kind::RivalHead, other.GetComponent<Snake>());
        Die();
    } else if (other.CompareTag("BotBody")) {
        const auto* part = other.GetComponent<BodypartController>();
        if (part && part->owner.Get() == &gameObject()) return;  // its own body
        Snake* owner = part ? part->OwnerSnake() : nullptr;
        if (owner) owner->ConvertKillPrizeToBodyparts(GetBodypartsCount());
        MatchRecord::Blame(*this, DeathCause::Kind::RivalBody, owner);
        Die();
    } else if (other.CompareTag("BotHead")) {
        if (&other == &gameObject()) return;
        MatchRecord::Blame(*this, DeathCause::Kind::RivalHead, other.GetComponent<Snake>());
        Die();
    } else if (other.CompareTag("Border")) {
        MatchRecord::Blame(*this, DeathCause::Kind::Border);
        Die();
    }
}

void BotController::EatFood(GameObject& pellet, std::int32_t needed, std::int32_t score) {
    currentFoodToBodypartCounter += 1;
    // A divisor below 1 is no meaningful setting; it grows the bot at every pellet instead of
    // dividing by zero.
    if (currentFoodToBodypartCounter % std::max(needed, 1) == 0) {
        AddBodypart(score);
        UpdateSize(totalBodyParts);
    }
    if (FoodController* food = pellet.GetComponent<FoodController>()) food->Absorb(gameObject());
}

void BotController::Die() {
    if (dying_) return;
    dying_ = true;
    if (myTargetInScene) engine::Runtime::Current().Destroy(myTargetInScene);
    Snake::Die();
}

}  // namespace Zendrik
