/*
 * Loads "Init" on waking when no object is tagged "MusicPlayer", which it takes to mean start-up
 * was skipped.
 */
#include "menu/init_loader.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"

namespace Zendrik {

void InitLoader::Awake() {
    engine::Runtime& rt = gameObject().runtime();
    if (rt.FindWithTag("MusicPlayer") == nullptr) rt.LoadScene("Init");
}

}  // namespace Zendrik
