#include "menu/init_manager.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "profile/profile_store.hpp"

namespace Zendrik {

void InitManager::Awake() {
    gameObject().runtime().time().timeScale = 1;
    GiveFreeBoostersOnce();
}

void InitManager::Start() { gameObject().runtime().LoadScene(nextScene); }

bool InitManager::GiveFreeBoostersOnce() {
    if (ProfileStore::Contains("ReceivedFreeBoosters")) return false;
    // One record: a kill half-way can neither lose the gift nor give it twice.
    ProfileStore::Group group;
    ProfileStore::WriteInt("ReceivedFreeBoosters", 1);
    for (int id = 0; id < 4; ++id) ProfileStore::WriteInt("AvailableBoosterByID" + std::to_string(id), kGiftedBoosters);
    return true;
}

}  // namespace Zendrik
