// A player's window run from the command line: what the terminal shows, where the log goes, the
// profile left alone when no window opens, and the window's memory beside the profile.
#if SA_HAS_DESKTOP
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/virtual_display.hpp"
#include "support/game_process.hpp"
#include "engine/prefs/scratch_dir.hpp"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string terminal;  // stdout and stderr together
};

RunResult RunGame(const std::string& environment, const std::string& args) {
    // A real window loads the system's GL, window and sound drivers, some of which keep memory
    // until the end in modules the leak checker can no longer name; our own leaks are checked
    // in the suite's in-process runs.
    // Without a session bus, opening the window has D-Bus fork a helper to start one, while the
    // art is generated on other threads. Under the address sanitizer that child can deadlock on
    // an allocator lock that one of those threads held at the fork (glibc's own allocator is
    // safe across a fork), and the test then waits forever: so the tests name a bus that is not
    // there, which D-Bus reports at once instead.
    const testing_support::GameRun run = testing_support::RunGame(
        args, "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 "
              "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/snake-arena-test-bus " +
                  environment);
    return {run.exitCode, run.output};
}

class WindowRun : public ::testing::Test {
protected:
    prefs_test::ScratchDir dir;
    std::filesystem::path profile = dir / "profile.dat";
    std::filesystem::path logFile = dir / "state" / "snake-arena" / "snake-arena.log";
    std::filesystem::path memory = dir / "profile.dat.window";
    std::string StateHome() const { return "XDG_STATE_HOME='" + (dir / "state").string() + "'"; }
    std::string ProfileArg() const { return "--profile '" + profile.string() + "'"; }
};

TEST_F(WindowRun, WithoutADisplayItSaysSoOnceAndTouchesNoProfile) {
    const RunResult r = RunGame(StateHome() + " DISPLAY=", ProfileArg());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.terminal, "snake-arena: cannot open a window (no display found); use --headless\n");
    EXPECT_FALSE(std::filesystem::exists(profile)) << "no game was played, so nothing is counted";
    EXPECT_FALSE(std::filesystem::exists(memory));
    const std::string log = prefs_test::ReadBytes(logFile);
    EXPECT_EQ(log.rfind("--- snake-arena ", 0), 0u) << log;
    EXPECT_NE(log.find("\ncannot open a window (no display found); use --headless\n"), std::string::npos) << log;
    const RunResult printed = RunGame("", "--print-profile " + ProfileArg());
    EXPECT_EQ(printed.terminal.find('='), std::string::npos) << printed.terminal;
}

TEST_F(WindowRun, LogDashPutsEverythingOnStandardErrorAndNoFileIsWritten) {
    const RunResult r = RunGame(StateHome() + " DISPLAY=", "--log - " + ProfileArg());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.terminal.find("\ncannot open a window (no display found); use --headless\n"), std::string::npos)
        << r.terminal;
    EXPECT_EQ(r.terminal.find("snake-arena: "), std::string::npos) << r.terminal;
    EXPECT_FALSE(std::filesystem::exists(logFile));
}

TEST_F(WindowRun, NoSoundDeviceIsOneLineAndTheSoundLibrariesKeepQuiet) {
    platform_test::VirtualDisplay display;
    if (!display.ready()) GTEST_SKIP() << display.whyNot();
    // The sound library's ALSA driver over an empty ALSA configuration: no device, and both print
    // their complaints while the game looks for one.
    prefs_test::WriteBytes(dir / "alsa.conf", "");
    const RunResult r = RunGame(StateHome() + " ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH='" + (dir / "alsa.conf").string() + "'",
                            "--frames 3 " + ProfileArg());
    EXPECT_EQ(r.exitCode, 0) << r.terminal;
    EXPECT_EQ(r.terminal, "snake-arena: audio: no sound output device found; the game runs silently\n");
    const std::string log = prefs_test::ReadBytes(logFile);
    EXPECT_NE(log.find("\naudio: ALSA lib "), std::string::npos) << "their words are kept in the log\n" << log;
    EXPECT_NE(log.find("\naudio: no sound output device found; the game runs silently\n"), std::string::npos);
}

TEST_F(WindowRun, TheWindowComesBackAsItWasUnlessTheRunSetsItsOwnSize) {
    platform_test::VirtualDisplay display;  // 1024x768
    if (!display.ready()) GTEST_SKIP() << display.whyNot();
    const std::string env = StateHome() + " ALSOFT_DRIVERS=null";
    ASSERT_EQ(RunGame(env, "--frames 2 " + ProfileArg()).exitCode, 0);
    const std::string fitted = prefs_test::ReadBytes(memory);
    EXPECT_NE(fitted.find("\nwidth=818\nheight=614\n"), std::string::npos) << fitted;

    const std::string moved = "x=10\ny=20\nwidth=500\nheight=400\nfullscreen=0\nmaximized=0\n";
    prefs_test::WriteBytes(memory, moved);
    ASSERT_EQ(RunGame(env, "--frames 2 " + ProfileArg()).exitCode, 0);
    EXPECT_NE(prefs_test::ReadBytes(memory).find(moved), std::string::npos) << "read back from the window itself";

    ASSERT_EQ(RunGame(env, "--frames 2 --window 300x300 " + ProfileArg()).exitCode, 0);
    EXPECT_NE(prefs_test::ReadBytes(memory).find(moved), std::string::npos) << "--window is for one run";

    prefs_test::WriteBytes(memory, "width=oops\n");
    const RunResult headless = RunGame(env, "--headless --frames 2 " + ProfileArg());
    EXPECT_EQ(headless.terminal.find("Window settings"), std::string::npos) << headless.terminal;
    EXPECT_EQ(prefs_test::ReadBytes(memory), "width=oops\n") << "headless runs leave it alone";

    const RunResult odd = RunGame(env, "--frames 2 " + ProfileArg());
    EXPECT_EQ(odd.exitCode, 0);
    EXPECT_EQ(odd.terminal, "") << "a damaged file is for the log, not the player";
    EXPECT_NE(prefs_test::ReadBytes(logFile).find("Window settings " + memory.string() + " not used ("),
              std::string::npos);
    EXPECT_NE(prefs_test::ReadBytes(memory).find("\nwidth=818\nheight=614\n"), std::string::npos);
}

}  // namespace
#endif
