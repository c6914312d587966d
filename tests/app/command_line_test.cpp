/*
 * Launches the game through RunGame with different command lines and judges each run by its exit
 * code and captured text. Refused arguments must end in 2, a log that fails during writing in 1,
 * and good runs in 0. Runs that need a profile name one through TempProfile, and the start-up test
 * also reads its profile back with a second process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.hpp"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;

std::string TempProfile(const char* name) { return testing_support::TempPath("cli", std::string(name) + ".profile"); }

}  // namespace

TEST(CommandLine, BadArgumentsPrintOneLineAndTheUsageAndExit2) {
    const char* cases[] = {"--bogus", "--frames", "--frames -3", "--frames ten", "--match 5", "--seed x", "--match",
                           "--headless --input /nonexistent/moves.txt", "--headless --log /nonexistent/dir/log.txt",
                           "--scene Init", "--scene", "--window 720", "--window 0x100", "--window 720x1280x3",
                           "--headless --profile ''"};
    for (const char* args : cases) {
        GameRun r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        // Searching backwards from position 0 can match only at the very start, so nothing may be
        // printed ahead of the message.
        EXPECT_EQ(r.output.rfind("snake-arena: ", 0), 0u) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("usage: snake-arena"), std::string::npos) << args;
    }
}

TEST(CommandLine, HeadlessRunWithStatsEndsWithTheStatLinesAndAStableHash) {
    const std::string args = "--headless --frames 120 --seed 5 --stats --profile " + TempProfile("stats");
    GameRun a = RunGame(args);
    ASSERT_EQ(a.exitCode, 0) << a.output;
    // The colon and space matter: "sim-ms-p99: " cannot be satisfied by the "sim-ms-p99.9: " line.
    for (const char* key : {"frames: 120", "sim-ms-mean: ", "sim-ms-p50: ", "sim-ms-p99: ", "sim-ms-p99.9: ", "sim-ms-max: ",
                            "live-snakes: ", "trigger-volumes: ", "draw-calls-per-frame: ", "state-hash: ", "scene: Menu"})
        EXPECT_NE(a.output.find(key), std::string::npos) << key << "\n" << a.output;
    // Names the same profile again, so the hash must hold whatever the first run left there.
    GameRun b = RunGame(args);
    // Keeps everything from the hash to the end of the output, so timings, which vary between
    // runs, must be printed before it.
    auto hash = [](const std::string& out) { return out.substr(out.find("state-hash: ")); };
    EXPECT_EQ(hash(a.output), hash(b.output));
}

TEST(CommandLine, ALogThatCannotBeWrittenSaysSoAndFailsTheRun) {
    // /dev/full opens normally but fails each write with "no space left", unlike the missing
    // folder above, which is refused with 2.
    GameRun r = RunGame("--headless --frames 3 --log /dev/full --profile " + TempProfile("fulllog"));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("snake-arena: cannot write the log file /dev/full"), std::string::npos) << r.output;
}

// A run goes through the start-up scene (the gift) and on to the scene it asked for.
TEST(CommandLine, StartUpLeadsToTheMenuTheMatchOrTheAskedScene) {
    struct Case { const char* args; const char* scene; };
    const Case cases[] = {{"", "scene: Menu"}, {"--match 2", "scene: Game"}, {"--scene Skins", "scene: Skins"},
                          {"--scene BoosterShop", "scene: BoosterShop"}};
    for (const Case& c : cases) {
        const std::string profile = TempProfile("startup");
        // All cases share this path; without the removal, a later one could pass on the gift an
        // earlier one saved.
        std::remove(profile.c_str());
        GameRun r = RunGame(std::string("--headless --frames 5 --stats ") + c.args + " --profile " + profile);
        ASSERT_EQ(r.exitCode, 0) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.scene), std::string::npos) << c.args << "\n" << r.output;
        GameRun printed = RunGame("--print-profile --profile " + profile);
        EXPECT_NE(printed.output.find("ReceivedFreeBoosters=1"), std::string::npos) << c.args << "\n" << printed.output;
        EXPECT_NE(printed.output.find("AvailableBoosterByID3=3"), std::string::npos) << c.args;
    }
}
