/*
 * Pins down how markup is split into runs of text, colour and weight, and how TextLabel applies
 * it. A table compares ParseRichText with complete run lists, and separate tests cover fading, a
 * bold base style and the label's literal mode. PrintTo stands in the namespace of TextRun,
 * outside the unnamed one, because googletest finds it through argument-dependent lookup.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/rich_text.hpp"
#include "engine/ui/text_label.hpp"
#include "ui_fixture.hpp"

namespace engine::ui {
// Readable failures: each run as "text"(r,g,b,a)[b].
inline void PrintTo(const TextRun& r, std::ostream* os) {
    *os << '"' << r.text << "\"(" << r.color.r << ',' << r.color.g << ',' << r.color.b << ',' << r.color.a << ')'
        << (r.bold ? "[b]" : "");
}
}  // namespace engine::ui

using namespace engine;
using namespace engine::ui;

namespace {

const Color kBase = Color::White();
const Color kRed = Color::FromRgba8(255, 0, 0);
const Color kBlue = Color::FromRgba8(0, 0, 255);
// The same three bytes as #FFD700 in the HexColour case, so parsed and built colours can be
// compared directly.
const Color kGold = Color::FromRgba8(0xFF, 0xD7, 0x00);

struct ParseCase {
    const char* label;
    const char* markup;
    // In reading order, with neighbours of equal style joined into one run; an empty list means
    // the markup leaves no text.
    std::vector<TextRun> runs;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, ProducesTheStyledRuns) {
    EXPECT_EQ(ParseRichText(GetParam().markup, kBase), GetParam().runs) << GetParam().markup;
}

// Colours nest like a stack: in a, b, c, d the text goes red, blue, red again, then base. A tag
// that cannot be read stays in the text, and so does its closing tag, which then has nothing to
// close: #12345 has five digits, neither six nor eight. In "a<<b>c" the first bracket is text and
// the second opens the tag.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParse,
    ::testing::Values(
        ParseCase{"Plain", "Score 12", {{"Score 12", kBase, false}}},
        ParseCase{"HexColour", "<color=#FFD700>Gold</color> x3", {{"Gold", kGold, false}, {" x3", kBase, false}}},
        ParseCase{"HexWithAlpha", "<color=#ff000080>dim",
                  {{"dim", Color::FromRgba8(255, 0, 0, 0x80), false}}},
        ParseCase{"NamedAnyCase", "<COLOR=Red>hot</color>", {{"hot", kRed, false}}},
        ParseCase{"QuotedName", "<color=\"blue\">sea</color>", {{"sea", kBlue, false}}},
        ParseCase{"NestedColoursRestoreOuter", "<color=red>a<color=blue>b</color>c</color>d",
                  {{"a", kRed, false}, {"b", kBlue, false}, {"c", kRed, false}, {"d", kBase, false}}},
        ParseCase{"BoldInsideColour", "<color=red>x<b>y</b></color>", {{"x", kRed, false}, {"y", kRed, true}}},
        ParseCase{"UnclosedTagsRunToTheEnd", "<b>big <color=red>end",
                  {{"big ", kBase, true}, {"end", kRed, true}}},
        ParseCase{"StrayClosingTagsAreText", "</b>a</color>", {{"</b>a</color>", kBase, false}}},
        ParseCase{"UnknownTagsAreText", "<i>tilt</i> <size=9>", {{"<i>tilt</i> <size=9>", kBase, false}}},
        ParseCase{"UnreadableColourIsText", "<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase, false}}},
        ParseCase{"UnknownColourNameIsText", "<color=teal>x", {{"<color=teal>x", kBase, false}}},
        ParseCase{"LoneAngleBrackets", "1 < 2 > 0", {{"1 < 2 > 0", kBase, false}}},
        ParseCase{"TagRightAfterAStrayBracket", "a<<b>c", {{"a<", kBase, false}, {"c", kBase, true}}},
        ParseCase{"UnterminatedTag", "go <color=red", {{"go <color=red", kBase, false}}},
        ParseCase{"EmptyTagsLeaveNoRuns", "<b></b><color=red></color>", {}}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(RichText, TagColoursKeepTheLabelsFade) {
    const auto runs = ParseRichText("a<color=#FF000080>b", kBase.WithAlpha(0.5f));
    // Stops the test here on a wrong count, since the next lines index both runs.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
    // The tag's alpha is multiplied by the base's, not put in its place: 0x80 is 128, so 128/255 ×
    // 0.5 gives about 0.25.
    EXPECT_FLOAT_EQ(runs[1].color.a, (128.0f / 255.0f) * 0.5f);
}

TEST(RichText, BaseBoldStaysOnAfterABoldTagCloses) {
    // Closing the tag returns to the base style, which is bold here, so both letters have one
    // style and merge into "ab".
    EXPECT_EQ(ParseRichText("<b>a</b>b", kBase, true), (std::vector<TextRun>{{"ab", kBase, true}}));
}

class TextLabelRuns : public ui_testing::UiFixture {};

TEST_F(TextLabelRuns, LiteralModeShowsMarkupAsWritten) {
    auto& label = Widget("Name", {0, 0}, {100, 40}).AddComponent<TextLabel>();
    // The trailing open tag has no text after it, so rich mode must yield one run and not an empty
    // second one.
    label.text = "<color=red>Bob</color><b>";
    label.color = kGold;
    label.richText = false;
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{{"<color=red>Bob</color><b>", kGold, false}}));
    // Runs was already called once in literal mode; the second call must follow the changed flag.
    // The tag's red then replaces the label's gold.
    label.richText = true;
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{{"Bob", kRed, false}}));
}

}  // namespace
