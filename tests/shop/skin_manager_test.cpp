/*
 * Builds a small catalogue of made-up sprites and pit materials and checks how it serves them by
 * id, at random and to the background. Sprite ids encode their origin: heads count from 1, bodies
 * from 101 and pit textures from 201, so a result shows which list and index it came from. `Make`
 * builds the scene and remembers the background's renderer, and the tests then query the manager
 * directly or run a frame to let it dress the background.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "profile/profile_store.hpp"
#include "shop/skin_manager.hpp"
#include "support/recorder.hpp"

using namespace Zendrik;

namespace {

struct SkinCatalogue : ::testing::Test {
    void SetUp() override { ProfileStore::UseInMemoryOnly(); }
    engine::Runtime rt;
    SkinManager& Make(bool withBackground) {
        // The background object exists in both variants and only the link to it is optional, so a
        // test can check that an unlinked surface stays untouched.
        engine::GameObject& bg = rt.CreateObject("Pit");
        auto& tiles = bg.AddComponent<engine::TiledRenderer>();
        SkinManager* made = nullptr;
        rt.Build([&] {
            auto& skins = rt.CreateObject("SkinManager").AddComponent<SkinManager>();
            made = &skins;
            for (std::uint32_t i = 1; i <= 4; ++i) {
                skins.availableHeadSkins.push_back(engine::Sprite{i});
                skins.availableBodySkins.push_back(engine::Sprite{100 + i});
            }
            for (std::uint32_t i = 1; i <= 3; ++i) {
                engine::Material m;
                m.texture = engine::Sprite{200 + i};
                skins.availableBackgrounds.push_back(m);
            }
            if (withBackground) skins.gameBG = &tiles;
        });
        background = &tiles;
        return *made;
    }
    engine::TiledRenderer* background = nullptr;
};

}  // namespace

TEST_F(SkinCatalogue, CountsTheSkinsAndServesHeadAndBodyById) {
    SkinManager& skins = Make(true);
    EXPECT_EQ(SkinManager::instance, &skins);
    EXPECT_EQ(SkinManager::totalAvailableSkins, 4);
    // Indices count from 0 and sprite ids from 1, so index 2 gives head 3 and body 103.
    EXPECT_EQ(skins.GetHeadSkin(2), engine::Sprite{3});
    EXPECT_EQ(skins.GetBodySkin(2), engine::Sprite{103});
}

TEST_F(SkinCatalogue, MinusOneDrawsAnExistingSkinAndHeadAndBodyIndependently) {
    SkinManager& skins = Make(true);
    // A fixed seed makes the 200 draws the same on every run.
    engine::Random::Seed(3);
    std::set<std::uint32_t> heads;
    bool mismatch = false;
    for (int i = 0; i < 200; ++i) {
        engine::Sprite h = skins.GetHeadSkin(-1), b = skins.GetBodySkin(-1);
        ASSERT_TRUE(h.id >= 1 && h.id <= 4);
        ASSERT_TRUE(b.id >= 101 && b.id <= 104);
        heads.insert(h.id);
        // The range check above keeps `b.id` at 101 or more, so this unsigned subtraction cannot
        // wrap.
        mismatch = mismatch || (b.id - 100 != h.id);
    }
    EXPECT_EQ(heads.size(), 4u);
    EXPECT_TRUE(mismatch) << "the two draws are independent";
}

TEST_F(SkinCatalogue, TheChosenPitDressesTheBackgroundOnTheFirstFrame) {
    struct Case { int stored; std::uint32_t texture; };
    // -100 marks a profile with nothing stored, which must give the same pit as a stored 0.
    for (Case c : {Case{-100, 201}, Case{2, 203}, Case{0, 201}}) {
        ProfileStore::UseInMemoryOnly();
        if (c.stored != -100) ProfileStore::WriteInt("SelectedPitSkinID", c.stored);
        // Each case needs its own runtime, since the fixture's `rt` lives for the whole test.
        engine::Runtime local;
        engine::GameObject& bg = local.CreateObject("Pit");
        auto& tiles = bg.AddComponent<engine::TiledRenderer>();
        local.Build([&] {
            auto& skins = local.CreateObject("SkinManager").AddComponent<SkinManager>();
            for (std::uint32_t i = 1; i <= 3; ++i) {
                engine::Material m;
                m.texture = engine::Sprite{200 + i};
                skins.availableBackgrounds.push_back(m);
            }
            skins.gameBG = &tiles;
        });
        EXPECT_NE(tiles.material().texture.id, c.texture) << "not before the first frame";
        local.Frame(testing_support::kFrame);
        EXPECT_EQ(tiles.material().texture.id, c.texture) << c.stored;
    }
}

TEST_F(SkinCatalogue, WithoutABackgroundSurfaceSpritesAreStillServed) {
    SkinManager& skins = Make(false);
    rt.Frame(testing_support::kFrame);
    // Both the first frame and an explicit random pick have to cope with a null `gameBG`.
    skins.RandomizeMainBG();
    EXPECT_EQ(skins.GetHeadSkin(0), engine::Sprite{1});
    EXPECT_FALSE(background->material().texture);
}
