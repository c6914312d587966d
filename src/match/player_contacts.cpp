// The player's head touching pellets, rivals, its own body and the border.
#include "effects/particle_burst_manager.hpp"
#include "engine/core/game_object.hpp"
#include "boosters/boosters_controller.hpp"
#include "boosters/ingame_booster_controller.hpp"
#include "match/bodypart_controller.hpp"
#include "match/food_controller.hpp"
#include "match/game_controller.hpp"
#include "match/match_record.hpp"
#include "match/player_controller.hpp"
#include "match/sound.hpp"

namespace Zendrik {

using engine::GameObject;

// Entry point for the head's own collider. It shares HandleContact with the magnet entry below, so
// a pellet counts the same whichever of the two touched it.
void PlayerController::OnTriggerEnter(engine::Collider& other) { HandleContact(other); }

void PlayerController::OnMagnetTriggerEnter(engine::Collider& other) { HandleContact(other); }

// With no particle manager in place the effect is skipped, and the rest of the contact still runs.
void PlayerController::Burst(int id, engine::Vec3 at) const {
    if (ParticleBurstManager::instance) ParticleBurstManager::instance->CreateParticle(id, at);
}

// Counts the pellet first and grows the snake only when the count is a multiple of `needed`. With
// `needed` 3, pellets 3, 6 and 9 each add parts. Normal and ghost food advance the same counter,
// so the two kinds add up, and `needed` must not be 0.
void PlayerController::EatFood(GameObject& pellet, std::int32_t needed, std::int32_t score, int sfx) {
    const engine::Vec3 head = transform().position();
    Burst(3, HeadPosition());
    currentFoodToBodypartCounter += 1;
    if (currentFoodToBodypartCounter % needed == 0) {
        Burst(0, head);
        Burst(5, head);
        AddBodypart(score * BoostersController::GetScoreMultiplier());
        // Comes after AddBodypart so that the size is worked out from the count as it stands once
        // the new parts are in.
        UpdateSize(totalBodyParts);
    }
    if (FoodController* food = pellet.GetComponent<FoodController>()) food->Absorb(gameObject());
    sound::PlaySfx(sfx, 1.0f);
}

void PlayerController::HandleContact(engine::Collider& otherVolume) {
    GameObject& other = otherVolume.gameObject();
    // The tests run one after another like the rules read; an object carries one tag, so one matches.
    if (other.CompareTag("Food")) EatFood(other, GameController::foodIntoBodypart, GameController::normalFoodScore, 0);
    if (other.CompareTag("GhostFood"))
        EatFood(other, GameController::ghostfoodIntoBodypart, GameController::ghostFoodScore, 1);
    if (other.CompareTag("IngameBooster")) {
        if (auto* pickup = other.GetComponent<IngameBoosterController>()) {
            const engine::Vec3 head = transform().position();
            Burst(4, head);
            Burst(pickup->vfxID, head);
            sound::PlaySfx(0, 1.0f);
            if (BoostersController::instance)
                BoostersController::instance->ActivateBoosterIngame(static_cast<std::int32_t>(pickup->boosterID));
            // A pickup is free: the saved inventory is left alone.
            pickup->StartCoroutine(pickup->ApplyRepositionCo());
        }
    }
    if (other.CompareTag("BotBody")) {
        auto* part = other.GetComponent<BodypartController>();
        Snake* bot = part ? part->OwnerSnake() : nullptr;
        // A part may have no owning snake. The prize is then skipped, but the player still dies,
        // with a null rival passed to Blame. The body count is read here, ahead of Die().
        if (bot) bot->ConvertKillPrizeToBodyparts(GetBodypartsCount());
        Burst(2, transform().position());
        MatchRecord::Blame(*this, DeathCause::Kind::RivalBody, bot);
        Die();
    }
    // Hitting a rival's head is deadly too, but unlike a body hit it gives the rival no prize.
    if (other.CompareTag("BotHead")) {
        Burst(2, transform().position());
        MatchRecord::Blame(*this, DeathCause::Kind::RivalHead, other.GetComponent<Snake>());
        Die();
    }
    if (other.CompareTag("PlayerBody")) {
        auto* part = other.GetComponent<BodypartController>();
        GameObject* owner = part ? part->owner.Get() : nullptr;
        // The snake's own parts carry this tag as well. An owner equal to this head's root object
        // means the player's own body, which is harmless, and a part without an owner is ignored.
        if (owner && owner != &transform().root()) {
            Burst(2, transform().position());
            Snake* snake = part->OwnerSnake();
            if (snake) snake->ConvertKillPrizeToBodyparts(GetBodypartsCount());
            MatchRecord::Blame(*this, DeathCause::Kind::RivalBody, snake);
            Die();
        }
    }
    // The second test keeps the head from dying on contact with itself.
    if (other.CompareTag("PlayerHead") && &other != &gameObject()) {
        Burst(2, transform().position());
        MatchRecord::Blame(*this, DeathCause::Kind::RivalHead, other.GetComponent<Snake>());
        Die();
    }
    if (other.CompareTag("Border")) {
        Burst(2, transform().position());
        MatchRecord::Blame(*this, DeathCause::Kind::Border);
        Die();
    }
}

}  // namespace Zendrik
