/*
 * Reads and writes the player's settings straight through ProfileStore and holds no copies. Every
 * getter goes through ReadChecked, which answers with the default for a bad saved value but leaves
 * that value in the profile. Setters bring a number into range or drop a key that is not allowed;
 * Write then stores the value, applies it and raises the change event, in that order. Load runs
 * the same getters with reporting switched on, so the rules for a valid value live in one place.
 */
#include "menu/settings_player.hpp"

#include <climits>
#include <string>

#include "audio/music_player.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/text_label.hpp"
#include "profile/profile_store.hpp"

namespace Zendrik {
namespace {

// These are the names of the entries in saved profiles: after a rename, an existing profile would
// read as the default for that setting.
constexpr const char* kMusicVolumeKey = "MusicVolume";
constexpr const char* kSoundVolumeKey = "SoundVolume";
constexpr const char* kReducedMotionKey = "ReducedMotion";
constexpr const char* kTextSizeKey = "TextSize";
constexpr const char* kBoostKeyKey = "BoostKey";
constexpr const char* kColourSafeKey = "ColourSafe";

using engine::KeyCode;

/// While set, a read that finds an odd value says so (only Load sets it, so a read every frame
/// never fills the log).
bool reportOdd = false;

void ReportOdd(const char* key, const std::string& shown, int fallback) {
    if (!reportOdd) return;
    engine::Log("PlayerSettings: {0} holds {1}, which is not a valid value; using {2}", key, shown, fallback);
}

/// The saved integer when it lies in [lo, hi]; the fallback when absent, and the fallback with a
/// log line when it is a text or out of range.
int ReadChecked(const char* key, int lo, int hi, int fallback, bool (*allowed)(int) = nullptr) {
    // An absent key is normal, as in a new profile, so it gives the default without a report.
    if (!ProfileStore::Contains(key)) return fallback;
    constexpr std::int32_t kNotAnInt = INT32_MIN;
    const std::int32_t value = ProfileStore::ReadInt(key, kNotAnInt);
    // ReadInt gives its fallback for a text, so one read cannot tell a text from a saved
    // INT32_MIN. Two reads with different fallbacks can: a text answers INT32_MIN and then 0,
    // while a real INT32_MIN answers itself both times and goes on to the range check.
    if (value == kNotAnInt && ProfileStore::ReadInt(key, 0) != kNotAnInt) {
        ReportOdd(key, "the text \"" + ProfileStore::ReadText(key).substr(0, 40) + "\"", fallback);
        return fallback;
    }
    // The extra test runs only on a value already within the range, so IsAllowedBoostKey is handed
    // a code below KeyCode::Count.
    if (value < lo || value > hi || (allowed && !allowed(value))) {
        ReportOdd(key, std::to_string(value), fallback);
        return fallback;
    }
    return value;
}

// The value is stored first because Apply and the listeners read it back from the profile. The
// event is raised even when the value did not change, as with + pressed at 100, and a listener
// that calls a setter comes back in here.
void Write(const char* key, int value) {
    ProfileStore::WriteInt(key, value);
    PlayerSettings::Apply();
    PlayerSettings::changed.Raise();
}

int ClampVolume(int percent) { return percent < 0 ? 0 : percent > PlayerSettings::kMaxVolume ? PlayerSettings::kMaxVolume : percent; }

}  // namespace

int PlayerSettings::MusicVolume() { return ReadChecked(kMusicVolumeKey, 0, kMaxVolume, kMaxVolume); }
int PlayerSettings::SoundVolume() { return ReadChecked(kSoundVolumeKey, 0, kMaxVolume, kMaxVolume); }
void PlayerSettings::SetMusicVolume(int percent) { Write(kMusicVolumeKey, ClampVolume(percent)); }
void PlayerSettings::SetSoundVolume(int percent) { Write(kSoundVolumeKey, ClampVolume(percent)); }

bool PlayerSettings::ReducedMotion() { return ReadChecked(kReducedMotionKey, 0, 1, 0) == 1; }
void PlayerSettings::SetReducedMotion(bool on) { Write(kReducedMotionKey, on ? 1 : 0); }

int PlayerSettings::TextSizeStep() { return ReadChecked(kTextSizeKey, 0, kTextSizeSteps - 1, 0); }
void PlayerSettings::SetTextSizeStep(int step) {
    // Steps past either end stay at that end: from 2, one more asks for 3 and stores 2.
    Write(kTextSizeKey, step < 0 ? 0 : step >= kTextSizeSteps ? kTextSizeSteps - 1 : step);
}
float PlayerSettings::TextScaleFor(int step) {
    constexpr float kScales[kTextSizeSteps] = {1.0f, 1.2f, 1.4f};
    // The index is clamped for callers that pass a step of their own: -1 gives 1.0 and 7 gives
    // 1.4.
    return kScales[step < 0 ? 0 : step >= kTextSizeSteps ? kTextSizeSteps - 1 : step];
}

int PlayerSettings::BoostKey() {
    // A saved code that is in range but not allowed, such as P, reads as Space too.
    return ReadChecked(kBoostKeyKey, 0, static_cast<int>(KeyCode::Count) - 1, static_cast<int>(KeyCode::Space),
                       &IsAllowedBoostKey);
}
void PlayerSettings::SetBoostKey(int key) {
    // A key that is not allowed is dropped with nothing stored or raised, and the caller is not
    // told; SettingsPanel tests the key before it calls.
    if (IsAllowedBoostKey(key)) Write(kBoostKeyKey, key);
}

bool PlayerSettings::IsAllowedBoostKey(int key) {
    const auto k = static_cast<KeyCode>(key);
    // P pauses a match, so it cannot also boost.
    if (k == KeyCode::P) return false;
    // Both range tests rely on letters and digits having consecutive codes in KeyCode, as does the
    // table indexing in KeyName.
    if (key >= static_cast<int>(KeyCode::A) && key <= static_cast<int>(KeyCode::Z)) return true;
    if (key >= static_cast<int>(KeyCode::Alpha0) && key <= static_cast<int>(KeyCode::Alpha9)) return true;
    switch (k) {
        case KeyCode::Space:
        case KeyCode::LeftArrow:
        case KeyCode::RightArrow:
        case KeyCode::UpArrow:
        case KeyCode::DownArrow:
        // The left-hand Shift and Ctrl only: a recorded match names the keys it saw, and the
        // recordings know no right-hand ones, so such a boost would not play back.
        case KeyCode::LeftShift:
        case KeyCode::LeftControl:
            return true;
        default:
            return false;
    }
}

// The names are string literals, so the pointer stays good for the whole run. Every key
// IsAllowedBoostKey accepts has a name here; one added there alone would show as a question mark.
const char* PlayerSettings::KeyName(int key) {
    static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                           "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (key >= static_cast<int>(KeyCode::A) && key <= static_cast<int>(KeyCode::Z))
        return kLetters[key - static_cast<int>(KeyCode::A)];
    if (key >= static_cast<int>(KeyCode::Alpha0) && key <= static_cast<int>(KeyCode::Alpha9))
        return kDigits[key - static_cast<int>(KeyCode::Alpha0)];
    switch (static_cast<KeyCode>(key)) {
        case KeyCode::Space: return "SPACE";
        case KeyCode::LeftArrow: return "LEFT";
        case KeyCode::RightArrow: return "RIGHT";
        case KeyCode::UpArrow: return "UP";
        case KeyCode::DownArrow: return "DOWN";
        case KeyCode::LeftShift: return "SHIFT";
        case KeyCode::LeftControl: return "CTRL";
        default: return "?";
    }
}

bool PlayerSettings::ColourSafe() { return ReadChecked(kColourSafeKey, 0, 1, 0) == 1; }
void PlayerSettings::SetColourSafe(bool on) { Write(kColourSafeKey, on ? 1 : 0); }

void PlayerSettings::Load() {
    reportOdd = true;
    // The results are dropped: these calls are made for their log lines. A new setting needs its
    // getter called here, or its odd values go unreported.
    MusicVolume();
    SoundVolume();
    ReducedMotion();
    TextSizeStep();
    BoostKey();
    ColourSafe();
    // Cleared before Apply, which reads the text size again and would log an odd one twice.
    reportOdd = false;
    Apply();
}

void PlayerSettings::Apply() {
    engine::ui::TextLabel::textScale = TextScaleFor(TextSizeStep());
    // There may be no music player at this moment; then only the text scale is set.
    if (MusicPlayer* music = MusicPlayer::instance) music->ApplyVolume();
}

}  // namespace Zendrik
