/*
 * Builds a ReplayFile while the game runs. The constructor copies the settings and profile, Attach
 * chains OnFrame into the render callback, and each call adds one frame to both the input tape and
 * the frame list, which keeps the two in step. Recording joins them into a finished file.
 */
#include "match/replay_recorder.hpp"

#include <utility>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "profile/profile_store.hpp"

namespace Zendrik {

ReplayRecorder::ReplayRecorder(const Settings& settings) {
    file_.game = settings.game;
    file_.seed = settings.seed;
    file_.mode = settings.mode;
    file_.autopilot = settings.autopilot;
    file_.touch = settings.touch;
    ProfileStore::ForEachSorted([this](std::string_view key, const engine::prefs::Value& value) {
        ReplayFile::ProfileEntry e;
        e.key = std::string(key);
        if (const auto* n = std::get_if<std::int32_t>(&value)) e.value = *n;
        else e.value = std::get<std::string>(value);
        file_.profile.push_back(std::move(e));
    });
}

void ReplayRecorder::Attach(engine::Runtime& runtime) {
    // The earlier callback is moved into the lambda before the new one is assigned, so it isn't
    // lost. The lambda keeps a bare pointer to this recorder, which must outlive the callback.
    runtime.renderCallback = [this, previous = std::move(runtime.renderCallback)] {
        OnFrame();
        if (previous) previous();
    };
}

void ReplayRecorder::OnFrame() {
    const engine::InputState& input = engine::Input::State();
    if (!padReported_ && input.pads().AnyConnected()) {
        // Its sticks are read through a dead zone, and the recording has no line for the raw
        // readings yet: say so rather than write a recording that plays otherwise.
        padReported_ = true;
        engine::Log("A game controller is connected: the recording keeps no gamepad input, so its replay may differ");
    }
    tape_.Capture(input);
    file_.AddFrame(engine::Time::unscaledDeltaTime(), engine::Screen::width(), engine::Screen::height());
}

ReplayFile ReplayRecorder::Recording() const {
    // Works on a copy, so recording can go on afterwards.
    ReplayFile out = file_;
    out.input = tape_.lines();
    return out;
}

}  // namespace Zendrik
