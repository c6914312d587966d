#pragma once
// A recorded match as a small text file: everything a run needs to play again exactly.
//
//   snake-arena-replay 1                     the format and its version
//   game snake-arena 0.1.0                   the game that recorded it (a replay plays only there)
//   seed 1 / mode 0 / autopilot 0 / touch 0  the run's settings
//   profile-int <hex key> <value>            the profile as the run found it, so the match
//   profile-text <hex key> <hex text>        starts from the same boosters, skin and name
//   frames <count> <seconds> <width> <height>  runs of frames with one frame time and screen size
//   checksum <8 hex digits>                  CRC-32 of every other line of the file
//   input                                    then the input, in the scripted-input format
//   1 move 640 360 ...
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Zendrik {

struct ReplayFile {
    static constexpr const char* kHeader = "snake-arena-replay 1";

    /// A stretch of frames that ran with one frame time on one screen size.
    struct FrameRun {
        std::int64_t count = 0;
        float seconds = 0;
        int width = 0, height = 0;
        bool operator==(const FrameRun&) const = default;
    };
    struct ProfileEntry {
        std::string key;
        std::variant<std::int32_t, std::string> value;
    };

    std::string game;  // the version line of the game that recorded it
    std::uint64_t seed = 0;
    int mode = 0;
    bool autopilot = false;
    bool touch = false;
    std::vector<ProfileEntry> profile;
    std::vector<FrameRun> frames;
    std::string input;  // scripted-input lines

    /// Frames in all runs together.
    std::int64_t FrameCount() const;
    /// Adds one frame, extending the last run when its time and size are the same.
    void AddFrame(float seconds, int width, int height);

    std::string Write() const;
    /// Reads `text`; a message naming what is wrong (and the line) when it is not a replay that
    /// `game` can play: the wrong header, another game version, a bad or missing line, a checksum
    /// that does not match. Input lines are checked by whoever parses `input`.
    static std::variant<ReplayFile, std::string> Read(const std::string& text, const std::string& game);
    /// Reads the regular file at `path` (at most 64 MiB); messages as Read, naming the file.
    static std::variant<ReplayFile, std::string> Load(const std::string& path, const std::string& game);
    /// Writes the file; a message on failure.
    std::optional<std::string> Save(const std::string& path) const;
};

}  // namespace Zendrik
