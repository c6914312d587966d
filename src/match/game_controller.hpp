#pragma once
// The match's rules: settings shared by every snake, the modes, score, clock, end of the match.
#include <array>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace Zendrik {

class GameController : public engine::Component {
public:
    // Class-wide settings and state; they outlive the scene, so Awake resets what a mode may change.
    static inline GameController* instance = nullptr;
    static inline std::int32_t gameModeID = 0;
    static inline std::int32_t controlType = 0;
    static inline bool isRunningOnMobilePlatform = false;
    static inline bool isGameStarted = false;
    static inline bool isGameFinished = false;
    static inline float loadingDelay = 0.5f;
    static inline float minimumFieldX = -93;
    static inline float minimumFieldY = -93;
    static inline float maximumFieldX = 93;
    static inline float maximumFieldY = 93;
    static inline float moveSpeedMax = 8;
    static inline float moveSpeedBoostMax = 2;
    static inline float rotationSpeedBoostPenalty = 0.6f;
    static inline std::int32_t defaultSnakeCount = 25;
    static inline std::int32_t initialSnakeCount = 0;
    static inline std::int32_t foodIntoBodypart = 3;
    static inline std::int32_t ghostfoodIntoBodypart = 1;
    static inline std::int32_t defaultBodyParts = 5;
    static inline std::int32_t initialBodyParts = 0;
    static inline std::int32_t minimumSnakeBodyparts = 0;
    static inline float bodypartsFollowDelayNormal = 0.12f;
    static inline float bodypartsFollowDelayBoost = 0.08f;
    static inline std::int32_t maxSnakeSizeForScale = 500;
    static inline std::int32_t normalFoodScore = 1;
    static inline std::int32_t ghostFoodScore = 1;
    static inline std::int32_t playerScore = 0;
    static inline float totalGameTime = 120;
    static inline float remainingGameTime = 0;
    static inline float timeSpentInGame = 0;
    static inline float maxDistanceToTriggerShake = 20;
    static inline engine::ObjectHandle mainPlayerObject;
    static inline bool speedBoostButtonIsPressed = false;
    static inline bool canTurnDeadSnakesIntoGhostfood = true;
    static inline bool canSpawnNewFoodFromPickedupFoods = true;
    static inline bool canRespawnDeadBots = true;
    static inline std::int32_t remainingEnemiesCount = 0;

    // Scene fields.
    engine::ObjectHandle mainCanvas;
    engine::ObjectHandle gameoverPanel;
    engine::ObjectHandle scoreGroup;
    engine::ObjectHandle eliminationGroup;
    engine::ObjectHandle ingameScoreUI;
    engine::ObjectHandle ingameTimerUI;
    engine::ObjectHandle remainingEnemiesUI;
    engine::ObjectHandle joystickController;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
    std::array<bool, 4> timerWarningFlags{};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OverrideGameSettings();
    void StartTheGame();
    void UpdateIngameScore();
    void UpdateRemainingEnemiesCount();
    void HandleGameTimer();
    void RunNormalGameTimer();
    void RunInfinityGameTimer();
    void UpdateMinimumBodyparts();
    /// Ends the match; a second end trigger after the match has finished is ignored.
    void Gameover(float delay);
    engine::Coroutine DisplayGameoverSequenceCo(float delay);
    void Restart();
    void LoadMenu();
    /// The pad's part outside the player's snake: menus held off in play, an unplug noted.
    void HandlePad();
    static std::int32_t GetInitialBodyparts();
    static std::int32_t GetRandomInitialBodyparts();
    static void SetMainPlayer(engine::GameObject& player);
    static engine::GameObject* GetMainPlayer();
    static engine::Vec3 GetRandomPositionInMap();
    static void EnableSpeedBoostViaUI();
    static void DisableSpeedBoostViaUI();

    /// The clock label for t seconds: minutes, a colon, seconds, no padding ("1:5").
    static std::string FormatClock(float t);

    ENGINE_CALLS(GameController, ENGINE_CALL(UpdateMinimumBodyparts))

private:
    void FinishMatch();
    void HandleDeveloperKeys();
    bool gameoverDone_ = false;
};

}  // namespace Zendrik
