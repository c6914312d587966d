#pragma once
// The browser build's window into a running game, for the page and its tests: sa_probe() returns
// one JSON object as text (see web_probe.cpp). Nothing here exists in other builds.
#if defined(__EMSCRIPTEN__)
#include "engine/prefs/storage_mirror.hpp"

namespace app {

/// Where the probe reads the state of the profile's storage from (null: "none").
void SetProbeStorage(const engine::prefs::StorageMirror* mirror);

}  // namespace app

extern "C" const char* sa_probe();
#endif
