// Packing sprites into texture pages: no overlaps, padding with repeated edges, new pages when
// one is full, pages of their own for large pictures, and re-placing changed sprites.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/log.hpp"
#include "engine/render/atlas_packer.hpp"
#include "engine/render/sprite_registry.hpp"
#include "engine/render/texture_atlas.hpp"
#include "render_fixture.hpp"

using namespace engine;
using render_test::SolidImage;

namespace {

// Right and bottom edges are exclusive, so rectangles that only touch do not overlap: x 0 with
// width 10 and x 10 give 10 < 10, which is false.
bool Overlap(const PackedRect& a, const PackedRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Adds the margin on all four sides, so a width of 60 grown by 2 is 64.
PackedRect Grown(const PackedRect& r, int by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

}  // namespace

TEST(SkylinePacker, PlacesWithoutOverlapUntilFullThenRefuses) {
    // A fixed seed makes the run repeatable.
    std::mt19937 rng(7);
    // Sides average 32, so 400 rectangles ask for about 400 × 1024 = 409,600 pixels, well over the
    // page's 262,144. That is why some must be refused.
    std::uniform_int_distribution<int> side(4, 60);
    SkylinePacker packer(512, 512);
    std::vector<PackedRect> placed;
    int refusals = 0;
    for (int i = 0; i < 400; ++i) {
        const int w = side(rng), h = side(rng);
        auto r = packer.Insert(w, h);
        if (!r) {
            ++refusals;
            // A refusal concerns this size only; a smaller rectangle may still fit later.
            continue;
        }
        EXPECT_EQ(r->width, w);
        EXPECT_EQ(r->height, h);
        EXPECT_GE(r->x, 0);
        EXPECT_GE(r->y, 0);
        EXPECT_LE(r->x + w, 512);
        EXPECT_LE(r->y + h, 512);
        // Compared with all earlier placements, because a new rectangle could collide with any of
        // them.
        for (const PackedRect& other : placed) ASSERT_FALSE(Overlap(*r, other)) << "rect " << i;
        placed.push_back(*r);
    }
    EXPECT_GT(refusals, 0) << "the page should have filled up";
    EXPECT_GT(packer.Occupancy(), 0.7) << "the skyline wastes too much";
    EXPECT_FALSE(packer.Insert(513, 1));
    EXPECT_FALSE(packer.Insert(0, 5));
}

TEST(TextureAtlas, PaddingRepeatsTheEdgesAndKeepsNeighboursApart) {
    // Page side, padding, and the largest side a page may have.
    TextureAtlas atlas({256, 2, 256});
    Image img = SolidImage(6, 4, 0, 0, 255);
    for (int x = 0; x < 6; ++x) img.Pixel(x, 0)[0] = 255;  // a red-blue top row
    AtlasRegion a = atlas.Place(img);
    AtlasRegion b = atlas.Place(img);
    ASSERT_TRUE(a.valid() && b.valid());
    // Grown by the padding they still do not meet, so neighbours have at least 4 pixels between
    // them and never share padding.
    EXPECT_FALSE(Overlap(Grown(a.pixels, 2), Grown(b.pixels, 2)));
    // Taken after both placements, since placing a picture can add a page.
    const Image& page = atlas.pages()[static_cast<std::size_t>(a.page)].pixels;
    // Two rows above the picture repeat its top row; the columns beside it repeat its sides.
    for (int dy = 1; dy <= 2; ++dy) {
        const std::uint8_t* p = page.Pixel(a.pixels.x + 3, a.pixels.y - dy);
        // Only the top row has red, so red here proves that this row was repeated and not another.
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[2], 255);
    }
    const std::uint8_t* side = page.Pixel(a.pixels.x + a.pixels.width + 1, a.pixels.y + 2);
    EXPECT_EQ(side[2], 255);
    EXPECT_EQ(side[3], 255);
    // Coordinates frame exactly the picture; v runs down the page.
    EXPECT_FLOAT_EQ(a.uvTopLeft.x * 256, static_cast<float>(a.pixels.x));
    // Multiplying by the page side turns the coordinate back into pixels.
    EXPECT_FLOAT_EQ(a.uvBottomRight.y * 256, static_cast<float>(a.pixels.y + 4));
    // Uv counts v upwards from the picture's bottom, so v = 1 is its top edge, the smaller v on
    // the page.
    EXPECT_FLOAT_EQ(a.Uv(0, 1).y, a.uvTopLeft.y);
}

TEST(TextureAtlas, StoresPremultipliedAlpha) {
    TextureAtlas atlas({64, 1, 64});
    AtlasRegion r = atlas.Place(SolidImage(2, 2, 200, 100, 50, 128));
    const std::uint8_t* p = atlas.pages()[0].pixels.Pixel(r.pixels.x, r.pixels.y);
    // Each colour is scaled by alpha: 200 × 128 / 255 is about 100.4, stored as 100; likewise 100
    // gives 50 and 50 gives 25.
    EXPECT_EQ(p[0], 100);
    EXPECT_EQ(p[1], 50);
    EXPECT_EQ(p[2], 25);
    EXPECT_EQ(p[3], 128);
}

TEST(TextureAtlas, OpensANewPageWhenOneIsFullAndGivesLargePicturesTheirOwn) {
    TextureAtlas atlas({128, 2, 512});
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(atlas.Place(SolidImage(60, 60, 1, 2, 3)).valid());
    // Four 64-px padded squares fill a 128 page; six need a second one.
    EXPECT_EQ(atlas.pages().size(), 2u);
    const AtlasRegion big = atlas.Place(SolidImage(300, 100, 1, 2, 3));
    ASSERT_TRUE(big.valid());
    const AtlasPage& own = atlas.pages()[static_cast<std::size_t>(big.page)];
    EXPECT_TRUE(own.dedicated);
    // With padding the picture needs 304 × 104, and each side is rounded up on its own to 512 and
    // 128.
    EXPECT_EQ(own.pixels.width, 512);  // powers of two, for mipmaps everywhere
    EXPECT_EQ(own.pixels.height, 128);
    EXPECT_FALSE(atlas.Place(SolidImage(600, 10, 1, 2, 3)).valid()) << "beyond the GPU limit";
    // Small pictures never go onto a page made for one large one.
    EXPECT_NE(atlas.Place(SolidImage(4, 4, 1, 2, 3)).page, big.page);
}

TEST(TextureAtlas, SyncPlacesNewAndChangedSpritesOnly) {
    // The registry is shared by the whole process, so tests use names of their own.
    SpriteRegistry& reg = SpriteRegistry::Instance();
    const Sprite s = reg.Add("test/atlas/changing", SolidImage(10, 10, 255, 0, 0));
    TextureAtlas atlas({256, 2, 256});
    atlas.Sync(reg);
    // Copied, so that later syncs are compared with the old values and not with the region itself.
    const AtlasRegion first = *atlas.Find(s);
    atlas.Sync(reg);
    EXPECT_EQ(atlas.Find(s)->pixels.x, first.pixels.x);
    EXPECT_EQ(atlas.Find(s)->pixels.y, first.pixels.y);

    EXPECT_EQ(reg.Add("test/atlas/changing", SolidImage(12, 12, 0, 255, 0)), s) << "same name, same handle";
    atlas.Sync(reg);
    // Looked up again, because the changed sprite has been placed anew.
    const AtlasRegion* now = atlas.Find(s);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->pixels.width, 12);
    const std::uint8_t* p = atlas.pages()[static_cast<std::size_t>(now->page)].pixels.Pixel(now->pixels.x, now->pixels.y);
    // The first picture had no green, so this cannot be left over from it.
    EXPECT_EQ(p[1], 255) << "the new picture is on the page";
    EXPECT_EQ(atlas.Find(Sprite{}), nullptr);
}

TEST(SpriteRegistry, RefusesEmptyPicturesAndClampsBorders) {
    SpriteRegistry& reg = SpriteRegistry::Instance();
    log::Capture capture;
    EXPECT_FALSE(reg.Add("test/registry/empty", Image{}));
    EXPECT_FALSE(reg.Add("test/registry/bad ppu", SolidImage(2, 2, 0, 0, 0), 0));
    // One log line for each of the two refusals.
    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_FALSE(reg.Find("test/registry/empty"));

    const Sprite s = reg.Add("test/registry/panel", SolidImage(20, 10, 0, 0, 0), 10, {0, 1});
    EXPECT_EQ(reg.Find("test/registry/panel"), s);
    // 20 × 10 pixels at 10 pixels per unit.
    EXPECT_EQ(reg.SizeInUnits(s), (Vec2{2, 1}));
    reg.SetBorder(s, {15, 4, 15, 9});
    // The first and third borders share the width of 20, so the third is cut to 20 - 15 = 5; the
    // second and fourth share the height of 10, leaving 10 - 4 = 6.
    EXPECT_EQ(reg.Get(s)->border, (SliceBorder{15, 4, 5, 6})) << "opposite borders never overlap";
    EXPECT_EQ(reg.Get(Sprite{999999}), nullptr);
}
