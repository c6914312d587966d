/*
 * Turns an experience total into a level and a next threshold, both found by scanning one table of
 * level starts. The two lookups are static and need no instance; the component itself survives
 * scene loads and polls the developer keys.
 */
#include "progression/xp_manager.hpp"

#include <array>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "profile/profile_store.hpp"

namespace Zendrik {

namespace {
// Level k + 1 begins at 300 * 2^(k-1) - 100: each level spans twice the XP of the one before.
constexpr std::array<std::int32_t, 9> kLevelStarts = {200, 500, 1100, 2300, 4700, 9500, 19100, 38300, 76700};
// The game-over panel adds match experience under the same key, so the two spellings must stay
// equal.
constexpr const char* kXpKey = "PlayerCurrentXP";
}  // namespace

void XpManager::Awake() {
    instance = this;
    engine::Runtime::Current().DontDestroyOnLoad(gameObject());
}

void XpManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void XpManager::Update() { HandleDeveloperKeys(); }

std::int32_t XpManager::GetLevelByXP(std::int32_t currentXP) {
    // A total equal to a start already belongs to the higher level: 199 is level 1, 200 is level
    // 2.
    for (std::size_t i = 0; i < kLevelStarts.size(); ++i)
        if (currentXP < kLevelStarts[i]) return static_cast<std::int32_t>(i) + 1;
    return static_cast<std::int32_t>(kLevelStarts.size()) + 1;
}

std::int32_t XpManager::GetNextLevelXP(std::int32_t currentXP) {
    // Uses the same strict comparison as GetLevelByXP so that both agree at a boundary: 1100 is
    // level 4 with 2300 as its target.
    for (std::int32_t start : kLevelStarts)
        if (currentXP < start) return start;
    return lastLevelTarget;
}

void XpManager::HandleDeveloperKeys() {
    if (!engine::Application::isEditor()) return;
    using engine::Input;
    using engine::KeyCode;
    const auto changed = [](std::int32_t total) {
        ProfileStore::WriteInt(kXpKey, total);
        engine::Log("PlayerCurrentXP: {0}", total);
        // Every display of the level is filled when its scene loads, so the scene is loaded again.
        engine::Runtime& rt = engine::Runtime::Current();
        rt.LoadScene(rt.activeSceneName());
    };
    if (Input::GetKeyDown(KeyCode::KeypadPlus)) changed(ProfileStore::AddInt(kXpKey, 150));
    if (Input::GetKeyDown(KeyCode::KeypadMinus)) changed(ProfileStore::AddInt(kXpKey, -150));
    // The reset relies on the write inside changed, as no AddInt comes before it.
    if (Input::GetKeyDown(KeyCode::R)) changed(0);
}

}  // namespace Zendrik
