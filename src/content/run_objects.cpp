#include "content/run_objects.hpp"

#include "audio/music_player.hpp"
#include "audio/platform_detector.hpp"
#include "content/assets.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/runtime.hpp"

namespace content {

void EnsureRunObjects(engine::Runtime& rt) {
    if (!Zendrik::MusicPlayer::instance) {
        engine::GameObject& o = rt.CreateObject("MusicPlayer");
        o.tag = "MusicPlayer";
        o.AddComponent<engine::AudioSource>();
        auto& music = o.AddComponent<Zendrik::MusicPlayer>();
        music.main = Sounds().menuMusic;
        music.loop = Sounds().matchMusic;
        rt.DontDestroyOnLoad(o);
    }
    if (!Zendrik::PlatformDetector::instance) {
        engine::GameObject& o = rt.CreateObject("PlatformDetector");
        o.AddComponent<Zendrik::PlatformDetector>();
        rt.DontDestroyOnLoad(o);
    }
}

}  // namespace content
