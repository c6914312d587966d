// The recording's file and its input lines: what is written reads back the same, odd lines are
// named, and the input lines feed the very input the recorded frames saw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/prefs/crc32.hpp"
#include "match/replay_file.hpp"
#include "match/replay_host.hpp"
#include "match/replay_input_tape.hpp"

using Zendrik::ReplayFile;
using Zendrik::ReplayInputTape;

namespace {

// Both written into the sample and given to Read, which refuses a recording whose game line
// differs.
constexpr const char* kGame = "snake-arena 0.1.0";

// A recording with values that strain the format: the largest 64-bit seed, a negative number, and
// a long string with a line break, a hash sign and non-ASCII letters, which would break a
// line-based file if written raw.
ReplayFile Sample() {
    ReplayFile r;
    r.game = kGame;
    r.seed = 18446744073709551615ull;
    r.mode = 3;
    r.autopilot = true;
    r.profile = {{"PlayerCoins", -5}, {"PlayerName", std::string("Zoë <b>x</b>\n#1 ") + std::string(2000, 'z')}, {"Empty", std::string()}};
    r.AddFrame(1.0f / 60, 1280, 720);
    r.AddFrame(1.0f / 60, 1280, 720);
    r.AddFrame(0.0173f, 1280, 720);  // a window's frame
    r.AddFrame(0.0173f, 720, 1280);  // turned
    r.input = "2 move 640 360\n5 press 0\n";
    return r;
}

/// The text with its checksum made right again, as a file someone edited and re-signed would be.
std::string Resigned(std::string text) {
    // The text must already hold a checksum line after its first line. Searching with the leading
    // line break finds the word only at the start of a line.
    const std::size_t at = text.find("\nchecksum ");
    const std::size_t end = text.find('\n', at + 1);
    const std::string before = text.substr(0, at + 1), after = text.substr(end + 1);
    // The sum covers everything but its own line: the CRC of the part before is passed on as the
    // start value for the part after.
    const std::uint32_t sum = engine::prefs::Crc32(
        std::span(reinterpret_cast<const std::uint8_t*>(after.data()), after.size()),
        engine::prefs::Crc32(std::span(reinterpret_cast<const std::uint8_t*>(before.data()), before.size())));
    char line[32];
    std::snprintf(line, sizeof line, "checksum %08x\n", sum);
    return before + line + after;
}

// Changes the first match only. A missing one fails the test, as the case would otherwise run on
// unchanged text; the check does not stop the function, so the replacement is guarded as well.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(ReplayFileText, ReadsBackWhatItWrote) {
    const ReplayFile out = Sample();
    // Read gives either the recording or a message saying what is wrong, so the kind is checked
    // before the value is taken.
    const auto read = ReplayFile::Read(out.Write(), kGame);
    ASSERT_TRUE(std::holds_alternative<ReplayFile>(read)) << std::get<std::string>(read);
    const ReplayFile& in = std::get<ReplayFile>(read);
    EXPECT_EQ(in.seed, out.seed);
    EXPECT_EQ(in.mode, out.mode);
    EXPECT_EQ(in.autopilot, out.autopilot);
    EXPECT_EQ(in.touch, out.touch);
    // Times are written as hexadecimal floats, 1/60 as 0x1.111112p-6, so no decimal rounding comes
    // between.
    EXPECT_EQ(in.frames, out.frames) << "frame times come back to the bit";
    EXPECT_EQ(in.FrameCount(), 4);
    ASSERT_EQ(in.frames.size(), 3u) << "equal frames share one line";
    // Fatal on a mismatch, because the loop below indexes both lists.
    ASSERT_EQ(in.profile.size(), out.profile.size());
    for (std::size_t i = 0; i < in.profile.size(); ++i) {
        EXPECT_EQ(in.profile[i].key, out.profile[i].key);
        EXPECT_EQ(in.profile[i].value, out.profile[i].value) << in.profile[i].key;
    }
    EXPECT_EQ(in.input, out.input);
}

TEST(ReplayFileText, OddLinesAreNamedByWhatIsWrong) {
    // Each case spoils one place of a good file. Most are signed again, so that Read gets past the
    // checksum to the spoiled line. The last two are not: mode 2 is a valid mode, so only the
    // checksum can give that edit away, and the other spoils the checksum field itself.
    const std::string good = Sample().Write();
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {Resigned(Replace(good, "mode 3", "mode 9")), "line 4: 'mode' wants a game mode 0 to 4"},
        {Resigned(Replace(good, "seed 18446744073709551615", "seed 18446744073709551616")), "'seed' wants a whole number"},
        {Resigned(Replace(good, "autopilot 1", "autopilot yes")), "'autopilot' wants 0 or 1"},
        {Resigned(Replace(good, "frames 2 ", "frames 0 ")), "'frames' wants a count"},
        {Resigned(Replace(good, "frames 2 ", "frames 999999999999 ")), "more frames than any match could run"},
        {Resigned(Replace(good, "0x1.111112p-6", "nan")), "'frames' wants a count, a frame time"},
        {Resigned(Replace(good, "0x1.111112p-6", "-0x1p-6")), "'frames' wants a count, a frame time"},
        {Resigned(Replace(good, " 1280 720\n", " 1280 0\n")), "a screen size"},
        {Resigned(Replace(good, "profile-int ", "profile-int zz")), "'profile-int' wants a hex key"},
        {Resigned(Replace(good, "touch 0\n", "touch 0\nvolume 11\n")), "unknown entry 'volume'"},
        {Resigned(Replace(good, "game snake-arena 0.1.0", "game snake-arena 9.9")), "recorded by snake-arena 9.9; this is snake-arena 0.1.0"},
        {Resigned(Replace(good, "\ninput\n", "\n")), "does not begin with an 'input' line"},
        {Replace(good, "mode 3", "mode 2"), "checksum does not match"},
        {Replace(good, "checksum ", "checksum x"), "not 8 hex digits"},
    };
    for (const auto& c : cases) {
        const auto read = ReplayFile::Read(c.text, kGame);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.message;
        // Looks for a part of the message, so a case need not spell out the line number.
        EXPECT_NE(std::get<std::string>(read).find(c.message), std::string::npos)
            << "wanted: " << c.message << "\ngot: " << std::get<std::string>(read);
    }
}

// Captures a live input frame by frame, parses the captured lines as a script, and plays them into
// a second input that must match the first in every frame.
TEST(ReplayInputLines, FeedTheSameInputTheRecordedFramesSaw) {
    // Frame by frame what a host fed, including a click and a key tap within one frame.
    using engine::KeyCode;
    // The events that reach the input within one frame, in order.
    struct Step {
        std::vector<std::function<void(engine::InputState&)>> events;
    };
    const std::vector<Step> steps = {
        {{[](auto& s) { s.OnPointerMove({10.25f, 20.5f}); }}},
        {{[](auto& s) { s.OnPointerButton(0, true); }, [](auto& s) { s.OnKey(KeyCode::Space, true); }}},
        {{}},
        {{[](auto& s) { s.OnPointerButton(0, false); }, [](auto& s) { s.OnPointerButton(0, true); }}},  // release, press again
        {{[](auto& s) { s.OnPointerButton(0, false); }, [](auto& s) { s.OnKey(KeyCode::Space, false); }}},
        {{[](auto& s) { s.OnPointerButton(1, true); }, [](auto& s) { s.OnPointerButton(1, false); }}},  // a click in one frame
        {{[](auto& s) { s.OnKey(KeyCode::Alpha3, true); }, [](auto& s) { s.OnKey(KeyCode::Alpha3, false); }}},
        {{[](auto& s) { s.ReleaseAll(); }}},
    };
    engine::InputState live;
    ReplayInputTape tape;
    std::vector<engine::InputState> seen;
    for (const Step& step : steps) {
        for (const auto& e : step.events) e(live);
        // Capture and the copy come before EndFrame, which closes the frame: presses and releases
        // belong to a single frame and would be missed afterwards.
        tape.Capture(live);
        seen.push_back(live);
        live.EndFrame();
    }
    engine::ScriptedInput script;
    // Parse returns an error or nothing, so nothing means that each captured line was understood.
    ASSERT_EQ(script.Parse(tape.lines()), std::nullopt) << tape.lines();
    engine::InputState played;
    for (std::size_t f = 0; f < seen.size(); ++f) {
        // Script frames count from 1 and the list from 0, so seen[0] is compared with frame 1.
        script.Apply(static_cast<std::int64_t>(f) + 1, played);
        SCOPED_TRACE("frame " + std::to_string(f + 1) + "\n" + tape.lines());
        const engine::PointerState &a = played.pointer(), &b = seen[f].pointer();
        EXPECT_EQ(a.position, b.position);
        for (int i = 0; i < 3; ++i) {
            // Held alone is not enough: after a click within one frame the button is up just as
            // before, and only pressed and released show that it happened.
            EXPECT_EQ(a.held[i], b.held[i]) << "button " << i;
            EXPECT_EQ(a.pressed[i], b.pressed[i]) << "button " << i;
            EXPECT_EQ(a.released[i], b.released[i]) << "button " << i;
        }
        for (KeyCode k : {KeyCode::Space, KeyCode::Alpha3}) {
            EXPECT_EQ(played.Key(k), seen[f].Key(k));
            EXPECT_EQ(played.KeyDown(k), seen[f].KeyDown(k));
            EXPECT_EQ(played.KeyUp(k), seen[f].KeyUp(k));
        }
        // Closes the frame as the live side did, so that its presses do not leak into the next
        // comparison.
        played.EndFrame();
    }
}

TEST(ReplayHostFrames, RunEachFrameWithItsRecordedTimeAndScreen) {
    ReplayFile r = Sample();  // 1/60 twice, then 0.0173 s on a landscape and on a portrait screen
    engine::Runtime runtime;
    engine::HostConfig config;
    Zendrik::ReplayHost host(r);
    ASSERT_EQ(host.Run(runtime, config), 0);
    EXPECT_EQ(runtime.time().frameCount, 4);
    // Built from the same float values the frames hold, then summed as doubles: about 0.068 s in
    // all. Writing 1.0 / 60 here would miss the float's rounding.
    EXPECT_DOUBLE_EQ(runtime.time().unscaledTime, 2.0 * (1.0f / 60) + 2.0 * 0.0173f);
    // The size of the last frame, the turned one, is what stays set.
    EXPECT_EQ(engine::Screen::width(), 720);
    EXPECT_EQ(engine::Screen::height(), 1280);

    // A second runtime, so its frame count starts from zero.
    engine::Runtime shorter;
    config.maxFrames = 3;
    Zendrik::ReplayHost(r).Run(shorter, config);
    EXPECT_EQ(shorter.time().frameCount, 3) << "--frames may stop a replay early";
    // The screen size is shared by the whole program, so it is put back to landscape for whatever
    // test runs next.
    engine::Screen::SetSize(1280, 720);
}
