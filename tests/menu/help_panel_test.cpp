// The help slides in the menu: paging, the close button on first and later viewings, presses
// lost while a page moves, and the page kept between openings.
#include <gtest/gtest.h>

#include "engine/ui/ui.hpp"
#include "menu/help_panel.hpp"
#include "menu/menu_manager.hpp"
#include "support/screen_fixture.hpp"

using Zendrik::HelpPanel;
using Zendrik::MenuManager;

namespace {

class HelpSlides : public testing_support::ScreenFixture {
protected:
    void OpenHelp() {
        Menu().DisplayHelpPanel();
        Frames(1);
        TakeEffects();
    }
    MenuManager& Menu() const { return *runtime->FindObjectOfType<MenuManager>(); }
    HelpPanel& Help() const { return *Menu().helpPanel->GetComponent<HelpPanel>(); }
    bool CloseShown() const { return Help().closeButton->activeSelf(); }
    float HolderX() const { return Help().masterSlideHolder->GetComponent<engine::ui::UiRect>()->anchoredPosition.x; }
    /// A step and the frames it takes to finish.
    void Next() {
        Help().NextSlide();
        Seconds(0.3f);
    }
};

TEST_F(HelpSlides, FirstViewingOffersCloseOnlyFromTheLastPageOn) {
    Open("Menu");
    OpenHelp();
    EXPECT_FALSE(CloseShown());
    for (int page = 2; page <= 3; ++page) {
        Next();
        EXPECT_EQ(Help().currentSlideNumber, page);
        EXPECT_FALSE(CloseShown()) << page;
    }
    Next();
    EXPECT_EQ(Help().pageNumberUI->text, "4/4");
    EXPECT_TRUE(CloseShown());
    EXPECT_NEAR(HolderX(), -6000, 0.01f);
    Help().PreviousSlide();
    Seconds(0.3f);
    EXPECT_TRUE(CloseShown()) << "it stays once shown";
    EXPECT_EQ(Help().pageNumberUI->text, "3/4");

    // Later viewings: the button is there from the start; the page reached is kept.
    Menu().HideHelpPanel();
    Seconds(0.6f);
    OpenHelp();
    EXPECT_TRUE(CloseShown());
    EXPECT_EQ(Help().currentSlideNumber, 3);

    // A new load of the menu starts at page 1 again.
    Open("Menu");
    OpenHelp();
    EXPECT_EQ(Help().currentSlideNumber, 1);
    EXPECT_TRUE(CloseShown());
}

TEST_F(HelpSlides, EndsClickButDoNotMoveAndPressesDuringAStepAreLost) {
    Open("Menu");
    OpenHelp();
    Help().PreviousSlide();
    EXPECT_EQ(TakeEffects(), (std::vector<int>{10}));
    EXPECT_EQ(Help().currentSlideNumber, 1);
    EXPECT_FALSE(CloseShown());

    engine::log::Capture log;
    Help().NextSlide();
    EXPECT_TRUE(log.Contains("dir: -1")) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_EQ(log.Count("currentPos: (0.000000, 0.000000, 0)"), 1u);
    EXPECT_EQ(log.Count("targetPos: (-2000.000000, 0.000000, 0)"), 1u);
    Frames(3);
    Help().NextSlide();  // lost: the first step still runs
    Help().PreviousSlide();
    EXPECT_EQ(TakeEffects(), (std::vector<int>{10, 10, 10}));
    EXPECT_FALSE(Help().canSlide);
    Seconds(0.3f);
    EXPECT_TRUE(Help().canSlide);
    EXPECT_EQ(Help().currentSlideNumber, 2);
    EXPECT_NEAR(HolderX(), -2000, 0.01f);

    for (int i = 0; i < 2; ++i) Next();
    Help().NextSlide();
    Seconds(0.3f);
    EXPECT_EQ(Help().currentSlideNumber, 4) << "next on the last page stays there";
}

TEST_F(HelpSlides, AStepEasesOverAQuarterOfASecond) {
    Open("Menu");
    OpenHelp();
    Help().NextSlide();
    // Halfway through (t = 0.5 after 7.5 frames) smoothstep is at one half.
    Frames(7);
    EXPECT_GT(HolderX(), -1100);
    EXPECT_LT(HolderX(), -800);
    Frames(8);
    EXPECT_NEAR(HolderX(), -2000, 0.01f);
}

}  // namespace
