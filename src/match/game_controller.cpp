/*
 * Sets up a match for the chosen mode, runs its clock and score, and brings it to an end. Awake
 * restores the shared defaults and lets the mode override them; from then on Update refreshes the
 * score, the rivals left and the clock each frame. A match ends through FinishMatch, when the time
 * is up or the last rival is gone, or by a direct call of Gameover. Both lead to the same delayed
 * panel, and isGameFinished stops score, sampling and clock.
 */
#include "match/game_controller.hpp"

#include <cmath>
#include <string>

#include "bots/bot_controller.hpp"
#include "bots/bot_spawner.hpp"
#include "effects/camera_controller.hpp"
#include "effects/particle_burst_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/event_system.hpp"
#include "match/food_spawner.hpp"
#include "match/hud.hpp"
#include "match/match_record.hpp"
#include "match/pause_controller.hpp"
#include "match/snake.hpp"
#include "match/sound.hpp"
#include "profile/profile_store.hpp"
#include "standings/ingame_leaderboard_manager.hpp"

namespace Zendrik {

using engine::Runtime;

void GameController::Awake() {
    instance = this;
    hud::SetVisible(gameoverPanel, false);
    hud::SetVisible(joystickController, false);
    minimumSnakeBodyparts = 0;
    engine::Application::SetTargetFrameRate(60);
    mainPlayerObject.Reset();
    speedBoostButtonIsPressed = false;
    // A match that ended in slow motion may have been left before its panel restored the speed.
    engine::Time::SetTimeScale(1);
    initialSnakeCount = defaultSnakeCount;
    initialBodyParts = defaultBodyParts;
    // The spawner builds its stock from this number once every Awake of the scene has run, so it
    // has to be settled here and not in Start.
    FoodSpawner::maximumFoods = FoodSpawner::defaultAmountOfFoods;
    hud::SetVisible(eliminationGroup, false);
    hud::SetVisible(scoreGroup, true);
    isGameStarted = false;
    isGameFinished = false;
    ProfileStore::AddInt("GamesPlayed", 1);
    isRunningOnMobilePlatform = engine::Application::isMobilePlatform();
    controlType = isRunningOnMobilePlatform ? 0 : 1;
    gameModeID = ProfileStore::ReadInt("GameModeID", 0);
    MatchRecord::Begin(gameModeID);
    // Comes last, since a mode replaces some of the defaults set above and needs gameModeID to be
    // read.
    OverrideGameSettings();
}

void GameController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameController::Start() {
    isGameStarted = true;
    // Called by name, so the text must match the entry in the header's ENGINE_CALLS list. The
    // first call comes after one second.
    InvokeRepeating("UpdateMinimumBodyparts", 1.0f, 1.0f);
}

// Modes 0, 2 and 3 count down from totalGameTime; 1 and 4 count up from zero. An unknown id keeps
// Awake's values and the spawn flags as they stand, and HandleGameTimer runs no clock for it.
void GameController::OverrideGameSettings() {
    switch (gameModeID) {
    case 0:
        remainingGameTime = totalGameTime;
        canTurnDeadSnakesIntoGhostfood = true;
        canSpawnNewFoodFromPickedupFoods = true;
        canRespawnDeadBots = true;
        break;
    case 1:
        timeSpentInGame = 0;
        canTurnDeadSnakesIntoGhostfood = true;
        canSpawnNewFoodFromPickedupFoods = true;
        canRespawnDeadBots = true;
        break;
    case 2:
        initialBodyParts = 100;
        remainingGameTime = totalGameTime;
        FoodSpawner::maximumFoods = 0;
        canTurnDeadSnakesIntoGhostfood = false;
        canSpawnNewFoodFromPickedupFoods = false;
        canRespawnDeadBots = true;
        break;
    case 3:
        remainingGameTime = totalGameTime;
        FoodSpawner::maximumFoods = 300;
        canTurnDeadSnakesIntoGhostfood = false;
        canSpawnNewFoodFromPickedupFoods = false;
        canRespawnDeadBots = true;
        break;
    case 4:
        timeSpentInGame = 0;
        initialSnakeCount = 80;
        FoodSpawner::maximumFoods = 500;
        canTurnDeadSnakesIntoGhostfood = true;
        canSpawnNewFoodFromPickedupFoods = false;
        canRespawnDeadBots = false;
        hud::SetVisible(eliminationGroup, true);
        hud::SetVisible(scoreGroup, false);
        // A first value only; during play it is replaced by the spawner's count of bots.
        remainingEnemiesCount = initialSnakeCount;
        break;
    default:
        break;
    }
}

void GameController::StartTheGame() {
    isGameStarted = true;
    hud::SetVisible(joystickController, true);
}

// The score is refreshed first, so that the length sampled for the match record is this frame's.
void GameController::Update() {
    UpdateIngameScore();
    if (isGameStarted && !isGameFinished) MatchRecord::SampleLength(engine::Time::timeSinceLevelLoad(), playerScore);
    UpdateRemainingEnemiesCount();
    HandleGameTimer();
    HandleDeveloperKeys();
    HandlePad();
}

void GameController::HandlePad() {
    // The pad and the arrows steer and boost while the match runs; the game-over panel after it
    // is worked like any screen.
    // The pause panel is a screen too.
    const bool paused = PauseController::instance && PauseController::instance->IsPaused();
    // Set afresh every frame from both flags, so the code that pauses or ends a match need not
    // hand the focus back itself.
    if (engine::ui::EventSystem* events = engine::ui::EventSystem::Current())
        events->focus().SetSuspended(!isGameFinished && !paused);
    if (!engine::Input::Pad().ActiveLostThisFrame() || paused || isGameFinished) return;
    // A player whose controller came loose is not playing: stop the match for them.
    if (PauseController::instance && PauseController::instance->Pause())
        engine::Log("The gamepad was unplugged: the match is paused");
    else if (isGameStarted)
        engine::Log("The gamepad was unplugged; the snake keeps its heading");
}

// The score is the snake's number of body parts. Once the player's object is gone the last count
// stays on show.
void GameController::UpdateIngameScore() {
    if (!isGameStarted || isGameFinished) return;
    if (engine::GameObject* player = mainPlayerObject.Get())
        if (Snake* snake = player->GetComponent<Snake>()) playerScore = snake->GetBodypartsCount();
    hud::SetText(ingameScoreUI, std::to_string(playerScore));
}

void GameController::UpdateRemainingEnemiesCount() {
    if (gameModeID != 4 || !isGameStarted || isGameFinished) return;
    remainingEnemiesCount = BotSpawner::instance ? BotSpawner::instance->GetAvailableBotsCount() : 0;
    hud::SetText(remainingEnemiesUI, std::to_string(remainingEnemiesCount));
    // The five seconds keep a count of zero at the start, before bots are there, from ending the
    // match. A missing spawner also counts as zero.
    if (remainingEnemiesCount <= 0 && engine::Time::timeSinceLevelLoad() > 5.0f) FinishMatch();
}

void GameController::HandleGameTimer() {
    switch (gameModeID) {
    case 1:
    case 4: RunInfinityGameTimer(); break;
    case 0:
    case 2:
    case 3: RunNormalGameTimer(); break;
    default: break;
    }
}

void GameController::RunNormalGameTimer() {
    if (!isGameStarted || isGameFinished) return;
    remainingGameTime -= engine::Time::deltaTime();
    const float limits[4] = {10, 3, 2, 1};
    // Each limit sounds once, and the break allows one sound per frame. If a long frame drops from
    // 3.1 to 1.9, the limit of 3 sounds now and that of 2 in the next frame.
    for (int i = 0; i < 4; ++i) {
        if (remainingGameTime <= limits[i] && !timerWarningFlags[static_cast<std::size_t>(i)]) {
            timerWarningFlags[static_cast<std::size_t>(i)] = true;
            sound::PlaySfx(15, 1.0f);
            break;
        }
    }
    // Returning here keeps a negative time off the label.
    if (remainingGameTime <= 0) {
        FinishMatch();
        return;
    }
    hud::SetText(ingameTimerUI, FormatClock(remainingGameTime));
}

void GameController::RunInfinityGameTimer() {
    if (!isGameStarted || isGameFinished) return;
    timeSpentInGame += engine::Time::deltaTime();
    // Sounds at each of the first four full minutes, without ending the match. The flags are
    // shared with the countdown, which is possible because a mode uses only one of the two clocks.
    const float marks[4] = {60, 120, 180, 240};
    for (int i = 0; i < 4; ++i) {
        if (timeSpentInGame >= marks[i] && !timerWarningFlags[static_cast<std::size_t>(i)]) {
            timerWarningFlags[static_cast<std::size_t>(i)] = true;
            sound::PlaySfx(15, 1.0f);
            break;
        }
    }
    hud::SetText(ingameTimerUI, FormatClock(timeSpentInGame));
}

// Fractions are cut off, not rounded, so the seconds never read 60: 119.9 gives 1 minute and 59
// seconds, "1:59". A countdown therefore shows "0:0" during its last second.
std::string GameController::FormatClock(float t) {
    const int secs = static_cast<int>(std::trunc(std::fmod(t, 60.0f)));
    const int mins = static_cast<int>(std::floor(t / 60.0f));
    return std::to_string(mins) + ":" + std::to_string(secs);
}

// Does nothing if Gameover has already ended the match, so the record is not finished here a
// second time.
void GameController::FinishMatch() {
    if (isGameFinished) return;
    sound::PlaySfx(16, 1.0f);
    if (engine::GameObject* player = mainPlayerObject.Get())
        if (ParticleBurstManager::instance)
            ParticleBurstManager::instance->CreateParticle(7, player->transform().position());
    MatchRecord::Finish(gameModeID == 4 ? MatchRecord::End::LastRivalGone : MatchRecord::End::Clock);
    isGameFinished = true;
    // The slow motion lasts until DisplayGameoverSequenceCo sets the scale back to 1.
    engine::Time::SetTimeScale(0.1f);
    Gameover(0.3f);
}

void GameController::HandleDeveloperKeys() {
    using engine::Input;
    using engine::KeyCode;
    if (engine::Application::isEditor()) {
        if (Input::GetKeyDown(KeyCode::R)) Runtime::Current().LoadScene(Runtime::Current().activeSceneName());
        if (Input::GetKeyDown(KeyCode::D))
            for (engine::GameObject* bot : Runtime::Current().FindGameObjectsWithTag("BotHead"))
                if (BotController* b = bot->GetComponent<BotController>()) b->Die();
    }
    // Hides or shows the whole canvas, and unlike the two keys above does not depend on the
    // editor.
    if (Input::GetKeyDown(KeyCode::Alpha9))
        if (engine::GameObject* canvas = mainCanvas.Get()) canvas->SetActive(!canvas->activeSelf());
}

// Raises the starting length of later snakes with the first leaderboard entry: a score of 44 gives
// 2, one of 150 gives 10. With no board or an empty one the previous value stays.
void GameController::UpdateMinimumBodyparts() {
    IngameLeaderboardManager* board = IngameLeaderboardManager::instance;
    if (!board || board->leaderboardItemData.empty()) return;
    const int top = board->leaderboardItemData.front().score;
    const int derived = static_cast<int>(std::floor(static_cast<float>(top) / 15.0f));
    minimumSnakeBodyparts = derived < 0 ? 0 : derived;
}

// Needs a flag of its own: FinishMatch has set isGameFinished before it calls this, so testing
// that one would skip the panel.
void GameController::Gameover(float delay) {
    // One game-over per match: the player dying during the slowed finish must not pay twice.
    if (gameoverDone_) return;
    gameoverDone_ = true;
    isGameFinished = true;
    hud::SetVisible(joystickController, false);
    // Only whole seconds are added: a match of 95.8 seconds counts as 95.
    ProfileStore::AddInt("TotalPlayTime", static_cast<std::int32_t>(std::trunc(engine::Time::timeSinceLevelLoad())));
    StartCoroutine(DisplayGameoverSequenceCo(delay));
}

engine::Coroutine GameController::DisplayGameoverSequenceCo(float delay) {
    if (CameraController::instance) CameraController::instance->Fadeout(delay);
    co_await engine::WaitForSeconds(delay);
    engine::Time::SetTimeScale(1);
    hud::SetVisible(gameoverPanel, true);
}

// Loading the scene again runs Awake anew, which resets the shared state.
void GameController::Restart() { Runtime::Current().LoadScene(Runtime::Current().activeSceneName()); }

// Without a menu scene in the build the engine logs the missing name and the match stays.
void GameController::LoadMenu() { Runtime::Current().LoadScene("Menu"); }

// With the default 5 parts and a leading score of 150 this gives 15.
std::int32_t GameController::GetInitialBodyparts() { return initialBodyParts + minimumSnakeBodyparts; }

// About one snake in fifty starts long, with 30 to 79 parts; the rest get 1 to 11, as the upper
// ends are left out.
std::int32_t GameController::GetRandomInitialBodyparts() {
    float r = engine::Random::Value();
    if (r > 0.98f) return engine::Random::Range(30, 80);
    return engine::Random::Range(1, 12);
}

// Kept as a handle, so GetMainPlayer returns null once the player's object is gone, and callers
// must check.
void GameController::SetMainPlayer(engine::GameObject& player) { mainPlayerObject = player.handle(); }
engine::GameObject* GameController::GetMainPlayer() { return mainPlayerObject.Get(); }

// Used for the first pellets and for eaten ones that return. Each axis has its own draw, x before
// y, within the field's limits.
engine::Vec3 GameController::GetRandomPositionInMap() {
    float x = engine::Random::Range(minimumFieldX, maximumFieldX);
    float y = engine::Random::Range(minimumFieldY, maximumFieldY);
    return {x, y, 0};
}

// The flag stays set until the matching Disable call or the next Awake.
void GameController::EnableSpeedBoostViaUI() { speedBoostButtonIsPressed = true; }
void GameController::DisableSpeedBoostViaUI() { speedBoostButtonIsPressed = false; }

}  // namespace Zendrik
