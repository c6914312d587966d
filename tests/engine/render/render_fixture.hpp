#pragma once
// A small scene for drawing tests: a runtime, a known screen size, a main camera at the origin
// and solid-colour sprites; helpers read back what the frame builder produced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_builder.hpp"
#include "engine/render/sprite_registry.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace render_test {

inline engine::Image SolidImage(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    engine::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.Pixel(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        }
    return img;
}

/// The centre of quad `i` of the list, in screen pixels.
inline engine::Vec2 QuadCentre(const engine::DrawList& list, std::size_t i) {
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    // Quads are added as four vertices and six indices; find the batch holding index 6·i.
    std::size_t first = 0;
    for (const engine::DrawBatch& b : list.batches())
        if (b.firstIndex <= 6 * i && 6 * i < b.firstIndex + b.indexCount) first = b.firstVertex;
    const std::size_t base = first + idx[6 * i];
    return {(v[base].x + v[base + 2].x) * 0.5f, (v[base].y + v[base + 2].y) * 0.5f};
}

/// The packed tint of quad `i` (every vertex of a sprite quad carries the same colour).
inline std::uint32_t QuadColor(const engine::DrawList& list, std::size_t i) { return list.vertices()[4 * i].color; }

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 800, kHeight = 600;

    void SetUp() override {
        engine::Screen::SetSize(kWidth, kHeight);
        engine::GameObject& cam = rt.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        white = engine::SpriteRegistry::Instance().Add("test/render/white8", SolidImage(8, 8, 255, 255, 255), 8);
    }
    void TearDown() override { engine::Screen::SetSize(1280, 720); }

    /// A white one-unit sprite at (x, y, z) tinted `tint`.
    engine::SpriteRenderer& AddSprite(const std::string& name, engine::Vec3 at, engine::Color tint, int order = 0) {
        engine::GameObject& o = rt.CreateObject(name);
        o.transform().SetPosition(at);
        auto& r = o.AddComponent<engine::SpriteRenderer>(white, order);
        r.color = tint;
        return r;
    }

    const engine::DrawList& Build() { return builder.Build(rt); }

    engine::Runtime rt;
    engine::Camera* camera = nullptr;
    engine::Sprite white;
    engine::FrameBuilder builder;
};

}  // namespace render_test
