#pragma once
// The player's own settings for eyes and hands, kept in the profile. Every read goes to the
// profile (an in-memory lookup), so a setting is never stale after a profile is opened again.
// A saved value that is out of range or of the wrong type reads as the setting's default; Load
// says so once for each such key.
#include <cstdint>

#include "engine/core/events.hpp"

namespace Zendrik {

class PlayerSettings {
public:
    PlayerSettings() = delete;

    static constexpr int kMaxVolume = 100;
    /// Text sizes: normal, large, largest.
    static constexpr int kTextSizeSteps = 3;

    /// Music and sound effect volumes, 0..100 (percent).
    static int MusicVolume();
    static int SoundVolume();
    static void SetMusicVolume(int percent);
    static void SetSoundVolume(int percent);
    /// The volumes as gains, 0..1.
    static float MusicGain() { return static_cast<float>(MusicVolume()) / kMaxVolume; }
    static float SoundGain() { return static_cast<float>(SoundVolume()) / kMaxVolume; }

    /// No camera shake, softer and fewer particles, a steady boost glow.
    static bool ReducedMotion();
    static void SetReducedMotion(bool on);

    /// 0 normal, 1 large, 2 largest.
    static int TextSizeStep();
    static void SetTextSizeStep(int step);
    /// The factor labels grow by at a step.
    static float TextScaleFor(int step);

    /// The key that boosts, as an engine key code (Space by default).
    static int BoostKey();
    static void SetBoostKey(int key);
    /// Letters (but P, which pauses), digits, arrows, the left Shift and Ctrl, and Space may boost.
    static bool IsAllowedBoostKey(int key);
    /// How the panel names a key ("SPACE", "A", "SHIFT").
    static const char* KeyName(int key);

    /// The palette safe for the common colour-vision deficiencies, and the player's outline.
    static bool ColourSafe();
    static void SetColourSafe(bool on);

    /// Reports every odd saved value (one log line each), then applies the settings. Called once
    /// the profile is open.
    static void Load();
    /// Pushes the settings that live outside the profile readers (the engine's text scale, the
    /// music volume) to where they act. Called at start-up and after every change.
    static void Apply();

    /// Raised after any setting changes.
    static inline engine::Event<> changed;
};

}  // namespace Zendrik
