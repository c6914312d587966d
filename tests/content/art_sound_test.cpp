/*
 * Checks the pictures, effect clips and music the game makes in code by measuring the finished
 * pixels and samples. The art and sound fixtures each make their content once for the suite and
 * share it among tests that only read it. Small helpers turn an image or a clip into a number,
 * such as visible area, peak or mean offset, or into a verdict on its seam; the two seam checks
 * are themselves tried on input that must fail. The last tests feed short hand-made input to the
 * melody and chord parsers and the WAV writer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "content/art/booster_icons.hpp"
#include "content/art/catalogue.hpp"
#include "content/art/contact_sheet.hpp"
#include "content/art/food_skins.hpp"
#include "content/art/particles.hpp"
#include "content/art/pit_backgrounds.hpp"
#include "content/art/snake_skins.hpp"
#include "content/sound/effects.hpp"
#include "content/sound/music.hpp"
#include "content/sound/score.hpp"
#include "content/sound/wav_writer.hpp"

namespace Zendrik {
namespace {

using engine::ClipData;
using engine::Image;

// Counts the pixels whose alpha is above 8 of 255. Alpha is the fourth byte of each pixel, so the
// walk starts at index 3; a faint haze counts as empty, while a half-clear pixel counts as
// visible.
int OpaquePixels(const Image& img) {
    int n = 0;
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 8;
    return n;
}

// Mean channel difference between two pixel runs of a tile, stepping by `stride` pixels.
double RunDifference(const Image& img, int x0, int y0, int x1, int y1, int dx, int dy, int count) {
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* a = img.Pixel(x0 + dx * i, y0 + dy * i);
        const std::uint8_t* b = img.Pixel(x1 + dx * i, y1 + dy * i);
        for (int k = 0; k < 4; ++k) sum += std::abs(a[k] - b[k]);
    }
    // Averaged over all four channels, so two runs that differ by 4 in red alone score 4 / 4 = 1.
    return sum / (count * 4.0);
}

// ------------------------------------------------------------------ art

class ArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sprites_ = std::make_unique<std::vector<art::NamedImage>>(art::AllSprites()); }
    static void TearDownTestSuite() { sprites_.reset(); }
    static const art::NamedImage* Find(const std::string& name) {
        for (const auto& s : *sprites_)
            if (s.name == name) return &s;
        return nullptr;
    }
    static std::unique_ptr<std::vector<art::NamedImage>> sprites_;
};
std::unique_ptr<std::vector<art::NamedImage>> ArtTest::sprites_;

TEST_F(ArtTest, EverySpriteHasAUniqueNameAndVisiblePixels) {
    std::set<std::string> names;
    for (const auto& s : *sprites_) {
        SCOPED_TRACE(s.name);
        EXPECT_FALSE(s.name.empty());
        EXPECT_TRUE(names.insert(s.name).second) << "duplicate name";
        ASSERT_FALSE(s.image.Empty());
        EXPECT_EQ(s.image.rgba.size(), static_cast<std::size_t>(s.image.width) * s.image.height * 4);
        EXPECT_GT(OpaquePixels(s.image), s.image.width * s.image.height / 50) << "almost fully transparent";
        // The two borders together must be smaller than the shorter side: a border of 16 on a 32
        // pixel sprite fails, as nothing is left to stretch.
        EXPECT_LT(s.sliceBorder * 2, std::min(s.image.width, s.image.height)) << "9-slice border leaves no centre";
    }
}

TEST_F(ArtTest, CatalogueNamesEverySkinFoodIconPitBoosterAndBurstTexture) {
    const auto skins = art::MakeSnakeSkins();
    for (int i = 0; i < static_cast<int>(skins.size()); ++i) {
        EXPECT_NE(Find(art::SkinHeadName(i)), nullptr) << i;
        EXPECT_NE(Find(art::SkinBodyName(i)), nullptr) << i;
    }
    const auto foods = art::MakeFoodSkins();
    for (int f = 0; f < static_cast<int>(foods.size()); ++f)
        for (int i = 0; i < static_cast<int>(foods[f].icons.size()); ++i)
            EXPECT_NE(Find(art::FoodIconName(f, i)), nullptr) << f << "/" << i;
    for (int p = 0; p < static_cast<int>(art::MakePitBackgrounds().size()); ++p) EXPECT_NE(Find(art::PitName(p)), nullptr);
    for (const auto& b : art::MakeBoosterIcons()) EXPECT_NE(Find(b.name), nullptr) << b.name;
    for (const auto& t : art::MakeBurstTemplates()) EXPECT_NE(Find(t.texture), nullptr) << t.name;
    for (const char* name : {"field/border", "field/crown", "field/boost_glow", "field/magnet_circle", "ui/panel",
                             "ui/button", "ui/progress_bg", "ui/progress_fill", "ui/joystick_ring",
                             "ui/joystick_handle", "ui/sound_on", "ui/sound_off", "ui/music_on", "ui/music_off"})
        EXPECT_NE(Find(name), nullptr) << name;
}

TEST_F(ArtTest, SkinsPairAHeadWithEyesAndABodyOfTheSameSize) {
    const auto skins = art::MakeSnakeSkins();
    ASSERT_GE(skins.size(), 12u);
    for (const auto& skin : skins) {
        SCOPED_TRACE(skin.name);
        ASSERT_FALSE(skin.head.Empty());
        ASSERT_FALSE(skin.body.Empty());
        EXPECT_EQ(skin.head.width, skin.body.width);
        EXPECT_EQ(skin.head.height, skin.body.height);
        EXPECT_NE(skin.head.rgba, skin.body.rgba) << "head without eyes";
        // Eyes look toward +x: the head differs from the body mostly in its right half.
        double left = 0, right = 0;
        for (int y = 0; y < skin.head.height; ++y)
            for (int x = 0; x < skin.head.width; ++x) {
                double d = std::abs(skin.head.Pixel(x, y)[0] - skin.body.Pixel(x, y)[0]);
                (x < skin.head.width / 2 ? left : right) += d;
            }
        // Strictly more than three times, so a head whose red channel equals the body's fails too,
        // as 0 > 0 is false.
        EXPECT_GT(right, left * 3);
    }
}

TEST_F(ArtTest, FoodSkinsHaveIconsAndTints) {
    const auto foods = art::MakeFoodSkins();
    ASSERT_GE(foods.size(), 3u);
    for (const auto& food : foods) {
        SCOPED_TRACE(food.name);
        ASSERT_GE(food.icons.size(), 1u);
        ASSERT_GE(food.colors.size(), 1u);
        for (const auto& icon : food.icons) EXPECT_GT(OpaquePixels(icon), 0);
        for (const auto& c : food.colors) EXPECT_GT(c.a, 0.0f);
    }
}

// Across the wrap, neighbouring pixels may differ no more than neighbours inside the tile.
::testing::AssertionResult TilesSeamlessly(const Image& img) {
    const int w = img.width, h = img.height;
    double inside = 0, insideRows = 0;
    // The yardstick is the roughest pair of neighbouring columns, tried at every seventh column. x
    // stops before w - 1, so x + 1 is still in the tile and the wrap itself is never part of the
    // yardstick.
    for (int x = 1; x < w - 1; x += 7) inside = std::max(inside, RunDifference(img, x, 0, x + 1, 0, 0, 1, h));
    for (int y = 1; y < h - 1; y += 7) insideRows = std::max(insideRows, RunDifference(img, 0, y, 0, y + 1, 1, 0, w));
    const double columns = RunDifference(img, w - 1, 0, 0, 0, 0, 1, h);
    const double rows = RunDifference(img, 0, h - 1, 0, 0, 1, 0, w);
    // The factor leaves some slack over the sampled columns, and the added 1.0 keeps a flat tile,
    // whose inside value is 0, from failing on a tiny difference.
    if (columns > inside * 1.5 + 1.0) return ::testing::AssertionFailure() << "left/right seam " << columns;
    if (rows > insideRows * 1.5 + 1.0) return ::testing::AssertionFailure() << "top/bottom seam " << rows;
    return ::testing::AssertionSuccess();
}

TEST(TileSeamCheck, CatchesAPatternThatDoesNotWrap) {
    Image ramp(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Neighbouring columns differ by 4 in red, a mean of 1, so the limit is 1 * 1.5 + 1 =
            // 2.5. The wrap goes from 63 * 4 = 252 back to 0, a mean of 63, and is caught.
            ramp.Pixel(x, y)[0] = static_cast<std::uint8_t>(x * 4);
            ramp.Pixel(x, y)[3] = 255;
        }
    EXPECT_FALSE(TilesSeamlessly(ramp));
}

TEST_F(ArtTest, PitBackgroundsTileSeamlesslyAndStayDark) {
    const auto pits = art::MakePitBackgrounds();
    ASSERT_GE(pits.size(), 3u);
    for (const auto& pit : pits) {
        SCOPED_TRACE(pit.name);
        const Image& img = pit.image;
        ASSERT_EQ(img.width, art::kPitTileSize);
        ASSERT_EQ(img.height, art::kPitTileSize);
        EXPECT_TRUE(TilesSeamlessly(img));
        // The weights add up to 1, so the mean lies in 0 to 255 and, once divided by 255, in 0 to
        // 1. The limit of 0.2 is a mean of 51.
        double luminance = 0;
        for (std::size_t i = 0; i < img.rgba.size(); i += 4)
            luminance += 0.3 * img.rgba[i] + 0.59 * img.rgba[i + 1] + 0.11 * img.rgba[i + 2];
        EXPECT_LT(luminance / (img.width * img.height) / 255.0, 0.2) << "too bright for pellets to stand out";
        EXPECT_EQ(OpaquePixels(img), img.width * img.height) << "the field must be opaque";
    }
}

TEST(BurstTemplates, EightUsableTemplatesById) {
    const auto bursts = art::MakeBurstTemplates();
    ASSERT_EQ(bursts.size(), static_cast<std::size_t>(art::kBurstTemplateCount));
    for (const auto& b : bursts) {
        SCOPED_TRACE(b.name);
        EXPECT_GT(b.count, 0);
        EXPECT_GT(b.lifetime, 0.0f);
        EXPECT_GE(b.speedMin, 0.0f);
        EXPECT_GE(b.speedMax, b.speedMin);
        // Either end may be zero, for a burst that grows from nothing or shrinks to nothing, but
        // not both.
        EXPECT_GT(std::max(b.sizeStart, b.sizeEnd), 0.0f);
        EXPECT_GT(b.spread, 0.0f);
        EXPECT_LE(b.spread, 360.0f);
        EXPECT_GT(b.colorStart.a, 0.0f) << "invisible from the start";
    }
}

TEST(BoosterIcons, OnePerBoosterId) {
    const auto icons = art::MakeBoosterIcons();
    ASSERT_EQ(icons.size(), static_cast<std::size_t>(art::kBoosterCount));
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // rfind from position 0 can only match at the start, which makes this a prefix test. The
        // underscore after the id keeps id 1 from matching a name that starts with booster/10.
        EXPECT_EQ(icons[i].name.rfind("booster/" + std::to_string(i) + "_", 0), 0u) << icons[i].name;
        EXPECT_GT(OpaquePixels(icons[i].image), icons[i].image.width * icons[i].image.height / 10);
    }
}

TEST(ArtDeterminism, SameBytesEveryTime) {
    // Painted twice in one process, so state carried over from the first pass, such as a shared
    // random stream, would show as different bytes.
    const auto a = art::AllSprites();
    const auto b = art::AllSprites();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].image.rgba, b[i].image.rgba) << a[i].name;
    }
}

TEST(ContactSheet, WritesWhenAsked) {
    const char* path = std::getenv("SA_CONTACT_SHEET");
    if (path == nullptr || *path == '\0') GTEST_SKIP() << "set SA_CONTACT_SHEET=/path/sheet.png to write the art overview";
    std::string error;
    EXPECT_TRUE(art::WriteContactSheet(path, &error)) << error;
}

// ------------------------------------------------------------------ sound

int Peak(const ClipData& c) {
    int p = 0;
    for (std::int16_t s : c.samples) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

// Signed, as a fraction of full scale: 0.002 is about 65 steps of 32767. The clip needs at least
// one sample, as the sum is divided by their count.
double MeanOffset(const ClipData& c) {
    double sum = 0;
    for (std::int16_t s : c.samples) sum += s;
    return sum / static_cast<double>(c.samples.size()) / 32767.0;
}

// A loop is seamless when stepping from the last sample to the first is an ordinary step:
// no bigger than the clip's typical steps, and without a kink in the slope.
::testing::AssertionResult LoopsSeamlessly(const ClipData& c) {
    const auto& s = c.samples;
    const std::size_t n = s.size();
    // The checks below read s[1] and s[n - 2] and divide by n - 2, so very short clips are turned
    // away first.
    if (n < 4) return ::testing::AssertionFailure() << c.name << ": too short to loop";
    // step is the mean size of a move from one sample to the next; bend is the mean second
    // difference, which is 0 on a straight line and large at a corner.
    double step = 0, bend = 0;
    for (std::size_t i = 2; i < n; ++i) {
        step += std::abs(s[i] - s[i - 1]);
        bend += std::abs(s[i] - 2 * s[i - 1] + s[i - 2]);
    }
    step /= static_cast<double>(n - 2);
    bend /= static_cast<double>(n - 2);
    // The limits follow the clip itself, so a loud, fast wave may move more at the seam than a
    // slow one. The added 8 gives near-silent clips, whose means are close to 0, a little room.
    if (std::abs(s[0] - s[n - 1]) > 4 * step + 8) return ::testing::AssertionFailure() << c.name << ": jump at the loop point";
    // Two bends reach over the seam, one centred on the last sample and one on the first; both
    // must be ordinary.
    if (std::abs(s[0] - 2 * s[n - 1] + s[n - 2]) > 4 * bend + 8 || std::abs(s[1] - 2 * s[0] + s[n - 1]) > 4 * bend + 8)
        return ::testing::AssertionFailure() << c.name << ": kink at the loop point";
    return ::testing::AssertionSuccess();
}

TEST(LoopSeamCheck, CatchesATruncatedCycle) {
    ClipData tone;
    // The phase ends a quarter turn past a whole cycle, so the last sample is about 18970 and the
    // first is 0. The mean step is about 4080, which puts the limit near 16340, and the jump is
    // over it.
    for (int i = 0; i < 1000; ++i) tone.samples.push_back(static_cast<std::int16_t>(20000 * std::sin(i * 0.0314159 * 10.25)));
    EXPECT_FALSE(LoopsSeamlessly(tone)) << "10.25 cycles cannot loop";
    tone.samples.clear();
    // Here 1000 samples hold 10 whole cycles. Going from the last sample, about -1256, to 0 is
    // well inside four times the mean step of about 800.
    for (int i = 0; i < 1000; ++i) tone.samples.push_back(static_cast<std::int16_t>(20000 * std::sin(i * 0.0062831853 * 10)));
    EXPECT_TRUE(LoopsSeamlessly(tone));
}

class SoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        effects_ = std::make_unique<std::vector<ClipData>>(sound::MakeEffectClips());
        menu_ = std::make_unique<ClipData>(sound::MakeMenuMusic());
        match_ = std::make_unique<ClipData>(sound::MakeMatchMusic());
    }
    static void TearDownTestSuite() {
        effects_.reset();
        menu_.reset();
        match_.reset();
    }
    static std::unique_ptr<std::vector<ClipData>> effects_;
    static std::unique_ptr<ClipData> menu_;
    static std::unique_ptr<ClipData> match_;
};
std::unique_ptr<std::vector<ClipData>> SoundTest::effects_;
std::unique_ptr<ClipData> SoundTest::menu_;
std::unique_ptr<ClipData> SoundTest::match_;

TEST_F(SoundTest, SeventeenAudibleEffectsWithHeadroom) {
    ASSERT_EQ(effects_->size(), static_cast<std::size_t>(sound::kEffectCount));
    for (const ClipData& c : *effects_) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.Empty());
        EXPECT_EQ(c.channels, 1);
        EXPECT_GT(c.Seconds(), 0.02);
        EXPECT_LT(c.Seconds(), 2.5);
        EXPECT_GT(Peak(c), 32767 / 10) << "silent";
        EXPECT_LT(Peak(c), 32767 * 95 / 100) << "no headroom";
        EXPECT_LT(std::fabs(MeanOffset(c)), 0.002) << "DC offset";
    }
}

TEST_F(SoundTest, FrequentAndUnusedEffectsStayQuiet) {
    const auto& fx = *effects_;
    const int fanfare = Peak(fx[16]);
    for (int id : {0, 5, 6, 9, 14}) EXPECT_LT(Peak(fx[static_cast<std::size_t>(id)]), fanfare / 2) << "id " << id;
    std::set<std::vector<std::int16_t>> distinct;
    for (int id : {5, 6, 9, 14}) distinct.insert(fx[static_cast<std::size_t>(id)].samples);
    EXPECT_EQ(distinct.size(), 4u) << "the spare ids should sound different";
}

TEST_F(SoundTest, OneShotsStartAndEndAtRest) {
    for (std::size_t id = 0; id < effects_->size(); ++id) {
        // The boost loop may start and end anywhere on its wave; LoopsAreSeamless judges it by its
        // seam.
        if (id == static_cast<std::size_t>(sound::kBoostLoopId)) continue;
        const ClipData& c = (*effects_)[id];
        EXPECT_LT(std::abs(c.samples.front()), 200) << c.name;
        EXPECT_LT(std::abs(c.samples.back()), 200) << c.name << " ends in a click";
    }
}

TEST_F(SoundTest, LoopsAreSeamless) {
    const ClipData& boost = (*effects_)[sound::kBoostLoopId];
    EXPECT_NEAR(boost.Seconds(), 1.0, 0.25);
    EXPECT_TRUE(LoopsSeamlessly(boost));
    EXPECT_TRUE(LoopsSeamlessly(*menu_));
    EXPECT_TRUE(LoopsSeamlessly(*match_));
}

TEST_F(SoundTest, MusicTracksAreLongCleanLoops) {
    for (const ClipData* c : {menu_.get(), match_.get()}) {
        SCOPED_TRACE(c->name);
        EXPECT_EQ(c->channels, 1);
        EXPECT_GE(c->Seconds(), 30.0);
        EXPECT_LT(Peak(*c), 32767 * 95 / 100) << "no headroom";
        EXPECT_GT(Peak(*c), 32767 / 2);
        EXPECT_LT(std::fabs(MeanOffset(*c)), 0.001) << "DC offset";
    }
    EXPECT_EQ(menu_->name, "main");
    EXPECT_EQ(match_->name, "loop");
    EXPECT_NE(menu_->samples, match_->samples);
}

TEST_F(SoundTest, SameSamplesEveryTime) {
    // Compared with the clips the suite made earlier, so a result that depends on what ran before
    // is noticed.
    const auto again = sound::MakeEffectClips();
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].samples, (*effects_)[i].samples) << again[i].name;
    EXPECT_EQ(sound::MakeMenuMusic().samples, menu_->samples);
    EXPECT_EQ(sound::MakeMatchMusic().samples, match_->samples);
}

TEST(Score, MelodyStepsFollowLengthsAndTyposBecomeRests) {
    // Starting at step 10, C4 fills 10 and 11, the rest 12 to 14, F#5 step 15, Bb3 16 to 19 and
    // the unreadable note 20 and 21, so E5 falls on 22. Rests only move the position on and give
    // no note, hence four notes.
    const auto notes = sound::ParseMelody("C4:2 r:3 F#5:1 Bb3:4 X9:2 E5", 10);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].midi, 60);
    EXPECT_EQ(notes[0].step, 10);
    EXPECT_EQ(notes[1].midi, 78);
    EXPECT_EQ(notes[1].step, 15);
    EXPECT_EQ(notes[2].midi, 58);
    EXPECT_EQ(notes[2].length, 4);
    // "X9:2" is unreadable: a two-step rest, so E5 still lands where it was written.
    EXPECT_EQ(notes[3].midi, 76);
    EXPECT_EQ(notes[3].step, 22);
    EXPECT_EQ(notes[3].length, 1) << "a missing length means one step";
}

TEST(Score, ChordSymbols) {
    // The root is the first matching note at or above the base 48, so A is 48 + 9 = 57 and Am is
    // 57, 60, 64. An unknown root, an unknown suffix or an empty symbol gives no notes at all, not
    // a bare root.
    struct Case {
        const char* symbol;
        std::vector<int> notes;
    } cases[] = {{"C", {48, 52, 55}}, {"Am", {57, 60, 64}}, {"G7", {55, 59, 62, 65}}, {"F#m", {54, 57, 61}},
                 {"Esus4", {52, 57, 59}}, {"H", {}}, {"Cdim", {}}, {"", {}}};
    for (const auto& c : cases) EXPECT_EQ(sound::ChordNotes(c.symbol, 48), c.notes) << c.symbol;
}

class WavTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's, so the two tests cannot disturb each other's
        // files when they run at the same time.
        dir_ = std::filesystem::temp_directory_path() /
               ("sa_wav_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(WavTest, WritesPcmHeaderAndSamples) {
    ClipData clip;
    clip.name = "t";
    clip.sampleRate = 22050;
    clip.samples = {0, 1000, -1000, 32767, -32767};
    const auto path = (dir_ / "t.wav").string();
    std::string error;
    ASSERT_TRUE(sound::WriteWav(clip, path, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator stop the line from being read as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44u + 10u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    // WAV numbers are little-endian; putting them together byte by byte gives the same result on a
    // host of either byte order.
    auto u32 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u32(40), 10u);
    // Samples start at byte 44, so sample 1 is at 46 and sample 4 at 52. The cast brings back the
    // sign: -32767 is stored as 32769 and would otherwise be read as that.
    EXPECT_EQ(static_cast<std::int16_t>(bytes[46] | bytes[47] << 8), 1000);
    EXPECT_EQ(static_cast<std::int16_t>(bytes[52] | bytes[53] << 8), -32767);
}

TEST_F(WavTest, RefusesMalformedClipsAndUnwritablePaths) {
    ClipData stereoOdd;
    stereoOdd.channels = 2;
    // Three samples in two channels are one and a half frames, which must be refused, not padded
    // or cut.
    stereoOdd.samples = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(sound::WriteWav(stereoOdd, (dir_ / "a.wav").string(), &error));
    EXPECT_NE(error.find("partial frame"), std::string::npos) << error;
    ClipData ok;
    ok.samples = {1};
    // The folder in this path was never created, and the writer must report that instead of making
    // it.
    EXPECT_FALSE(sound::WriteWav(ok, (dir_ / "missing" / "b.wav").string(), &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace Zendrik
