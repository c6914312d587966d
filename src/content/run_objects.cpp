#include "content/run_objects.hpp"

#include "audio/music_player.hpp"
#include "audio/platform_detector.hpp"
#include "content/assets.hpp"
#include "content/screen_kit.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "menu/notice_banner.hpp"
#include "progression/xp_manager.hpp"

namespace content {
namespace {

// A strip for what the player must know (a profile not saved), just above the middle of every
// screen: the corners hold each screen's own controls, the middle is where a player looks.
void BuildNoticeBanner(engine::Runtime& rt) {
    engine::GameObject& o = rt.CreateObject("NoticeBanner");
    rt.DontDestroyOnLoad(o);
    engine::GameObject& canvas = kit::MakeScreenCanvas("NoticeCanvas", 95);
    canvas.transform().SetParent(o.handle());
    auto& strip = kit::MakeWindow(canvas, "Strip", ui::Place::At({0.5f, 0.5f}, {0, 70}, {1000, 120}, {0.5f, 0.5f}));
    strip.raycastTarget = false;  // never in the way of the buttons under it
    auto& text = ui::MakeLabel(strip.gameObject(), "Message", ui::Place{{0, 0}, {1, 1}, {0, 0}, {-60, -24}, {0.5f, 0.5f}},
                               "", 32, engine::ui::TextAlignment::MiddleCenter, true);
    text.color = kit::kGold;
    text.outline = true;
    text.richText = false;
    auto& banner = o.AddComponent<Zendrik::NoticeBanner>();
    banner.strip = strip.gameObject().handle();
    banner.message = &text;
}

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
    if (!rt.FindObjectOfType<Zendrik::NoticeBanner>()) BuildNoticeBanner(rt);
}

}  // namespace

void EnsureRunObjects(engine::Runtime& rt) {
    // Built as a scene is: every field is set before any of them wakes.
    rt.Build([&rt] { BuildMissing(rt); });
}

}  // namespace content
