// The font atlas and text layout: every glyph packed, widths that add up, markup that changes
// colour but not width, wrapping and alignment, and no font at all.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/render/fonts.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/render/text_layout_cache.hpp"
#include "engine/render/texture_atlas.hpp"
#include "engine/ui/rich_text.hpp"

using namespace engine;

namespace {

// Base of the tests that need real glyphs: SetUp skips them where no font is found. The decoding
// and missing-font tests use plain TEST instead, so they run on a machine without fonts too.
class Text : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Fonts::Instance().Available())
            GTEST_SKIP() << "no fonts in " << Fonts::Directory() << " (install fonts-dejavu-core or set SA_FONT_DIR)";
    }
    static std::vector<TextRun> Plain(const std::string& s, bool bold = false) {
        return {TextRun{s, Color::White(), bold}};
    }
    // With maxWidth left at 0 lines break only at newlines; a positive value wraps at spaces.
    static TextLayout Layout(const std::vector<TextRun>& runs, float size, float maxWidth = 0) {
        TextLayoutOptions o;
        o.fontSize = size;
        o.maxWidth = maxWidth;
        return LayoutText(runs, o, Fonts::Instance());
    }
};

}  // namespace

TEST_F(Text, EveryGlyphOfTheSetIsPackedWithoutOverlapOnOnePage) {
    TextureAtlas atlas;
    GlyphAtlas glyphs;
    ASSERT_TRUE(glyphs.Build(Fonts::Instance(), atlas));
    EXPECT_EQ(atlas.pages().size(), 1u) << "the whole font fits one page next to the sprites";
    std::vector<PackedRect> rects;
    for (bool bold : {false, true})
        for (int raster = 0; raster < GlyphAtlas::kRasterCount; ++raster)
            for (char32_t cp : {U'A', U'g', U'é', U'Ł', U'ž', U'ß', U'€'}) {
                const GlyphAtlas::Glyph* g = glyphs.Find(bold, raster, cp);
                ASSERT_NE(g, nullptr) << static_cast<unsigned>(cp);
                ASSERT_TRUE(g->region.valid());
                // A loose sanity range of a quarter to one and a quarter of the raster size: at a
                // size of 40, a height from 10 to 50 passes.
                EXPECT_NEAR(static_cast<float>(g->height), GlyphAtlas::kRasterSizes[raster] * 0.75f,
                            GlyphAtlas::kRasterSizes[raster] * 0.5f);
                rects.push_back(g->region.pixels);
            }
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const PackedRect &a = rects[i], &b = rects[j];
            // Two rectangles overlap only if their ranges cross on both axes. The strict
            // comparisons let neighbours touch: one ending at x = 10 and one starting at 10 do not
            // overlap.
            EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height);
        }
    // A glyph's pixels are on the page: 'A' has covered texels.
    const GlyphAtlas::Glyph* a = glyphs.Find(false, 1, U'A');
    // Byte 3 of a pixel is its alpha, so this counts the texels that are more than half covered.
    // It catches a glyph that was given a region but never copied to the page.
    int covered = 0;
    for (int y = 0; y < a->region.pixels.height; ++y)
        for (int x = 0; x < a->region.pixels.width; ++x)
            covered += atlas.pages()[0].pixels.Pixel(a->region.pixels.x + x, a->region.pixels.y + y)[3] > 128;
    EXPECT_GT(covered, 20);
    // Blank glyphs take no space; unknown code points fall back to the replacement mark.
    EXPECT_FALSE(glyphs.Find(false, 0, U' ')->region.valid());
    // The pointers are compared, so both lookups must give the very same entry and not merely one
    // that looks alike.
    EXPECT_EQ(glyphs.Find(false, 0, U'\U0001F600'), glyphs.Find(false, 0, U'\uFFFD'));
}

TEST_F(Text, WidthsAddUpAndScaleWithTheSize) {
    const float a = MeasureTextWidth("Hydra", 36);
    const float b = MeasureTextWidth("Kraken", 36);
    const float ab = MeasureTextWidth("Hydra Kraken", 36);
    const float space = Layout(Plain(" "), 36).glyphs[0].advance;
    EXPECT_GT(a, 36);
    EXPECT_NEAR(ab, a + space + b, 2.0f) << "only kerning may differ";
    // So tight a tolerance leaves no room for advances rounded to whole units, which would make
    // the two sizes drift apart.
    EXPECT_NEAR(MeasureTextWidth("Hydra", 72), 2 * a, 0.01f);
    EXPECT_GT(MeasureTextWidth("Hydra", 36, true), a) << "bold letters are wider";
    EXPECT_EQ(MeasureTextWidth("", 36), 0);
    EXPECT_GT(MeasureTextWidth("Łukasz Żółć", 36), MeasureTextWidth("Lukasz", 36)) << "typed names keep their letters";
}

TEST_F(Text, MarkupChangesColoursButNotWidths) {
    const Color base = Color::White();
    const auto rich = ui::ParseRichText("<color=#FFD700>Gold</color> x3", base);
    EXPECT_NEAR(MeasureTextWidth(rich, 30), MeasureTextWidth("Gold x3", 30), 0.01f);
    const TextLayout l = Layout(rich, 30);
    // The tags leave no glyphs, but the space does: "Gold x3" gives seven, with G at index 0, the
    // space at 4 and x at 5. The x follows the closing tag and so is back in the base colour.
    ASSERT_EQ(l.glyphs.size(), 7u);
    EXPECT_EQ(l.glyphs[0].color, Color::FromRgba8(255, 215, 0));
    EXPECT_EQ(l.glyphs[5].color, base);
    // A bold run is measured with the bold font.
    const auto bold = ui::ParseRichText("Gold x<b>3</b>", base);
    EXPECT_GT(MeasureTextWidth(bold, 30), MeasureTextWidth("Gold x3", 30));
    EXPECT_TRUE(Layout(bold, 30).glyphs.back().bold);
}

TEST_F(Text, WrapsAtSpacesWithinTheWidthAndOverflowsOnlyForOneLongWord) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    // The extra unit absorbs rounding so that these three words fit, yet it is far too little to
    // let "fox" onto the first line.
    const float width = MeasureTextWidth("the quick brown", 24) + 1;
    const TextLayout l = Layout(Plain(text), 24, width);
    ASSERT_GE(l.lineWidths.size(), 3u);
    for (float w : l.lineWidths) EXPECT_LE(w, width);
    // The space at which the line breaks does not count towards its width.
    EXPECT_NEAR(l.lineWidths[0], MeasureTextWidth("the quick brown", 24), 0.01f);
    // Every glyph of a line starts at or after the line's start, and lines are in order.
    for (const PlacedGlyph& g : l.glyphs) EXPECT_GE(g.pen.x, -0.01f);

    // A word with no space to break at stays whole on its line and runs past the limit of 30.
    const TextLayout word = Layout(Plain("Leviathan_the_Great"), 24, 30);
    EXPECT_EQ(word.lineWidths.size(), 1u);
    EXPECT_GT(word.Width(), 30);
    // The closing newline opens a third, empty line.
    EXPECT_EQ(Layout(Plain("one\ntwo\n"), 24).lineWidths.size(), 3u);
}

// A label kept to one line: a text a little too wide shrinks, a name of 10,000 letters is cut
// with an ellipsis inside the box, and text literal to the player keeps its brackets.
TEST_F(Text, OneLineLabelsShrinkThenEndInAnEllipsis) {
    TextLayoutCache cache;
    const float box = MeasureTextWidth("Falcon", 40);
    // The box fits "Falcon" at 40, so "Falcons" is one letter too wide. Were all letters equally
    // wide, 40 × 6/7, about 34, would do; that is above the minimum of 30, so the text shrinks and
    // needs no ellipsis.
    TextLayoutKey key{"Falcons", Color::White(), false, false, 40, box, true, 30};
    const TextLayout& shrunk = cache.Get(&key, key);
    EXPECT_LE(shrunk.Width(), box + 0.01f);
    EXPECT_LT(shrunk.fontSize, 40);
    EXPECT_GE(shrunk.fontSize, 30);
    EXPECT_NE(shrunk.glyphs.back().codepoint, U'\u2026');

    // Even at the minimum size of 30 this cannot fit into 300, so the text has to be cut as well.
    // The ellipsis counts towards the width: the loop below checks the right edge of every glyph,
    // the last one included.
    TextLayoutKey huge{std::string(10000, 'W') + " <b>x</b>", Color::White(), false, false, 40, 300, true, 30};
    const TextLayout& cut = cache.Get(&huge, huge);
    EXPECT_LE(cut.Width(), 300.01f);
    EXPECT_EQ(cut.lineWidths.size(), 1u);
    ASSERT_FALSE(cut.glyphs.empty());
    EXPECT_EQ(cut.glyphs.back().codepoint, U'\u2026');
    for (const PlacedGlyph& g : cut.glyphs) EXPECT_LE(g.pen.x + g.advance, 300.01f);

    TextLayoutKey fits{"Ana", Color::White(), false, false, 40, 300, true, 30};
    EXPECT_EQ(cache.Get(&fits, fits).fontSize, 40);

    // Any label, wrapping or not, lays out a bounded number of letters, cut between letters.
    std::string flood;
    while (flood.size() < 100000) flood += "é ";
    // "é " takes three bytes, so the loop stops at 100,002. A cut made at a plain byte count could
    // split an é, and the half left over would decode to the replacement mark that the last loop
    // looks for.
    TextLayoutKey wrapped{flood, Color::White(), false, false, 20, 400};
    const TextLayout& bounded = cache.Get(&wrapped, wrapped);
    // The limit is in bytes, but it bounds the glyphs too, since no letter takes less than one
    // byte.
    EXPECT_LE(bounded.glyphs.size(), TextLayoutCache::kMaxLaidOutBytes);
    EXPECT_GT(bounded.glyphs.size(), 1000u);
    for (const PlacedGlyph& g : bounded.glyphs) EXPECT_NE(g.codepoint, U'\uFFFD');
}

TEST_F(Text, LinesAlignInsideTheirBox) {
    const TextLayout l = Layout(Plain("Wide line here\nab"), 20);
    const Vec2 min{0, 0}, max{300, 100};
    EXPECT_NEAR(l.LineOrigin(1, min, max, HorizontalAlign::Left, VerticalAlign::Upper).x, 0, 1e-4f);
    EXPECT_NEAR(l.LineOrigin(1, min, max, HorizontalAlign::Right, VerticalAlign::Upper).x + l.lineWidths[1], 300, 1e-3f);
    EXPECT_NEAR(l.LineOrigin(1, min, max, HorizontalAlign::Center, VerticalAlign::Upper).x + l.lineWidths[1] / 2, 150, 1e-3f);
    // Upper: the first line's top touches the box top; lower: the last line's bottom its floor.
    EXPECT_NEAR(l.LineOrigin(0, min, max, HorizontalAlign::Left, VerticalAlign::Upper).y + l.ascent, 100, 1e-3f);
    // y grows upwards and descent is a positive distance below the baseline, so the last baseline
    // lies exactly descent above the floor.
    EXPECT_NEAR(l.LineOrigin(1, min, max, HorizontalAlign::Left, VerticalAlign::Lower).y - l.descent, 0, 1e-3f);
    const float mid0 = l.LineOrigin(0, min, max, HorizontalAlign::Left, VerticalAlign::Middle).y;
    // The block must reach as far above the middle as below it. With ascent 15, descent 5 and line
    // height 20, the first baseline is at 55: its top is at 70, and the second line's bottom at 55
    // - 20 - 5 = 30, both 20 away from 50.
    EXPECT_NEAR(mid0 + l.ascent - 50, 50 - (mid0 - l.lineHeight - l.descent), 1e-3f) << "centred block";
}

TEST(TextDecoding, MalformedBytesBecomeReplacementMarks) {
    const std::vector<char32_t> cps = DecodeUtf8("a\xC3\xA9\xFF\xE2\x82\xAC\xC0\xAF\xED\xA0\x80z\xE2");
    // Each bad byte gives one mark, and decoding resumes at the next byte. FF gives one; C0 AF, an
    // overlong form, two; ED A0 80, a surrogate, three; and the E2 cut off by the end of the text
    // one.
    const std::vector<char32_t> expected = {U'a', U'é', 0xFFFD, U'€', 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, U'z', 0xFFFD};
    EXPECT_EQ(cps, expected);
}

TEST(TextWithoutFont, LogsOnceAndLaysOutNothing) {
    // The capture has to exist before the load, or the message would be missed.
    log::Capture capture;
    // A separate object, so the failed load cannot disturb the shared fonts that other tests use.
    Fonts none;
    EXPECT_FALSE(none.LoadFrom("/nonexistent/fonts"));
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(none.Face(false), nullptr);
    TextLayoutOptions o;
    EXPECT_TRUE(LayoutText({TextRun{"hello", Color::White(), false}}, o, none).glyphs.empty());
    TextureAtlas atlas;
    GlyphAtlas glyphs;
    EXPECT_FALSE(glyphs.Build(none, atlas));
    // A failed build must not leave an empty page behind in the atlas.
    EXPECT_TRUE(atlas.pages().empty());
}
