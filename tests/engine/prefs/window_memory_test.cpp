// The window's memory between runs: the file round trip, and damaged or odd files ignored with
// one log line.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/scratch_dir.hpp"
#include "engine/prefs/window_memory.hpp"

namespace engine::prefs {
namespace {

class WindowMemoryFile : public ::testing::Test {
protected:
    prefs_test::ScratchDir dir;
    prefs_test::QuietLog quiet;
    // Built from dir, so it must stay declared after it.
    std::filesystem::path file = WindowMemoryPathFor(dir / "profile.dat");
};

TEST_F(WindowMemoryFile, SitsBesideItsProfileAndComesBackAsSaved) {
    EXPECT_EQ(file, dir / "profile.dat.window");
    log::Capture capture;
    EXPECT_FALSE(LoadWindowMemory(file).has_value()) << "a first run has nothing to remember";
    // A position may be negative. The two saves swap the flags, so mixing up fullscreen and
    // maximized would show.
    const WindowMemory saved{{-1200, 40, 720, 1280}, true, false};
    ASSERT_TRUE(SaveWindowMemory(file, saved));
    EXPECT_EQ(LoadWindowMemory(file), saved);
    // 16384 is the largest width accepted. Saving over the first file must replace its settings,
    // not add to them.
    const WindowMemory again{{10, 20, 16384, 160}, false, true};
    ASSERT_TRUE(SaveWindowMemory(file, again));
    EXPECT_EQ(LoadWindowMemory(file), again);
    // The capture began before the first load, so this also shows that a missing file is not
    // reported.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(WindowMemoryFile, OddFilesAreIgnoredWithOneLine) {
    // Complete and valid, so in the cases that append a line to it, that line is the only thing
    // wrong.
    const std::string good = "x=1\ny=2\nwidth=800\nheight=600\nfullscreen=0\nmaximized=0\n";
    struct Case { std::string text; const char* problem; };
    // All six settings are required, each once. Numbers must be whole and in range: "1.5", an
    // empty value and 99999999999 fail alike. The last case passes its length, 8, because a plain
    // literal would end at the NUL; the NUL stays inside the value of x and is shown as "?" in the
    // message.
    const Case cases[] = {
        {"", "x is missing"},
        {"x=1\ny=2\nwidth=800\nheight=600\nfullscreen=0\n", "maximized is missing"},
        {good + "x=5\n", "x is given twice"},
        {good + "colour=red\n", "'colour=red' is not a setting it keeps"},
        {good + "just words\n", "not a setting it keeps"},
        {"x=1\ny=2\nwidth=80\nheight=600\nfullscreen=0\nmaximized=0\n", "'width=80' is out of range (width is 160 to 16384)"},
        {"x=1\ny=2\nwidth=800\nheight=99999999999\nfullscreen=0\nmaximized=0\n", "out of range"},
        {"x=1\ny=2\nwidth=-800\nheight=600\nfullscreen=0\nmaximized=0\n", "out of range"},
        {"x=1.5\ny=2\nwidth=800\nheight=600\nfullscreen=0\nmaximized=0\n", "out of range"},
        {"x=1\ny=2\nwidth=800\nheight=600\nfullscreen=yes\nmaximized=0\n", "out of range"},
        {"x=\ny=2\nwidth=800\nheight=600\nfullscreen=0\nmaximized=0\n", "out of range"},
        {"x=3000000\ny=2\nwidth=800\nheight=600\nfullscreen=0\nmaximized=0\n", "out of range"},
        {std::string(10000, 'x'), "larger than 4096 bytes"},
        {std::string("x=1\0y=2\n", 8), "'x=1?y=2' is out of range"},
    };
    for (const Case& c : cases) {
        prefs_test::WriteBytes(file, c.text);
        // A new capture for each case, so the count below covers this load alone.
        log::Capture capture;
        EXPECT_FALSE(LoadWindowMemory(file).has_value()) << c.text;
        // Must hold before the first line is taken below.
        ASSERT_EQ(capture.Lines().size(), 1u) << c.text;
        const std::string& line = capture.Lines()[0];
        // rfind with position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(line.rfind("Window settings " + file.string() + " not used (", 0), 0u) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        EXPECT_LE(line.size(), file.string().size() + 160) << "a strange file cannot flood the log";
    }
}

TEST_F(WindowMemoryFile, CommentsSpacesAndWindowsLineEndsAreFine) {
    // Mixes both kinds of line end with a comment, a blank line and spaces around a key and its
    // value, and leaves the last line without a line end.
    prefs_test::WriteBytes(file, "# mine\r\n x = 1 \r\ny=2\r\n\r\nwidth=800\nheight=600\nfullscreen=1\nmaximized=0");
    EXPECT_EQ(LoadWindowMemory(file), (WindowMemory{{1, 2, 800, 600}, true, false}));
}

TEST_F(WindowMemoryFile, AFolderInItsPlaceOrAnUnwritableOneIsReportedNotFatal) {
    // A directory at the settings path makes both the load and the save fail, even for a user whom
    // permissions do not stop.
    std::filesystem::create_directories(file);
    log::Capture capture;
    EXPECT_FALSE(LoadWindowMemory(file).has_value());
    EXPECT_EQ(prefs_test::LinesWith(capture, "it is not a regular file"), 1u);
    EXPECT_FALSE(SaveWindowMemory(file, WindowMemory{{0, 0, 800, 600}, false, false}));
    EXPECT_EQ(prefs_test::LinesWith(capture, "cannot save the window settings"), 1u);
    // The one entry is the folder made above; a file left behind by the failed save would make it
    // 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no stray file left";
}

}  // namespace
}  // namespace engine::prefs
