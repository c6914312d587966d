// What the player must know (a profile that is not saved) is shown over every screen for a while.
#include <gtest/gtest.h>

#include "engine/core/notice.hpp"
#include "menu/notice_banner.hpp"
#include "support/screen_fixture.hpp"

namespace {

// Notices are kept outside any scene and would carry over from one test to the next, so the list
// is emptied both before and after each test.
class NoticeBannerScreen : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::notice::Clear();
    }
    void TearDown() override {
        engine::notice::Clear();
        ScreenFixture::TearDown();
    }
    Zendrik::NoticeBanner& Banner() { return *runtime->FindObjectOfType<Zendrik::NoticeBanner>(); }
    bool Showing() { return Banner().strip.Get()->activeInHierarchy(); }
};

TEST_F(NoticeBannerScreen, ANoticePostedBeforeTheFirstScreenIsShownThenGoes) {
    // Posted before any scene exists, so the banner has to pick up a notice that was already
    // waiting.
    engine::notice::Post("Your profile is open in another copy of the game, so this one saves nothing.");
    Open("Init", false);
    Frames(2);
    ASSERT_EQ(Scene(), "Menu");
    ASSERT_NE(runtime->FindObjectOfType<Zendrik::NoticeBanner>(), nullptr);
    ASSERT_TRUE(Showing()) << "the banner outlives the start-up scene";
    EXPECT_EQ(Banner().message->text, engine::notice::All()[0]);
    // The display time in frames at 60 a second, with two more to cover rounding.
    Frames(static_cast<int>(Banner().showSeconds * 60) + 2);
    EXPECT_FALSE(Showing());
    // The notice is still in the list, since nothing cleared it, so a new screen could show it
    // again.
    runtime->LoadScene("Skins");
    Frames(2);
    EXPECT_FALSE(Showing()) << "a notice is shown once, not on every screen";
}

}  // namespace
