/*
 * Checks that a switch button's saved number, its picture and the music player's state move
 * together. MakeButton builds a music player, an image and a button in one runtime and runs a
 * frame, so profile values must be written before it is called. A click is replayed by hand as
 * ChangeButtonState, followed for the two audio switches by the matching music or sound call. The
 * results are read back from the profile, the image's sprite and the music player.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "audio/button_state_controller.hpp"
#include "audio/music_player.hpp"
#include "audio_fixture.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "profile/profile_store.hpp"

namespace audio_test {
namespace {

using Zendrik::ButtonStateController;
using Zendrik::MusicPlayer;
using Zendrik::ProfileStore;

// kUntouched is in neither slot of availableStates, so finding it on the image later means the
// button set no sprite.
constexpr engine::Sprite kOffLook{41}, kOnLook{42}, kUntouched{7};

class ButtonStateTest : public AudioFixture {
protected:
    /// A music player as the start-up scene makes it, then a switch button on its first frame.
    ButtonStateController& MakeButton(const char* prefsCode) {
        engine::GameObject& music = rt_.CreateObject("Music");
        music.AddComponent<engine::AudioSource>();
        music.AddComponent<MusicPlayer>().main = TinyClip("main", 5);
        engine::GameObject& imageObject = rt_.CreateObject("Look");
        image_ = &imageObject.AddComponent<engine::ui::Image>();
        image_->sprite = kUntouched;
        ButtonStateController& button = rt_.CreateObject("Switch").AddComponent<ButtonStateController>();
        button.availableStates = {kOffLook, kOnLook};
        button.buttonImage = imageObject.handle();
        button.prefsCode = prefsCode;
        // The button's fields are filled in after AddComponent, so it can pick up the saved flag
        // only in this frame.
        Frames(1);
        return button;
    }
    engine::ui::Image* image_ = nullptr;
};

TEST_F(ButtonStateTest, FirstFrameShowsTheSavedState) {
    struct Case {
        std::optional<int> saved;
        int state;
        engine::Sprite look;
    };
    // An absent flag counts as on. A saved 3 is kept as it is, but with two sprites there is none
    // at index 3, so the image keeps the look it had.
    for (const Case& c : std::vector<Case>{{{}, 1, kOnLook}, {0, 0, kOffLook}, {1, 1, kOnLook}, {3, 3, kUntouched}}) {
        SCOPED_TRACE(c.saved ? *c.saved : -1);
        ProfileStore::UseInMemoryOnly();
        if (c.saved) ProfileStore::WriteInt("Flag", *c.saved);
        ButtonStateController& button = MakeButton("Flag");
        EXPECT_EQ(button.currentState, c.state);
        EXPECT_EQ(button.r.Get(), image_);
        EXPECT_EQ(image_->sprite, c.look);
    }
}

TEST_F(ButtonStateTest, MusicButtonUnmutesSavesAndShowsOn) {
    // With Inited missing, the music player would take this for a first run and write 1 over the
    // MusicState of 0 set below.
    ProfileStore::WriteInt("Inited", 1);
    ProfileStore::WriteInt("SoundState", 1);
    ProfileStore::WriteInt("MusicState", 0);
    ButtonStateController& button = MakeButton("MusicState");
    ASSERT_TRUE(MusicPlayer::instance->musicSource()->mute());
    ASSERT_EQ(image_->sprite, kOffLook);

    // One click, as the scene binds it.
    button.ChangeButtonState();
    // ChangeButtonState by itself flips the picture and saves the number, as the last test shows
    // with a plain flag; this call is the audio half of the click.
    button.ChangeMusicState();
    EXPECT_EQ(ProfileStore::ReadInt("MusicState", -1), 1);
    EXPECT_FALSE(MusicPlayer::instance->musicSource()->mute());
    EXPECT_EQ(image_->sprite, kOnLook);
    ASSERT_EQ(Voices().size(), 1u);
    EXPECT_FLOAT_EQ(Voices()[0].gain, 1.0f);

    button.ChangeButtonState();
    button.ChangeMusicState();
    EXPECT_EQ(ProfileStore::ReadInt("MusicState", -1), 0);
    EXPECT_TRUE(MusicPlayer::instance->musicSource()->mute());
    EXPECT_EQ(image_->sprite, kOffLook);
}

TEST_F(ButtonStateTest, SoundButtonFlipsTheEffectsSwitch) {
    // The profile is empty, so the music player's first run turns sound on, and the first click
    // must turn it off.
    ButtonStateController& button = MakeButton("SoundState");
    ASSERT_TRUE(MusicPlayer::globalSoundState);
    button.ChangeButtonState();
    button.ChangeSoundState();
    EXPECT_FALSE(MusicPlayer::globalSoundState);
    EXPECT_EQ(ProfileStore::ReadInt("SoundState", -1), 0);
    button.ChangeButtonState();
    button.ChangeSoundState();
    EXPECT_TRUE(MusicPlayer::globalSoundState);
    EXPECT_EQ(ProfileStore::ReadInt("SoundState", -1), 1);
}

TEST_F(ButtonStateTest, OddSavedValueFlipsToOffAndAMissingImageIsHarmless) {
    ProfileStore::WriteInt("Flag", 3);
    ButtonStateController& button = MakeButton("Flag");
    button.ChangeButtonState();
    EXPECT_EQ(button.currentState, 0) << "anything but 0 counts as on";
    EXPECT_EQ(image_->sprite, kOffLook);

    // The state is 0 here, so the click without an image must still save 1. The frame lets the
    // destruction take effect before that click.
    rt_.Destroy(button.buttonImage);
    Frames(1);
    button.ChangeButtonState();
    EXPECT_EQ(ProfileStore::ReadInt("Flag", -1), 1);
}

}  // namespace
}  // namespace audio_test
