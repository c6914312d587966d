/*
 * Composes two pictures in memory, a grid of sprites and a staged arena scene, and stacks them
 * into one PNG. Drawing goes through Draw, which walks destination pixels, asks Sample for the
 * source colour behind each and hands it to Over for blending. Images are plain RGBA bytes with
 * straight alpha. Over treats its target as an opaque backdrop, so the sheet gets its checker, and
 * the scene its field tiles, before any sprite is drawn. WriteContactSheet runs the whole chain
 * and reports failure through its return value and an optional message.
 */
#include "content/art/contact_sheet.hpp"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "content/art/catalogue.hpp"
#include "content/art/field_sprites.hpp"
#include "content/art/food_skins.hpp"
#include "content/art/pit_backgrounds.hpp"
#include "content/art/snake_skins.hpp"

namespace Zendrik::art {
namespace {

using engine::Color;
using engine::Image;
using engine::Vec2;

// Straight-alpha bilinear sample; transparent outside the picture.
void Sample(const Image& img, float x, float y, float out[4]) {
    // Pixel centres sit at half coordinates, so shifting by 0.5 makes x = 0.5 hit pixel 0 exactly,
    // with fx = 0 and no share from its neighbour.
    x -= 0.5f;
    y -= 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    float acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            int sx = x0 + i, sy = y0 + j;
            // A skipped neighbour still uses up its weight, which fades the picture's border. At x
            // = 0 beside an opaque pixel 0, half the weight falls outside and alpha comes out as
            // 0.5.
            if (sx < 0 || sy < 0 || sx >= img.width || sy >= img.height) continue;
            float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const std::uint8_t* p = img.Pixel(sx, sy);
            // Colour is weighted by alpha as well as distance, so the hidden colour of transparent
            // pixels cannot bleed into soft edges. The division after the loops turns the sum back
            // into straight alpha.
            float a = p[3] / 255.0f * w;
            acc[0] += p[0] / 255.0f * a;
            acc[1] += p[1] / 255.0f * a;
            acc[2] += p[2] / 255.0f * a;
            acc[3] += a;
        }
    }
    for (int k = 0; k < 3; ++k) out[k] = acc[3] > 0 ? acc[k] / acc[3] : 0.0f;
    out[3] = acc[3];
}

// Blends one straight-alpha colour over an opaque pixel and leaves the result opaque. Positions
// outside the image are ignored, which lets Draw loop over boxes that hang past the border.
void Over(Image& dst, int x, int y, const float c[4]) {
    if (x < 0 || y < 0 || x >= dst.width || y >= dst.height || c[3] <= 0.0f) return;
    std::uint8_t* p = dst.Pixel(x, y);
    float a = std::min(c[3], 1.0f);
    for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::clamp(c[k] * a * 255.0f + p[k] * (1 - a), 0.0f, 255.0f));
    p[3] = 255;
}

// Draws `src` centred at `at`, `size` pixels wide, turned by `angle` radians, multiplied by tint.
void Draw(Image& dst, const Image& src, Vec2 at, float size, float angle = 0.0f, Color tint = Color::White()) {
    if (src.Empty()) return;
    float scale = size / static_cast<float>(src.width);
    float halfW = src.width * scale * 0.5f, halfH = src.height * scale * 0.5f;
    // Half the diagonal plus a pixel covers the sprite at any angle. A 128x64 source drawn 64 wide
    // has half sides 32 and 16, so reach is about 36.8.
    float reach = std::sqrt(halfW * halfW + halfH * halfH) + 1.0f;
    float ca = std::cos(angle), sa = std::sin(angle);
    for (int y = static_cast<int>(at.y - reach); y <= static_cast<int>(at.y + reach); ++y) {
        for (int x = static_cast<int>(at.x - reach); x <= static_cast<int>(at.x + reach); ++x) {
            float dx = x + 0.5f - at.x, dy = y + 0.5f - at.y;
            // Maps the destination pixel back into the source by turning it through the opposite
            // angle and undoing the scale. Working backwards gives each target pixel one sample,
            // so rotation leaves no holes.
            float lx = (dx * ca + dy * sa) / scale + src.width * 0.5f;
            float ly = (-dx * sa + dy * ca) / scale + src.height * 0.5f;
            float c[4];
            Sample(src, lx, ly, c);
            c[0] *= tint.r, c[1] *= tint.g, c[2] *= tint.b, c[3] *= tint.a;
            Over(dst, x, y, c);
        }
    }
}

// Paints 16 px squares in two dark, slightly blue greys and sets alpha to 255, the opaque base
// that Over expects.
void FillChecker(Image& img) {
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            std::uint8_t v = ((x / 16 + y / 16) % 2) ? 40 : 52;
            std::uint8_t* p = img.Pixel(x, y);
            p[0] = v, p[1] = v, p[2] = static_cast<std::uint8_t>(v + 8), p[3] = 255;
        }
    }
}

}  // namespace

Image ComposeContactSheet(const std::vector<NamedImage>& sprites, int cellSize, int columns) {
    columns = std::max(columns, 1);
    // Rounds up, so 25 sprites in 12 columns give (25 + 11) / 12 = 3 rows. An empty list still
    // yields a sheet one row high.
    int rows = (static_cast<int>(sprites.size()) + columns - 1) / columns;
    Image sheet(cellSize * columns, cellSize * std::max(rows, 1));
    FillChecker(sheet);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Image& img = sprites[i].image;
        // An empty image leaves its cell blank instead of moving later sprites forward, so
        // position i always means cell i.
        if (img.Empty()) continue;
        int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        // Leaves 4 px free on each side and never enlarges. With 136 px cells, 128 px are usable:
        // a 256 px sprite gets 0.5, a 128 px one stays at 1.
        float fit = std::min(1.0f, (cellSize - 8.0f) / static_cast<float>(std::max(img.width, img.height)));
        Vec2 centre{col * cellSize + cellSize * 0.5f, row * cellSize + cellSize * 0.5f};
        Draw(sheet, img, centre, img.width * fit);
    }
    return sheet;
}

// Layers are painted back to front: field, pellets, border, snakes. The positions come from fixed
// formulas, so the same size and art give the same picture.
Image ComposeArenaPreview(int width, int height) {
    Image scene(width, height);
    std::vector<NamedImage> pits = MakePitBackgrounds();
    std::vector<SnakeSkinArt> skins = MakeSnakeSkins();
    std::vector<FoodSkinArt> foods = MakeFoodSkins();
    const int bands = static_cast<int>(pits.size());
    const int bandW = width / std::max(bands, 1);
    // Field tiles at half size, one pit per vertical band.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The clamp gives columns left over by the integer division to the last band. With 3
            // pits and width 1000, bandW is 333 and x = 999 would otherwise ask for index 3.
            const Image& tile = pits[static_cast<std::size_t>(std::min(x / bandW, bands - 1))].image;
            const std::uint8_t* s = tile.Pixel((x * 2) % tile.width, (y * 2) % tile.height);
            std::uint8_t* d = scene.Pixel(x, y);
            std::copy(s, s + 4, d);
        }
    }
    for (int b = 0; b < bands; ++b) {
        const FoodSkinArt& food = foods[static_cast<std::size_t>(b) % foods.size()];
        for (int i = 0; i < 40; ++i) {
            // Multiplying by an odd fraction and wrapping scatters pellets without a random
            // generator. For height 560, band 0 and i = 11, py is 590.7 mod 500 = 90.7.
            float px = b * bandW + std::fmod(i * 97.31f, static_cast<float>(bandW));
            float py = std::fmod(i * 53.7f + b * 31.0f, static_cast<float>(height - 60));
            const Image& icon = food.icons[static_cast<std::size_t>(i) % food.icons.size()];
            // Icon and tint cycle separately, so 3 icons with 7 tints show 21 pairs before
            // repeating.
            Draw(scene, icon, {px, py}, 26.0f, 0.0f, food.colors[static_cast<std::size_t>(i) % food.colors.size()]);
        }
    }
    Image border = MakeBorderStrip();
    // The 128x64 strip drawn 64 wide is 32 high, so centring it 16 above the bottom fills the last
    // 32 rows. The step equals the drawn width, which makes the copies meet.
    for (float x = 0; x < width; x += 64.0f) Draw(scene, border, {x + 32.0f, height - 16.0f}, 64.0f);
    // Snake chains winding to the right, tail drawn first so the head overlaps its neck.
    const int snakes = std::min<int>(static_cast<int>(skins.size()), 14);
    for (int s = 0; s < snakes; ++s) {
        // Seven snakes per row, two rows at most, with odd ones 40 px lower. At 1632x560, s = 9
        // starts at x = 472, y = 338.
        float baseX = 40.0f + (s % 7) * (width - 120.0f) / 7.0f;
        float baseY = 70.0f + (s / 7) * (height - 180.0f) * 0.6f + (s % 2) * 40.0f;
        const float size = 34.0f, spacing = size * 0.38f;
        const int segments = 14;
        auto path = [&](float t) { return Vec2{baseX + t, baseY + std::sin(t * 0.05f + s) * 22.0f}; };
        for (int k = segments; k >= 0; --k) {
            // Distance grows from the tail: k = 14 gives t = 0, and the head at k = 0 gives t =
            // 180.88.
            float t = (segments - k) * spacing;
            Vec2 p = path(t);
            // The heading comes from a second point one pixel further along the curve, so segments
            // follow the wave.
            Vec2 ahead = path(t + 1.0f);
            float ang = std::atan2(ahead.y - p.y, ahead.x - p.x);
            const Image& img = k == 0 ? skins[static_cast<std::size_t>(s)].head : skins[static_cast<std::size_t>(s)].body;
            Draw(scene, img, p, k == 0 ? size * 1.15f : size, ang);
        }
        if (s == 0) Draw(scene, MakeCrown(), path(segments * spacing) + Vec2{0, -34}, 34.0f);
    }
    return scene;
}

bool WriteContactSheet(const std::string& path, std::string* error) {
    Image grid = ComposeContactSheet(AllSprites());
    Image preview = ComposeArenaPreview(grid.width, 560);
    Image sheet(std::max(preview.width, grid.width), preview.height + grid.height);
    FillChecker(sheet);
    // Rows are copied one by one because each picture may be narrower than the sheet; four bytes
    // make a pixel.
    for (int y = 0; y < preview.height; ++y)
        std::copy(preview.Pixel(0, y), preview.Pixel(0, y) + preview.width * 4, sheet.Pixel(0, y));
    for (int y = 0; y < grid.height; ++y)
        std::copy(grid.Pixel(0, y), grid.Pixel(0, y) + grid.width * 4, sheet.Pixel(0, preview.height + y));
    // The last argument is the row stride in bytes. stb returns 0 on failure, and the message is
    // written just when the caller passed a string.
    if (stbi_write_png(path.c_str(), sheet.width, sheet.height, 4, sheet.rgba.data(), sheet.width * 4) == 0) {
        if (error) *error = "could not write the contact sheet to '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace Zendrik::art
