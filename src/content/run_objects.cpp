#include "content/run_objects.hpp"

#include "audio/music_player.hpp"
#include "audio/platform_detector.hpp"
#include "content/assets.hpp"
#include "content/screen_kit.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "progression/xp_manager.hpp"

namespace content {
namespace {

void BuildMissing(engine::Runtime& rt) {
    if (!Zendrik::MusicPlayer::instance) {
        engine::GameObject& o = rt.CreateObject("MusicPlayer");
        o.tag = "MusicPlayer";
        o.AddComponent<engine::AudioSource>();
        auto& music = o.AddComponent<Zendrik::MusicPlayer>();
        music.main = Sounds().menuMusic;
        music.loop = Sounds().matchMusic;
        rt.DontDestroyOnLoad(o);
    }
    // It marks itself to outlive scene loads as soon as it wakes.
    if (!Zendrik::XpManager::instance) rt.CreateObject("XpManager").AddComponent<Zendrik::XpManager>();
    if (!Zendrik::PlatformDetector::instance) {
        engine::GameObject& o = rt.CreateObject("PlatformDetector");
        rt.DontDestroyOnLoad(o);
        // The detector's diagnostic text: a corner of every screen, for developers only.
        engine::GameObject& overlay = kit::MakeScreenCanvas("DiagnosticsCanvas", 90);
        overlay.transform().SetParent(o.handle());
        auto& text = ui::MakeLabel(overlay, "DebugText", ui::Place{{0, 0}, {1, 0}, {16, 12}, {-32, 90}, {0, 0}}, "", 20,
                                   engine::ui::TextAlignment::LowerLeft);
        text.color = {1, 1, 1, 0.7f};
        overlay.SetActive(engine::Application::isEditor());
        o.AddComponent<Zendrik::PlatformDetector>().debugText = &text;
    }
}

}  // namespace

void EnsureRunObjects(engine::Runtime& rt) {
    // Built as a scene is: every field is set before any of them wakes.
    rt.Build([&rt] { BuildMissing(rt); });
}

}  // namespace content
