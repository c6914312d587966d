// Recording a run and playing it back through the command line, as a player or a tournament
// script would: the replay must land on the very state the recorded run ended in.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "match/replay_file.hpp"
#include "support/game_process.hpp"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;

std::string Temp(const std::string& name) { return testing_support::TempPath("replay-cli", name); }

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string HashOf(const std::string& output) {
    const std::size_t at = output.find("state-hash: ");
    return at == std::string::npos ? "(none)" : output.substr(at, 28);
}

/// Steers in a slow circle with the pointer and boosts now and then, pressing the button and space.
std::string SteeringScript() {
    std::string s;
    for (int f = 20; f < 1500; f += 15) {
        const int x = 640 + ((f / 15) % 8 < 4 ? 200 : -200);
        const int y = 360 + ((f / 15) % 6 < 3 ? 150 : -150);
        s += std::to_string(f) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    for (int f = 200; f < 1500; f += 300) {
        s += std::to_string(f) + " press 0\n" + std::to_string(f + 60) + " release 0\n";
        s += std::to_string(f + 120) + " key_down space\n" + std::to_string(f + 150) + " key_up space\n";
    }
    return s;
}

class ReplayCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::remove(profile_.c_str());
        std::remove(replayProfile_.c_str());
    }
    const std::string profile_ = Temp("record.profile");
    const std::string replayProfile_ = Temp("replay.profile");
};

}  // namespace

TEST_F(ReplayCommand, ARecordedMatchReplaysToTheSameStateHash) {
    const std::string script = Temp("steer.txt"), recording = Temp("match.replay");
    WriteText(script, SteeringScript());
    const GameRun recorded = RunGame("--headless --match 0 --seed 7 --frames 1500 --stats --input " + script +
                                       " --record " + recording + " --profile " + profile_);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const GameRun plain = RunGame("--headless --match 0 --seed 7 --frames 1500 --stats --input " + script +
                                    " --profile " + Temp("plain.profile"));
    // Recording watches; it changes nothing of the run.
    EXPECT_EQ(HashOf(recorded.output), HashOf(plain.output));

    // The replay has its own profile path to show it never writes one: it plays from the copy in the file.
    const GameRun replayed = RunGame("--headless --stats --replay " + recording + " --profile " + replayProfile_);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("frames: 1500"), std::string::npos) << replayed.output;
    EXPECT_EQ(HashOf(replayed.output), HashOf(recorded.output));
    EXPECT_FALSE(std::ifstream(replayProfile_).good()) << "a replay wrote a profile";

    // A replay of a recording ends the same way again: recording nothing is lost in the round trip.
    const GameRun shorter = RunGame("--headless --stats --frames 900 --replay " + recording);
    const GameRun direct = RunGame("--headless --match 0 --seed 7 --frames 900 --stats --input " + script +
                                     " --profile " + Temp("direct.profile"));
    EXPECT_EQ(HashOf(shorter.output), HashOf(direct.output));
}

TEST_F(ReplayCommand, BadRecordingsAreNamedAndExit2) {
    const std::string script = Temp("short.txt"), good = Temp("good.replay");
    WriteText(script, "10 move 700 400\n20 press 0\n40 release 0\n");
    ASSERT_EQ(RunGame("--headless --match 0 --seed 3 --frames 60 --input " + script + " --record " + good +
                      " --profile " + profile_)
                  .exitCode,
              0);
    const std::string text = ReadText(good);
    ASSERT_EQ(text.rfind("snake-arena-replay 1\n", 0), 0u) << text;

    auto replaced = [&text](const std::string& from, const std::string& to) {
        std::string t = text;
        const std::size_t at = t.find(from);
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    struct Case {
        const char* name;
        std::string contents;
        const char* message;
    };
    const Case cases[] = {
        {"foreign", "PK\x03\x04 zip bytes\n", "not a replay file"},
        {"empty", "", "not a replay file"},
        {"flipped", replaced("move 700 400", "move 700 401"), "checksum does not match"},
        {"cut", text.substr(0, text.size() / 2), "checksum"},
        {"no-checksum", replaced("checksum ", "chucksum "), "no checksum line"},
        {"older", "", "recorded by snake-arena 0.0.9; this is snake-arena 0.1.0"},
        {"odd-input", "", "input line 2: unknown event 'jump'"},
    };
    // Whole and sound, but made by another version of the game, whose matches play otherwise.
    Zendrik::ReplayFile older;
    older.game = "snake-arena 0.0.9";
    older.frames = {{60, 1.0f / 60, 640, 480}};
    const std::string olderText = older.Write();
    // Whole and of this version, but with an input line no script knows.
    Zendrik::ReplayFile odd = older;
    odd.game = "snake-arena 0.1.0";
    odd.input = "5 move 10 10\n7 jump 3\n";
    const std::string oddText = odd.Write();
    for (const Case& c : cases) {
        const std::string path = Temp(std::string(c.name) + ".replay");
        const std::string name = c.name;
        WriteText(path, name == "older" ? olderText : name == "odd-input" ? oddText : c.contents);
        const GameRun r = RunGame("--headless --replay " + path);
        EXPECT_EQ(r.exitCode, 2) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find("snake-arena: replay file " + path + ": "), std::string::npos) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << "\n" << r.output;
    }
    for (const char* args : {"--headless --replay /nonexistent/match.replay", "--headless --replay /tmp"}) {
        const GameRun r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("replay file /"), std::string::npos) << r.output;
    }
    // The recording brings its own settings; one given beside it is refused before anything runs.
    for (const char* extra : {"--seed 2", "--match 1", "--autopilot", "--input x"}) {
        const GameRun r = RunGame("--headless --replay " + good + " " + extra);
        EXPECT_EQ(r.exitCode, 2) << extra;
        EXPECT_NE(r.output.find("leave out"), std::string::npos) << r.output;
    }
    EXPECT_EQ(RunGame("--headless --frames 5 --record " + Temp("x.replay")).exitCode, 2);
    const GameRun windowed = RunGame("--replay " + good);
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.output.find("--replay plays headless"), std::string::npos) << windowed.output;
}

TEST_F(ReplayCommand, ARecordingWithAGamepadSaysItsReplayMayDiffer) {
    const std::string script = Temp("pad.txt");
    WriteText(script, "10 pad connect\n20 pad axis leftx 0.7\n");
    const GameRun r = RunGame("--headless --match 0 --seed 3 --frames 30 --input " + script + " --record " +
                                Temp("pad.replay") + " --profile " + profile_);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("the recording keeps no gamepad input"), std::string::npos) << r.output;
}
