/*
 * Drives a text field through clicks, typed text and keys, and checks its text, caret, labels and
 * notifications. A click gives the field focus, which typing needs; Return or a press elsewhere
 * ends the edit. Text is stored as UTF-8, but the limit, the caret position and deletion count
 * whole letters, so many cases use letters of two to four bytes. The fixture records the change
 * and end-of-edit events in two lists that the tests compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/input_field.hpp"
#include "engine/ui/text_label.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class InputFieldTest : public ui_testing::UiFixture {
protected:
    InputFieldTest() {
        // The constructor body runs after the members below are initialised, so the field, its
        // object and both lists already exist here.
        field.textLabel = &rt.CreateObject("Text", fieldObject.handle()).AddComponent<TextLabel>();
        field.placeholder = &rt.CreateObject("Hint", fieldObject.handle()).AddComponent<TextLabel>();
        field.onValueChanged.Subscribe([this](const std::string& t) { changes.push_back(t); });
        field.onEndEdit.Subscribe([this](const std::string& t) { ends.push_back(t); });
    }
    // The point lies inside the field, which spans 100 to 500 across and 100 to 200 up.
    void FocusByClick() { Click({200, 150}); }

    GameObject& fieldObject = Widget("NameField", {100, 100}, {400, 100});
    InputField& field = fieldObject.AddComponent<InputField>();
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndFocusComesFromAClick) {
    Type("abc");
    EXPECT_EQ(field.text(), "");
    FocusByClick();
    EXPECT_TRUE(field.isFocused());
    EXPECT_EQ(InputField::Focused(), &field);
    Type("abc");
    EXPECT_EQ(field.text(), "abc");
    EXPECT_EQ(field.caretPosition(), 3u);
}

struct LimitCase {
    const char* label;
    int limit;
    const char* typed;
    const char* expected;
};

class InputFieldLimit : public InputFieldTest, public ::testing::WithParamInterface<LimitCase> {};

// Typing past the limit keeps the letters that fit instead of refusing the whole input.
TEST_P(InputFieldLimit, TheLimitCountsLettersNotBytes) {
    field.characterLimit = GetParam().limit;
    FocusByClick();
    Type(GetParam().typed);
    EXPECT_EQ(field.text(), GetParam().expected);
    Type("z");  // a full field takes nothing more
    EXPECT_EQ(field.text(), GetParam().expected);
}

// The two-byte case keeps 5 letters in 7 bytes and the four-byte case 2 letters in 8, so a limit
// that counted bytes would cut both too early.
INSTANTIATE_TEST_SUITE_P(
    Letters, InputFieldLimit,
    ::testing::Values(LimitCase{"Ascii", 4, "snake", "snak"},
                      LimitCase{"TwoByteLetters", 5, "h\xC3\xA9ll\xC3\xB6 w", "h\xC3\xA9ll\xC3\xB6"},
                      LimitCase{"ThreeByteLetters", 3, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E!", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
                      LimitCase{"FourByteLetters", 2, "\xF0\x9F\x90\x8D\xF0\x9F\x8D\x8E\xF0\x9F\x8F\x86",
                                "\xF0\x9F\x90\x8D\xF0\x9F\x8D\x8E"}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(InputFieldTest, BackspaceAndDeleteRemoveWholeLetters) {
    FocusByClick();
    Type("a\xC3\xB1\xF0\x9F\x90\x8D");  // a, ñ, snake emoji
    Key(KeyCode::Backspace);
    EXPECT_EQ(field.text(), "a\xC3\xB1");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field.text(), "a");

    // The literal is split because a hex escape takes in as many hex digits as follow it, and b is
    // one.
    Type("\xE2\x82\xAC" "b");  // €b
    Key(KeyCode::Home);
    Key(KeyCode::RightArrow);
    Key(KeyCode::Delete);  // the € after the caret
    EXPECT_EQ(field.text(), "ab");
    EXPECT_EQ(field.caretPosition(), 1u);
    // The caret moves from 1 to 0, so Backspace has nothing to remove.
    Key(KeyCode::LeftArrow);
    Key(KeyCode::Backspace);  // nothing before the caret
    EXPECT_EQ(field.text(), "ab");
    Key(KeyCode::End);
    Type("\xC3\xA7");
    EXPECT_EQ(field.text(), "ab\xC3\xA7");
    // The caret stands after three letters, but a, b and a two-byte letter make 4 bytes.
    EXPECT_EQ(field.caretByteOffset(), 4u);
}

TEST_F(InputFieldTest, TypingInTheMiddleInsertsAtTheCaret) {
    FocusByClick();
    Type("\xC3\xA9t\xC3\xA9");  // été
    Key(KeyCode::LeftArrow);
    Type("X");
    EXPECT_EQ(field.text(), "\xC3\xA9tX\xC3\xA9");
    // The caret went from 3 back to 2, and the inserted letter moved it on to 3 again.
    EXPECT_EQ(field.caretPosition(), 3u);
}

TEST_F(InputFieldTest, MarkupLookingTextIsKeptAndShownLiterally) {
    FocusByClick();
    const std::string typed = "<color=red>Bob</color><b>";
    Type(typed);
    EXPECT_EQ(field.text(), typed);
    Frame();
    TextLabel& shown = *field.textLabel;
    EXPECT_FALSE(shown.richText);
    // A single run holding the typed text shows that the tags were not parsed into styled pieces.
    ASSERT_EQ(shown.Runs().size(), 1u);
    EXPECT_EQ(shown.Runs()[0].text, typed);
}

TEST_F(InputFieldTest, MalformedBytesBecomeReplacementLettersAndControlsAreDropped) {
    FocusByClick();
    // The stray byte and the unfinished sequence at the end each become one replacement letter,
    // while the newline and the tab vanish.
    Type("a\xFF" "b\n\tc\xC3");
    EXPECT_EQ(field.text(), "a\xEF\xBF\xBD" "bc\xEF\xBF\xBD");
}

TEST_F(InputFieldTest, ChangesAndEndOfEditingAreReported) {
    FocusByClick();
    Type("ab");
    Key(KeyCode::Backspace);
    Key(KeyCode::LeftArrow);  // moving the caret changes nothing
    // The two letters typed together arrive as one change, not one per letter.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "a"}));
    EXPECT_TRUE(ends.empty());
    Key(KeyCode::Return);
    EXPECT_EQ(ends, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(field.isFocused());
    Type("more");
    EXPECT_EQ(field.text(), "a");

    FocusByClick();
    Press({900, 900});  // a press anywhere else also finishes editing
    // The second edit changed nothing, yet its end is still reported with the current text.
    EXPECT_EQ(ends, (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(InputField::Focused(), nullptr);
}

TEST_F(InputFieldTest, ThePlaceholderShowsOnlyWhileEmpty) {
    Frame();
    EXPECT_TRUE(field.placeholder->enabled());
    FocusByClick();
    Type("x");
    EXPECT_FALSE(field.placeholder->enabled());
    Key(KeyCode::Backspace);
    EXPECT_TRUE(field.placeholder->enabled());
}

TEST_F(InputFieldTest, SetTextIsCutToTheLimitAndNotifiesOnlyOnChange) {
    field.characterLimit = 3;
    field.SetText("\xC3\xA0\xC3\xA0\xC3\xA0\xC3\xA0");
    EXPECT_EQ(field.text(), "\xC3\xA0\xC3\xA0\xC3\xA0");
    // The same text as the one already stored after the cut, so this call adds no second
    // notification.
    field.SetText("\xC3\xA0\xC3\xA0\xC3\xA0");
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(InputFieldTest, TheCaretBlinksOnUnscaledTime) {
    rt.time().timeScale = 0;  // paused game, menu still alive
    FocusByClick();
    EXPECT_TRUE(field.CaretVisible());
    Frame(30);  // 0.5 s: past half of the 0.85 s cycle
    EXPECT_FALSE(field.CaretVisible());
    // The blink cycle starts over, so the caret shows at once instead of waiting out the hidden
    // half.
    Type("a");  // typing shows the caret again
    EXPECT_TRUE(field.CaretVisible());
}

}  // namespace
