#pragma once
// The command line: what tests, tools and players pass to the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<std::int64_t> frames;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> profilePath;
    std::optional<int> matchMode;
    std::optional<std::string> scene;  // start-up, then this scene instead of the menu
    std::optional<int> windowWidth, windowHeight;
    bool autopilot = false;
    bool dev = false;
    bool touch = false;
    std::optional<std::string> inputFile;
    std::optional<std::string> screenshotPath;
    bool printProfile = false;
    bool stats = false;
    std::optional<std::string> logPath;
    std::optional<std::string> reportPath;  // the match report (CSV) written when the run ends
    std::optional<std::string> recordPath;  // the run's recording, written when it ends
    std::optional<std::string> replayPath;  // a recording to play instead of the player's input
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace app
