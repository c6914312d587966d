/*
 * Checks the player's settings together with the store that keeps them: defaults, accepted ranges,
 * permitted boost keys, and what happens to damaged saved values. Tests change values through
 * PlayerSettings, then either read them back at once or drop the memory and open the same file
 * again. PlayerSettings, ProfileStore and the text scale are shared by the whole process, so the
 * fixture resets them after a test. Log lines are captured because loading has to report a bad
 * value exactly once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "../engine/prefs/scratch_dir.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/text_label.hpp"
#include "menu/settings_player.hpp"
#include "profile/profile_store.hpp"

namespace {

using engine::KeyCode;
using Zendrik::PlayerSettings;
using Zendrik::ProfileStore;

class PlayerSettingsTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so file_ already points into the scratch
    // directory. Stderr is silenced because some tests provoke log lines on purpose.
    PlayerSettingsTest() {
        engine::log::SetStderrEnabled(false);
        ProfileStore::Open(file_);
    }
    // Going back to an empty store comes first, so that Load finds no saved values and returns the
    // text scale to 1. The scratch directory is destroyed after this body, when the store no
    // longer uses its file.
    ~PlayerSettingsTest() override {
        ProfileStore::UseInMemoryOnly();
        PlayerSettings::Load();
        engine::log::SetStderrEnabled(true);
    }
    /// Quits the way the game does (no flush) and starts again from the saved file.
    void Restart() {
        ProfileStore::UseInMemoryOnly();
        // 100 is the default, so a test that saved 30 and still read 30 here would be reading
        // memory, not the file.
        ASSERT_EQ(PlayerSettings::MusicVolume(), 100) << "the restart must drop what was in memory";
        ProfileStore::Open(file_);
        // Opening the file brings the values back; Load is what applies the text scale, as on
        // start-up.
        PlayerSettings::Load();
    }

    // Declared before file_, whose initialiser uses it.
    prefs_test::ScratchDir dir_;
    std::filesystem::path file_ = dir_ / "profile.dat";
    engine::log::Capture log_;
};

int Key(KeyCode k) { return static_cast<int>(k); }

std::size_t SettingsLines(const engine::log::Capture& log) {
    std::size_t n = 0;
    // Each comparison adds 1 or 0, so n ends as the number of lines holding the prefix.
    for (const std::string& line : log.Lines()) n += line.find("PlayerSettings:") != std::string::npos;
    return n;
}

TEST_F(PlayerSettingsTest, DefaultsAreTheGameAsItWas) {
    EXPECT_EQ(PlayerSettings::MusicVolume(), 100);
    EXPECT_EQ(PlayerSettings::SoundVolume(), 100);
    EXPECT_FALSE(PlayerSettings::ReducedMotion());
    EXPECT_EQ(PlayerSettings::TextSizeStep(), 0);
    EXPECT_EQ(PlayerSettings::BoostKey(), Key(KeyCode::Space));
    EXPECT_FALSE(PlayerSettings::ColourSafe());
    // Loading with nothing saved must log nothing: an absent value is not an odd one.
    PlayerSettings::Load();
    EXPECT_EQ(engine::ui::TextLabel::textScale, 1.0f);
    EXPECT_EQ(SettingsLines(log_), 0u);
}

TEST_F(PlayerSettingsTest, EverySettingSurvivesARestart) {
    // The values differ from the defaults, so a setting lost in the restart cannot pass for a
    // saved one.
    PlayerSettings::SetMusicVolume(30);
    PlayerSettings::SetSoundVolume(0);
    PlayerSettings::SetReducedMotion(true);
    PlayerSettings::SetTextSizeStep(2);
    PlayerSettings::SetBoostKey(Key(KeyCode::LeftShift));
    PlayerSettings::SetColourSafe(true);
    Restart();
    EXPECT_EQ(PlayerSettings::MusicVolume(), 30);
    EXPECT_EQ(PlayerSettings::SoundVolume(), 0);
    EXPECT_TRUE(PlayerSettings::ReducedMotion());
    EXPECT_EQ(PlayerSettings::TextSizeStep(), 2);
    EXPECT_EQ(PlayerSettings::BoostKey(), Key(KeyCode::LeftShift));
    EXPECT_TRUE(PlayerSettings::ColourSafe());
    EXPECT_GT(engine::ui::TextLabel::textScale, 1.0f) << "the text scale is applied on start-up";
}

TEST_F(PlayerSettingsTest, ChangesStayWithinTheirRange) {
    // Numbers out of range are moved to the nearest end, not refused: 150 becomes 100, -20 becomes
    // 0 and step 7 becomes 2.
    PlayerSettings::SetMusicVolume(150);
    PlayerSettings::SetSoundVolume(-20);
    PlayerSettings::SetTextSizeStep(7);
    EXPECT_EQ(PlayerSettings::MusicVolume(), 100);
    EXPECT_EQ(PlayerSettings::SoundVolume(), 0);
    EXPECT_EQ(PlayerSettings::TextSizeStep(), 2);
    // With A set first, a refused key has to leave A in place; a fall back to Space would show as
    // a failure. Right Shift is refused although Left Shift is accepted.
    PlayerSettings::SetBoostKey(Key(KeyCode::A));
    for (KeyCode refused : {KeyCode::Escape, KeyCode::Return, KeyCode::F11, KeyCode::Tab, KeyCode::None, KeyCode::P,
                            KeyCode::RightShift}) {
        PlayerSettings::SetBoostKey(Key(refused));
        EXPECT_EQ(PlayerSettings::BoostKey(), Key(KeyCode::A)) << Key(refused);
    }
    for (KeyCode allowed : {KeyCode::Z, KeyCode::Alpha7, KeyCode::UpArrow, KeyCode::LeftControl, KeyCode::Space})
        EXPECT_TRUE(PlayerSettings::IsAllowedBoostKey(Key(allowed))) << Key(allowed);
}

TEST_F(PlayerSettingsTest, OddSavedValuesReadAsDefaultsWithOneLineEach) {
    struct Case {
        const char* key;
        std::int32_t odd;
        const char* text;  // saved as a text instead when set
    };
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // Saved values are treated differently from set ones: a saved music volume of -1 reads as the
    // default 100, not as the nearest end 0. Escape is a real key that may not boost, and the last
    // two rows hold a text where an integer belongs.
    const Case cases[] = {
        {"MusicVolume", -1, nullptr},  {"SoundVolume", 101, nullptr},  {"ReducedMotion", 2, nullptr},
        {"TextSize", kMin, nullptr},   {"BoostKey", Key(KeyCode::Escape), nullptr}, {"BoostKey", 70000, nullptr},
        {"ColourSafe", 0, "yes"},      {"MusicVolume", 0, "loud"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Emptying the store keeps the bad value of the previous case from adding a second log
        // line.
        ProfileStore::UseInMemoryOnly();
        if (c.text) ProfileStore::WriteText(c.key, std::string(10000, 'x') + c.text);
        else ProfileStore::WriteInt(c.key, c.odd);
        // Cleared after the write, so the count covers what loading and the later reads report.
        log_.Clear();
        PlayerSettings::Load();
        EXPECT_EQ(log_.Lines().size(), 1u);
        // The check for an empty log comes before the index, so a missing line is a plain failure
        // and not a read past the end.
        EXPECT_NE(log_.Lines().empty() ? std::string::npos : log_.Lines()[0].find(c.key), std::string::npos);
        EXPECT_EQ(PlayerSettings::MusicVolume(), 100);
        EXPECT_EQ(PlayerSettings::SoundVolume(), 100);
        EXPECT_FALSE(PlayerSettings::ReducedMotion());
        EXPECT_EQ(PlayerSettings::TextSizeStep(), 0);
        EXPECT_EQ(PlayerSettings::BoostKey(), Key(KeyCode::Space));
        EXPECT_FALSE(PlayerSettings::ColourSafe());
        EXPECT_EQ(log_.Lines().size(), 1u) << "reads after the start-up check stay quiet";
        EXPECT_LT(log_.Lines().empty() ? 0 : log_.Lines()[0].size(), 300u) << "a huge text is not echoed whole";
    }
}

}  // namespace
