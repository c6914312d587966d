/*
 * Checks that the platform detector reports the built-in and the page's answer separately, both to
 * the log and to a text on screen. Each round sets the two answers on Application, loads a scene
 * that creates the detector, and compares the exact lines. The answers and
 * PlatformDetector::instance are class-wide, so the test class resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/platform_detector.hpp"
#include "audio_fixture.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text_label.hpp"

namespace audio_test {
namespace {

using Zendrik::PlatformDetector;

class PlatformDetectorTest : public AudioFixture {
protected:
    // The shared fixture clears the music and effects players' instances but not this one.
    PlatformDetectorTest() { PlatformDetector::instance = nullptr; }
    ~PlatformDetectorTest() override {
        // These answers outlive the runtime, so a test that left them true would make later tests
        // see a phone.
        engine::Application::SetMobilePlatform(false);
        engine::Application::SetMobilePlatformExternal(false);
    }
};

TEST_F(PlatformDetectorTest, ReportsBothChecksToLogAndScreen) {
    // A phone build, a desktop, and a browser whose page answered for the device (a phone's).
    struct Case {
        bool mobile, pageSaysMobile;
        const char* flag;
        const char* pageFlag;
    };
    for (const Case& c : std::vector<Case>{{true, false, "True", "False"}, {false, false, "False", "False"},
                                           {true, true, "True", "True"}}) {
        SCOPED_TRACE(std::string(c.flag) + c.pageFlag);
        // The log is compared as a whole list, so the lines of the round before must go first.
        log_.Clear();
        engine::Application::SetMobilePlatform(c.mobile);
        engine::Application::SetMobilePlatformExternal(c.pageSaysMobile);
        rt_.RegisterScene("Init", [](engine::Runtime& rt) {
            engine::GameObject& screen = rt.CreateObject("Debug");
            auto& text = screen.AddComponent<engine::ui::TextLabel>();
            text.text = "build 7\r\n";
            // debugText is assigned after AddComponent, yet the text is checked with no frame run,
            // so the report has to be made after this assignment and before LoadSceneNow returns.
            rt.CreateObject("Detector").AddComponent<PlatformDetector>().debugText = &text;
        });
        rt_.LoadSceneNow("Init");
        PlatformDetector* detector = PlatformDetector::instance;
        ASSERT_NE(detector, nullptr);
        EXPECT_EQ(detector->IsMobilePlatform(), c.mobile);
        EXPECT_EQ(detector->IsMobilePlatformExternal(), c.pageSaysMobile);
        EXPECT_EQ(log_.Lines(), (std::vector<std::string>{
                                    std::string("<b>#1 ==> isRunningOnMobilePlatform: ") + c.flag + "</b>",
                                    std::string("<b>#2 ==> isRunningOnMobileExternal: ") + c.pageFlag + "</b>"}));
        // The label's earlier text must still lead the result: the detector appends its two lines
        // and does not replace what was there.
        EXPECT_EQ(detector->debugText->text, std::string("build 7\r\n#1 ==> [BuiltIn] isRunningOnMobilePlatform: ") +
                                                 c.flag + "\r\n#2 ==> [JsLib] isRunningOnMobileExternal: " + c.pageFlag +
                                                 "\r\n");
        // The detector outlives scene loads, so it is removed here to let the next round's load
        // create a new one.
        rt_.Destroy(detector->objectHandle());
        Frames(1);
    }
}

TEST_F(PlatformDetectorTest, SurvivesSceneLoadsAndWorksWithoutItsText) {
    rt_.RegisterScene("Init", [](engine::Runtime& rt) { rt.CreateObject("Detector").AddComponent<PlatformDetector>(); });
    rt_.RegisterScene("Menu", [](engine::Runtime&) {});
    rt_.LoadSceneNow("Init");
    PlatformDetector* detector = PlatformDetector::instance;
    ASSERT_NE(detector, nullptr);
    // With no debugText set, both lines must still reach the log.
    EXPECT_EQ(log_.Lines().size(), 2u);
    rt_.LoadSceneNow("Menu");
    Frames(1);
    EXPECT_EQ(PlatformDetector::instance, detector);
    EXPECT_EQ(rt_.FindObjectOfType<PlatformDetector>(), detector);
}

}  // namespace
}  // namespace audio_test
