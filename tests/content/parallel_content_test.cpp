// Start-up paints and synthesizes on several threads: the result must be the serial one, byte
// for byte, in the catalogue's order, whatever the number of workers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "content/art/booster_icons.hpp"
#include "content/art/catalogue.hpp"
#include "content/art/field_sprites.hpp"
#include "content/art/food_skins.hpp"
#include "content/art/menu_art.hpp"
#include "content/art/particles.hpp"
#include "content/art/pit_backgrounds.hpp"
#include "content/art/shop_art.hpp"
#include "content/art/snake_skins.hpp"
#include "content/art/ui_sprites.hpp"
#include "content/art/wheel_art.hpp"
#include "content/sound/effects.hpp"
#include "content/sound/music.hpp"
#include "engine/core/job_pool.hpp"

namespace Zendrik {
namespace {

// The catalogue as its sets paint it one after another, in the documented order.
std::vector<art::NamedImage> CatalogueSetBySet() {
    std::vector<art::NamedImage> out;
    const auto skins = art::MakeSnakeSkins();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        out.push_back({art::SkinHeadName(static_cast<int>(i)), skins[i].head});
        out.push_back({art::SkinBodyName(static_cast<int>(i)), skins[i].body});
    }
    const auto foods = art::MakeFoodSkins();
    for (std::size_t f = 0; f < foods.size(); ++f)
        for (std::size_t i = 0; i < foods[f].icons.size(); ++i)
            out.push_back({art::FoodIconName(static_cast<int>(f), static_cast<int>(i)), foods[f].icons[i]});
    const auto pits = art::MakePitBackgrounds();
    for (std::size_t i = 0; i < pits.size(); ++i) out.push_back({art::PitName(static_cast<int>(i)), pits[i].image});
    for (auto make : {art::MakeFieldSprites, art::MakeParticleTextures, art::MakeBoosterIcons, art::MakeUiSprites,
                      art::MakeMenuSprites, art::MakeShopSprites, art::MakeWheelSprites})
        for (art::NamedImage& s : make()) out.push_back(std::move(s));
    return out;
}

// FNV-1a over the samples' bytes: a fingerprint of a clip, to the last bit.
std::uint64_t Fingerprint(const std::vector<std::int16_t>& samples, std::uint64_t hash = 1469598103934665603ull) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples.data());
    for (std::size_t i = 0; i < samples.size() * sizeof(std::int16_t); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

class ParallelContentTest : public ::testing::Test {
protected:
    void TearDown() override { engine::SetJobWorkers(0); }
};

TEST_F(ParallelContentTest, CatalogueOnEveryWorkerCountMatchesTheSetsPaintedInOrder) {
    engine::SetJobWorkers(1);
    const std::vector<art::NamedImage> reference = CatalogueSetBySet();
    for (int workers : {1, 3, 8}) {
        SCOPED_TRACE(workers);
        engine::SetJobWorkers(workers);
        const std::vector<art::NamedImage> painted = art::AllSprites();
        ASSERT_EQ(painted.size(), reference.size());
        for (std::size_t i = 0; i < painted.size(); ++i) {
            ASSERT_EQ(painted[i].name, reference[i].name) << i;
            EXPECT_EQ(painted[i].sliceBorder, reference[i].sliceBorder) << painted[i].name;
            EXPECT_EQ(painted[i].image.width, reference[i].image.width) << painted[i].name;
            EXPECT_EQ(painted[i].image.rgba, reference[i].image.rgba) << painted[i].name;
        }
    }
}

TEST_F(ParallelContentTest, PaintingKeepsTheFoodSkinsItPaintedTheIconsFrom) {
    engine::SetJobWorkers(4);
    art::CataloguePainting painting;
    engine::JobBatch batch;
    painting.AddJobs(batch);
    batch.Run();
    const auto reference = art::MakeFoodSkins();
    ASSERT_EQ(painting.FoodSkins().size(), reference.size());
    for (std::size_t f = 0; f < reference.size(); ++f) {
        EXPECT_EQ(painting.FoodSkins()[f].icons.size(), reference[f].icons.size());
        EXPECT_EQ(painting.FoodSkins()[f].colors.size(), reference[f].colors.size());
        EXPECT_EQ(painting.FoodSkins()[f].randomizedColors, reference[f].randomizedColors);
    }
}

TEST_F(ParallelContentTest, ClipsOnSeveralWorkersMatchTheSerialOnes) {
    engine::SetJobWorkers(1);
    const std::vector<engine::ClipData> serialEffects = sound::MakeEffectClips();
    const engine::ClipData serialMenu = sound::MakeMenuMusic();
    const engine::ClipData serialMatch = sound::MakeMatchMusic();
    engine::SetJobWorkers(8);
    for (int id = 0; id < sound::kEffectCount; ++id)
        EXPECT_EQ(sound::MakeEffectClip(id).samples, serialEffects[static_cast<std::size_t>(id)].samples) << id;
    EXPECT_EQ(sound::MakeMenuMusic().samples, serialMenu.samples);
    EXPECT_EQ(sound::MakeMatchMusic().samples, serialMatch.samples);
    EXPECT_TRUE(sound::MakeEffectClip(sound::kEffectCount).Empty());
    EXPECT_TRUE(sound::MakeEffectClip(-1).Empty());
}

TEST_F(ParallelContentTest, ClipsKeepTheSamplesTheOneThreadMixHadOnEveryWorkerCount) {
    // Recorded from the mix that added every note into its bus one after another on one thread,
    // before the mixing and filtering were split into ranges. A change that means to alter the
    // music records new values; a split that moves a single bit fails here.
    for (int workers : {1, 3, 8}) {
        SCOPED_TRACE(workers);
        engine::SetJobWorkers(workers);
        EXPECT_EQ(Fingerprint(sound::MakeMenuMusic().samples), 0x312b97c0dc3ddebfull);
        EXPECT_EQ(Fingerprint(sound::MakeMatchMusic().samples), 0xb31521d4ac3d878cull);
        std::uint64_t effects = 1469598103934665603ull;
        for (const engine::ClipData& clip : sound::MakeEffectClips()) effects = Fingerprint(clip.samples, effects);
        EXPECT_EQ(effects, 0x796de3e845d21ddcull);
    }
}

}  // namespace
}  // namespace Zendrik
