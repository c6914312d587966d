// Where the log goes: the state folder's file and its size limit, the player's lines on a quiet
// terminal, and the output of other libraries kept off the terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/prefs/scratch_dir.hpp"

namespace engine {
namespace {

// The path is worked out from the two values passed in, so the cases need not touch the real
// environment. An XDG value that is unset, empty or relative falls back to HOME; if HOME is unset
// or relative too, the result is an empty path.
TEST(LogFilePath, StateHomeThenHomeAndOnlyAbsoluteOnes) {
    using Opt = std::optional<std::string_view>;
    struct Case { Opt xdg; Opt home; const char* expected; };
    const Case cases[] = {
        {"/state", "/home/ann", "/state/snake-arena/snake-arena.log"},
        {std::nullopt, "/home/ann", "/home/ann/.local/state/snake-arena/snake-arena.log"},
        {"", "/home/ann", "/home/ann/.local/state/snake-arena/snake-arena.log"},
        {"state", "/home/ann", "/home/ann/.local/state/snake-arena/snake-arena.log"},
        {std::nullopt, "home", ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(log::FilePathFrom(c.xdg, c.home).string(), c.expected)
            << "XDG_STATE_HOME=" << c.xdg.value_or("<unset>") << " HOME=" << c.home.value_or("<unset>");
}

// The open log file belongs to the process, not to the fixture. TearDown runs before the members
// are destroyed, so the file is closed before the scratch folder's destructor runs.
class LogFile : public ::testing::Test {
protected:
    void TearDown() override { log::CloseFile(); }
    prefs_test::ScratchDir dir;
    prefs_test::QuietLog quiet;
    // Built from `dir`, so it has to be declared after it. None of the folders below the scratch
    // folder are made here.
    std::filesystem::path file = dir / "state" / "snake-arena" / "snake-arena.log";
};

TEST_F(LogFile, MakesItsFolderAndKeepsEarlierRunsUntilTheLimit) {
    std::string error;
    ASSERT_TRUE(log::OpenRotatingFile(file, 1000, error)) << error;
    Log("first run");
    log::CloseFile();
    ASSERT_TRUE(log::OpenRotatingFile(file, 1000, error)) << error;
    Log("second run");
    log::CloseFile();
    // Reopening appends: the two lines come to 21 bytes, far below the limit of 1000, so no older
    // file appears.
    EXPECT_EQ(prefs_test::ReadBytes(file), "first run\nsecond run\n");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".1"));
}

TEST_F(LogFile, AFullFileBecomesTheOlderOneAndANewOneStarts) {
    std::filesystem::create_directories(file.parent_path());
    prefs_test::WriteBytes(file.string() + ".1", "the oldest lines\n");
    // 1001 bytes, already over the limit, so opening moves this file to `.1` and replaces the
    // oldest lines there.
    prefs_test::WriteBytes(file, std::string(1000, 'a') + "\n");
    std::string error;
    ASSERT_TRUE(log::OpenRotatingFile(file, 1000, error)) << error;  // full at opening
    Log("new run");
    // Read while the log is still open, so a line has to reach the file by the time Log returns,
    // not at closing.
    EXPECT_EQ(prefs_test::ReadBytes(file), "new run\n");
    EXPECT_EQ(prefs_test::ReadBytes(file.string() + ".1"), std::string(1000, 'a') + "\n");

    const std::string line(99, 'b');  // 100 bytes a line: the tenth fills the file
    for (int i = 0; i < 10; ++i) Log(line);
    log::CloseFile();
    // "new run" and its newline take 8 bytes; nine lines bring the file to 908 and the tenth to
    // 1008. The switch follows the write that crosses the limit, which leaves the new file empty.
    EXPECT_EQ(prefs_test::ReadBytes(file), "");
    EXPECT_EQ(prefs_test::ReadBytes(file.string() + ".1").size(), 8u + 10 * 100) << "one older file, never more";
    // Because a line is written whole before the size is checked, a file can pass the limit by up
    // to one line, here 100 bytes.
    EXPECT_LE(std::filesystem::file_size(file.string() + ".1"), 1000u + 100);
}

TEST_F(LogFile, AFolderThatCannotBeMadeIsAnError) {
    // A plain file in the folder's place makes creation fail for any user, whereas root would
    // ignore missing permissions.
    prefs_test::WriteBytes(dir / "state", "a file where the folder should be");
    std::string error;
    EXPECT_FALSE(log::OpenRotatingFile(file, 1000, error));
    EXPECT_FALSE(error.empty());
}

/// Runs `body` with stderr sent to a file and returns what reached it.
template <class F>
std::string Stderr(const std::filesystem::path& into, F body) {
    // Text already buffered must go to the old destination before the descriptor changes.
    std::fflush(stderr);
    std::FILE* f = std::fopen(into.c_str(), "w");
    // Swapping descriptor 2 itself, not just the stdio stream, also catches code that writes to
    // the descriptor directly. The copy kept here is what restores it.
    const int saved = ::dup(2);
    ::dup2(::fileno(f), 2);
    body();
    // Flushed before the switch back, or text the body left in the buffer would land on the real
    // stderr.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(f);
    return prefs_test::ReadBytes(into);
}

TEST_F(LogFile, TheTerminalShowsWhatEachModeAsks) {
    struct Case { log::Stderr mode; const char* terminal; };
    // The program's name is put in front of player lines only in PlayerLines mode, and only on the
    // terminal; the capture and the file get the bare text in all three modes.
    const Case cases[] = {
        {log::Stderr::Everything, "diagnostic\nno sound device\n"},
        {log::Stderr::PlayerLines, "snake-arena: no sound device\n"},
        {log::Stderr::Nothing, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(log::OpenRotatingFile(file, log::kFileLimitBytes, error));
        log::Capture capture;
        const std::string shown = Stderr(dir / "stderr.txt", [&] {
            log::SetStderr(c.mode);
            Log("diagnostic");
            LogForPlayer("no sound device");
            log::SetStderrEnabled(false);
        });
        log::CloseFile();
        EXPECT_EQ(shown, c.terminal) << static_cast<int>(c.mode);
        EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"diagnostic", "no sound device"}));
        EXPECT_EQ(prefs_test::ReadBytes(file), "diagnostic\nno sound device\n") << "the file has every line";
        // Opening appends to an existing file, so each case has to start without the last one's
        // lines.
        std::filesystem::remove(file);
    }
}

TEST_F(LogFile, OtherLibrariesOutputBecomesLogLinesNotTerminalText) {
    log::Capture capture;
    const std::string shown = Stderr(dir / "stderr.txt", [] {
        log::SetStderr(log::Stderr::PlayerLines);
        {
            // While this lives, text sent to stderr is turned into log lines with the given
            // prefix. The block ends before "after" is written, so that text reaches stderr
            // unchanged.
            const log::ForeignStderr held("audio: ");
            std::fputs("ALSA lib pcm.c: Unknown PCM default\n", stderr);
            const log::ForeignStderr inner("audio: ");  // a nested one leaves it to the outer
            // Goes past stdio straight to the descriptor. The carriage return is dropped and the
            // empty second line makes no log line.
            [[maybe_unused]] const ssize_t n = ::write(2, "AL lib: (EE) no device\r\n\n", 25);
        }
        std::fputs("after\n", stderr);
        log::SetStderrEnabled(false);
    });
    EXPECT_EQ(shown, "after\n");
    EXPECT_EQ(capture.Lines(),
              (std::vector<std::string>{"audio: ALSA lib pcm.c: Unknown PCM default", "audio: AL lib: (EE) no device"}));
}

}  // namespace
}  // namespace engine
