/*
 * Checks that a text script is parsed into events tied to frame numbers and that Apply plays those
 * of one frame into an InputState. The caller applies a frame, reads the state, then calls
 * EndFrame, which drops the edges and keeps what is held. Parse and LoadFile hand back an error
 * text on failure, and a failed Parse leaves no events behind.
 */
#include <gtest/gtest.h>

#include "engine/input/scripted_input.hpp"

using namespace engine;

TEST(ScriptedInput, EventsReachTheStateOnTheirFrameOnly) {
    ScriptedInput script;
    // Lines starting with # are skipped, and text takes the rest of its line as written, spaces
    // and non-ASCII characters included.
    ASSERT_FALSE(script.Parse("# a comment\n2 move 100 50\n2 press 0\n3 key_down space\n5 release 0\n5 text héllo <b>\n"));
    InputState s;
    script.Apply(1, s);
    EXPECT_FALSE(s.pointer().held[0]);
    script.Apply(2, s);
    EXPECT_TRUE(s.pointer().pressed[0]);
    EXPECT_EQ(s.pointer().position, (Vec2{100, 50}));
    s.EndFrame();
    script.Apply(3, s);
    EXPECT_TRUE(s.KeyDown(KeyCode::Space));
    EXPECT_TRUE(s.pointer().held[0]);
    s.EndFrame();
    // Frame 4 has no events, so going straight from 3 to 5 loses nothing.
    script.Apply(5, s);
    EXPECT_TRUE(s.pointer().released[0]);
    EXPECT_EQ(s.text(), "héllo <b>");
    EXPECT_TRUE(s.Key(KeyCode::Space)) << "held until released";
}

// The first case has a good line before the bad one: the script must still end up empty, so a line
// is not kept just because it came before the error.
TEST(ScriptedInput, ABadLineIsNamedAndNothingIsKept) {
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"1 move 1 2\nx press 0\n", "input line 2: expected a whole frame number, got 'x'"},
        {"1.5 move 1 1\n", "input line 1: expected a whole frame number, got '1.5'"},
        {"3 press 0 now\n", "input line 1: unexpected 'now' after the 'press' event"},
        {"3 move 1 2 3\n", "input line 1: unexpected '3' after the 'move' event"},
        {"0 press 0\n", "input line 1: frames count from 1"},
        {"4 jump\n", "input line 1: unknown event 'jump'"},
        {"4 press 7\n", "input line 1: bad arguments for 'press'"},
        {"4 key_down nosuchkey\n", "input line 1: bad arguments for 'key_down'"},
        {"4\n", "input line 1: missing event"},
    };
    for (const Case& c : cases) {
        ScriptedInput script;
        auto err = script.Parse(c.text);
        // Stops here if there is no error, since the next line dereferences it.
        ASSERT_TRUE(err.has_value()) << c.text;
        EXPECT_EQ(*err, c.message);
        EXPECT_TRUE(script.Empty());
    }
    ScriptedInput missing;
    EXPECT_EQ(missing.LoadFile("/nonexistent/input.txt").value_or(""), "cannot read input file /nonexistent/input.txt");
    // Devices and directories are refused before anything is read: /dev/zero would never end.
    EXPECT_EQ(missing.LoadFile("/dev/zero").value_or(""), "input file /dev/zero is not a regular file");
    EXPECT_EQ(missing.LoadFile("/").value_or(""), "input file / is not a regular file");
}

// Lines in any order play in frame order; within a frame, in the order they were written.
TEST(ScriptedInput, EventsPlayInFrameOrderWhateverTheLineOrder) {
    ScriptedInput script;
    std::string text;
    for (int frame = 3000; frame >= 1; --frame) text += std::to_string(frame) + " move " + std::to_string(frame) + " 0\n";
    // These come after the move for frame 7 in the text, and the second Parse adds one more, so
    // "abc" shows that order holds within a frame and across calls.
    text += "7 text a\n7 text b\n";
    ASSERT_FALSE(script.Parse(text));
    ASSERT_FALSE(script.Parse("7 text c\n")) << "a second script joins the first";
    InputState s;
    for (int frame = 1; frame <= 3000; ++frame) {
        script.Apply(frame, s);
        // Each move puts x at its own frame number, so an event played early or late shows at
        // once.
        ASSERT_EQ(s.pointer().position.x, static_cast<float>(frame)) << frame;
        if (frame == 7) {
            EXPECT_EQ(s.text(), "abc");
        }
        s.EndFrame();
    }
}
