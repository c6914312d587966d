// What the field draws and in which order: sorting order, then far side first, stable for equal
// keys; batching of consecutive quads that share a texture; what is left out.
#include <gtest/gtest.h>

#include "engine/render/draw_list.hpp"
#include "engine/render/tiled_renderer.hpp"
#include "render_fixture.hpp"

using namespace engine;
using render_test::QuadCentre;
using render_test::QuadColor;

namespace {

struct Placed {
    int order;
    float z;
};

// One scene and the order expected from it. A larger z is farther from the camera and is drawn
// earlier among sprites with the same sorting order.
struct SortCase {
    const char* name;
    std::vector<Placed> sprites;  // created in this order; sprite i is tinted with red = i
    std::vector<int> drawn;       // expected sprite indices, back to front
};

// The fixture is already a gtest Test, so the parameter comes from the interface class;
// TestWithParam would add a second Test base.
class DrawOrder : public render_test::RenderFixture, public ::testing::WithParamInterface<SortCase> {};

// Red is 10 + i, so sprite 3 has red 13 and each quad in the list can be traced back to its
// sprite.
Color TintFor(int i) { return Color::FromRgba8(static_cast<std::uint8_t>(10 + i), 0, 0); }

}  // namespace

TEST_P(DrawOrder, FollowsSortingOrderThenFarSideFirstThenSceneOrder) {
    const SortCase& c = GetParam();
    for (std::size_t i = 0; i < c.sprites.size(); ++i)
        AddSprite("s" + std::to_string(i), {0, 0, c.sprites[i].z}, TintFor(static_cast<int>(i)), c.sprites[i].order);
    for (int pass = 0; pass < 2; ++pass) {  // the same scene draws the same way every frame
        const DrawList& list = Build();
        // Must hold before the quads are indexed below.
        ASSERT_EQ(list.QuadCount(), c.drawn.size());
        for (std::size_t q = 0; q < c.drawn.size(); ++q)
            EXPECT_EQ(QuadColor(list, q), PackPremultiplied(TintFor(c.drawn[q]))) << "quad " << q << ", pass " << pass;
    }
}

// In "negative orders below" the two sprites of order -3 come first, and sprite 3 at z 1 is
// farther than sprite 1 at z 0, so the result is 3, 1, then order 0, then order 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrder,
    ::testing::Values(
        SortCase{"higher order over nearer", {{1, 5}, {0, -5}}, {1, 0}},
        SortCase{"farther first in one order", {{0, 0.0001f}, {0, 0.0003f}, {0, 0.0002f}}, {1, 2, 0}},
        SortCase{"equal keys keep creation order", {{0, 1}, {0, 1}, {0, 1}, {0, 1}}, {0, 1, 2, 3}},
        SortCase{"negative orders below", {{0, 0}, {-3, 0}, {2, 0}, {-3, 1}}, {3, 1, 0, 2}},
        SortCase{"z only breaks ties inside an order", {{2, 9}, {1, -9}, {2, -9}, {1, 9}}, {3, 1, 0, 2}}),
    [](const auto& param) {
        // gtest accepts only letters, digits and underscores in these names, so "higher order over
        // nearer" becomes "higher_order_over_nearer". The names must stay distinct after the
        // change.
        std::string n = param.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

using FieldDrawing = render_test::RenderFixture;

TEST_F(FieldDrawing, ManySpritesOnOnePageAreOneDrawCall) {
    // Three sorting orders and 2000 depths, but one shared sprite: sorting alone must not break up
    // a batch. The grid stays near the centre so that no sprite is dropped as off screen.
    for (int i = 0; i < 2000; ++i)
        AddSprite("seg" + std::to_string(i), {static_cast<float>(i % 40) * 0.2f - 4, static_cast<float>(i / 40) * 0.15f - 4, i * 0.0001f},
                  Color::White(), i % 3);
    const DrawList& list = Build();
    EXPECT_EQ(list.QuadCount(), 2000u);
    EXPECT_EQ(list.DrawCalls(), 1u);
}

TEST_F(FieldDrawing, ATiledSurfaceBetweenSpritesSplitsTheRun) {
    AddSprite("below", {0, 0, 0}, Color::White(), 0);
    GameObject& floor = rt.CreateObject("floor");
    Material m;
    m.texture = white;
    // Order 1 puts the floor between the sprites of order 0 and 2. Joining those two groups into
    // one call would draw one of them on the wrong side of the floor.
    floor.AddComponent<TiledRenderer>(m, Vec2{4, 4}).sortingOrder = 1;
    AddSprite("above", {0, 0, 0}, Color::White(), 2);
    AddSprite("above too", {0, 0, 0}, Color::White(), 2);
    const DrawList& list = Build();
    ASSERT_EQ(list.DrawCalls(), 3u);
    EXPECT_EQ(list.batches()[0].texture.kind, TextureKind::AtlasPage);
    EXPECT_EQ(list.batches()[1].texture, (TextureRef{TextureKind::Repeat, white.id}));
    // Six indices for each quad, so two quads make 12.
    EXPECT_EQ(list.batches()[2].indexCount, 12u);  // the two sprites above share one call
}

TEST_F(FieldDrawing, BatchesSplitBeforeSixteenBitIndicesOverflow) {
    // 20,000 quads are 80,000 vertices: more than one 16-bit index range can address.
    for (int i = 0; i < 20000; ++i) AddSprite("q" + std::to_string(i), {0, 0, 0}, Color::White());
    const DrawList& list = Build();
    ASSERT_EQ(list.QuadCount(), 20000u);
    // A 16-bit index reaches 65,536 vertices, or 16,384 quads, so 20,000 quads need a second
    // batch.
    EXPECT_EQ(list.DrawCalls(), 2u);
    for (const DrawBatch& b : list.batches()) {
        std::uint32_t maxIndex = 0;
        for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i)
            maxIndex = std::max<std::uint32_t>(maxIndex, list.indices()[i]);
        // Indices count from the batch's firstVertex, so the sum must still fall inside the vertex
        // list.
        EXPECT_LE(b.firstVertex + maxIndex, list.vertices().size() - 1);
        EXPECT_LE(maxIndex, DrawList::kMaxBatchVertices);
    }
}

TEST_F(FieldDrawing, HiddenAndOffScreenThingsAreNotDrawn) {
    AddSprite("shown", {0, 0, 0}, Color::White());
    AddSprite("far off screen", {50, 0, 0}, Color::White());
    AddSprite("disabled", {0, 0, 0}, Color::White()).SetEnabled(false);
    AddSprite("transparent", {0, 0, 0}, Color::Clear());
    AddSprite("no sprite", {0, 0, 0}, Color::White()).sprite = Sprite{};
    GameObject& parent = rt.CreateObject("inactive parent");
    SpriteRenderer& child = AddSprite("child of inactive", {0, 0, 0}, Color::White());
    // The child stays active itself; only its parent is switched off.
    child.transform().SetParent(parent.handle());
    parent.SetActive(false);
    // Six sprites were added and only "shown" passes all the conditions.
    EXPECT_EQ(Build().QuadCount(), 1u);
}

TEST_F(FieldDrawing, ASpriteIsDrawnWhereTheCameraMapsItsPosition) {
    // A moved camera with a changed view size, so a conversion that ignored either would miss the
    // points.
    camera->transform().SetPosition({3, -2, -10});
    camera->orthographicSize = 7;
    // A sprite put under a screen point by the camera's own conversion is drawn on that point.
    const Vec2 screenPoints[] = {{400, 300}, {10, 590}, {799, 1}, {123.5f, 456.25f}};
    for (Vec2 p : screenPoints) {
        // 10 in front of a camera at z -10 is the plane z = 0.
        const Vec3 world = camera->ScreenToWorldPoint({p.x, p.y, 10});
        EXPECT_NEAR(world.z, 0, 1e-5f);
        AddSprite("at", world, Color::White());
    }
    const DrawList& list = Build();
    ASSERT_EQ(list.QuadCount(), 4u);
    // All four sprites have the same order and depth, so they are drawn in creation order and quad
    // i belongs to point i.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(QuadCentre(list, i).x, screenPoints[i].x, 0.01f);
        EXPECT_NEAR(QuadCentre(list, i).y, screenPoints[i].y, 0.01f);
    }
}

TEST_F(FieldDrawing, ScaleRotationAndSizeOverrideShapeTheQuad) {
    SpriteRenderer& r = AddSprite("s", {0, 0, 0}, Color::White());
    // Replaces the size the sprite would have from its picture.
    r.size = Vec2{2, 1};
    r.transform().SetLocalScale({1.5f, 1, 1});
    // The scale applies along the sprite's own axes, before the turn. Turning first would give 1.5
    // × 2 units, or 90 × 120 pixels.
    r.transform().SetEulerZ(90);
    const DrawList& list = Build();
    ASSERT_EQ(list.QuadCount(), 1u);
    // 3 × 1 units turned a quarter: 1 unit wide and 3 high; 60 pixels per unit on this screen.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // Takes the bounds of all corners, because the turn changes which corner is leftmost or
    // lowest.
    for (const Vertex& v : list.vertices()) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(maxX - minX, 60, 0.01f);
    EXPECT_NEAR(maxY - minY, 180, 0.01f);
}

TEST_F(FieldDrawing, SlicedSpritesKeepTheirCornersAtBorderSize) {
    Image panel = render_test::SolidImage(40, 40, 200, 200, 255);
    Sprite s = SpriteRegistry::Instance().Add("test/render/panel40", std::move(panel), 40);  // 1 unit across
    SpriteRegistry::Instance().SetBorder(s, SliceBorder::Uniform(10));                       // a quarter unit
    SpriteRenderer& r = AddSprite("panel", {0, 0, 0}, Color::White());
    r.sprite = s;
    r.size = Vec2{4, 2};
    r.drawMode = SpriteDrawMode::Sliced;
    const DrawList& list = Build();
    // Three columns by three rows: four corners, four edges and the centre.
    ASSERT_EQ(list.QuadCount(), 9u);
    // The bottom-left corner piece is 0.25 units (15 px) square, whatever the panel's size.
    const Vertex* v = &list.vertices()[0];
    // Vertices 0 and 2 are opposite corners of the quad. Stretching the picture as a whole would
    // make this piece 4 × 0.25 = 1 unit wide, or 60 pixels.
    EXPECT_NEAR(v[2].x - v[0].x, 15, 0.01f);
    EXPECT_NEAR(v[2].y - v[0].y, 15, 0.01f);
}
