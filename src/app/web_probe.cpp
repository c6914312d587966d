/*
 * Builds a JSON snapshot of the running game whenever the page calls sa_probe(). The frame count
 * comes from the web host, the scene name from the runtime, the player's fields from the main
 * player object, and the games played from the profile. SetProbeStorage only keeps a pointer that
 * later probes read, so the mirror must outlive them or be replaced with null first. The text is
 * put together by hand, so pieces after the first bring their own leading comma.
 */
#include "app/web_probe.hpp"

#if defined(__EMSCRIPTEN__)
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/web/web_host.hpp"
#include "match/game_controller.hpp"
#include "match/pause_controller.hpp"
#include "match/player_controller.hpp"
#include "profile/profile_store.hpp"

namespace app {
namespace {

const engine::prefs::StorageMirror* g_storage = nullptr;

/// A JSON string literal: quotes, backslashes and control characters escaped.
std::string Quoted(const std::string& text) {
    // For example, a"b comes out as "a\"b". Bytes from 0x80 up pass through unchanged; the
    // unsigned cast below keeps them from counting as negative, and so as control characters,
    // where char is signed.
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Six characters for the escape and one for the terminator fit here, because only
            // values below 0x20 reach this branch.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const char* Bool(bool value) { return value ? "true" : "false"; }

}  // namespace

void SetProbeStorage(const engine::prefs::StorageMirror* mirror) { g_storage = mirror; }

}  // namespace app

/// {"frames", "scene", "touch", "playerAlive", "playerLength", "playerHeading" (degrees, 0 = +x,
/// counter-clockwise), "boosting", "paused", "gamesPlayed", "storage"}; the player's fields and
/// "paused" are null outside a match, and all but playerAlive while the player's snake is gone.
extern "C" __attribute__((used, visibility("default"))) const char* sa_probe() {
    // Static so that the returned pointer stays valid after the call. The next probe overwrites
    // the text, so a caller must copy it before probing again.
    static std::string json;
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    const engine::web::WebHost* host = engine::web::WebHost::Current();
    const std::string scene = rt ? rt->activeSceneName() : std::string();
    json = "{\"frames\": " + std::to_string(host ? host->FramesRun() : 0);
    json += ", \"scene\": " + app::Quoted(scene);
    json += std::string(", \"touch\": ") + app::Bool(engine::Application::isMobilePlatform());

    const Zendrik::PlayerController* player = nullptr;
    if (rt && scene == "Game")
        if (engine::GameObject* o = Zendrik::GameController::mainPlayerObject.Get(); o && o->activeInHierarchy())
            player = o->GetComponent<Zendrik::PlayerController>();
    if (scene != "Game") {
        json += ", \"playerAlive\": null, \"playerLength\": null, \"playerHeading\": null, \"boosting\": null";
    } else if (!player) {
        json += ", \"playerAlive\": false, \"playerLength\": null, \"playerHeading\": null, \"boosting\": null";
    } else {
        char heading[32];
        // fmod keeps the sign of its input, so a negative turn needs one more step: -450 gives
        // -90, then 270.
        float degrees = std::fmod(player->transform().eulerZ(), 360.0f);
        if (degrees < 0) degrees += 360.0f;
        std::snprintf(heading, sizeof heading, "%.2f", static_cast<double>(degrees));
        json += ", \"playerAlive\": true, \"playerLength\": " + std::to_string(player->GetBodypartsCount());
        json += std::string(", \"playerHeading\": ") + heading;
        json += std::string(", \"boosting\": ") + app::Bool(player->moveSpeedBoost > 1.0f);
    }
    const Zendrik::PauseController* pause = Zendrik::PauseController::instance;
    json += scene != "Game" ? std::string(", \"paused\": null")
                            : std::string(", \"paused\": ") + app::Bool(pause && pause->IsPaused());
    json += ", \"gamesPlayed\": " + std::to_string(Zendrik::ProfileStore::ReadInt("GamesPlayed", 0));
    json += std::string(", \"storage\": \"") + (app::g_storage ? app::g_storage->StatusName() : "none") + "\"}";
    return json.c_str();
}
#endif
