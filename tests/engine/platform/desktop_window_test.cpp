// The desktop host end to end, in a real window (a private Xvfb server with Mesa's software GL
// when there is no display): a small scene of sprites, a tiled floor, field text and widgets
// runs for two seconds of frames and its screenshot shows what was drawn.
#include <gtest/gtest.h>

#ifdef SA_HAS_DESKTOP
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/desktop/desktop_host.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/fonts.hpp"
#include "engine/render/png_file.hpp"
#include "engine/render/sprite_registry.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/render/tiled_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/prefs/scratch_dir.hpp"
#include "virtual_display.hpp"

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 360;

/// A disc with a soft edge, white unless tinted.
Image Disc(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image img(size, size);
    const float c = (static_cast<float>(size) - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c);
            std::uint8_t* p = img.Pixel(x, y);
            p[0] = r, p[1] = g, p[2] = b;
            p[3] = static_cast<std::uint8_t>(255 * math::Clamp01(c - d + 0.5f));
        }
    return img;
}

Image Checker(int size, int cell) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool dark = ((x / cell) + (y / cell)) % 2 == 0;
            std::uint8_t* p = img.Pixel(x, y);
            p[0] = dark ? 20 : 40, p[1] = dark ? 40 : 70, p[2] = dark ? 90 : 130, p[3] = 255;
        }
    return img;
}

/// A rounded panel for 9-slicing: dark fill, light rim.
Image Panel(int size, int radius) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = std::max(0.0f, std::fabs(static_cast<float>(x) + 0.5f - size * 0.5f) - (size * 0.5f - radius));
            const float dy = std::max(0.0f, std::fabs(static_cast<float>(y) + 0.5f - size * 0.5f) - (size * 0.5f - radius));
            const float d = std::hypot(dx, dy);
            std::uint8_t* p = img.Pixel(x, y);
            const bool rim = d > radius - 3;
            p[0] = rim ? 230 : 30, p[1] = rim ? 230 : 30, p[2] = rim ? 240 : 50;
            p[3] = static_cast<std::uint8_t>(255 * math::Clamp01(radius - d + 0.5f) * (rim ? 1.0f : 0.85f));
        }
    return img;
}

/// Spins its object: frames really change while the host runs.
class Spinner : public Component {
public:
    void Update() override { transform().SetEulerZ(transform().eulerZ() + 90 * Time::deltaTime()); }
};

void BuildScene(Runtime& rt) {
    SpriteRegistry& reg = SpriteRegistry::Instance();
    const Sprite disc = reg.Add("test/window/disc", Disc(64, 255, 255, 255), 64);
    const Sprite tile = reg.Add("test/window/checker", Checker(32, 8), 32);
    const Sprite panel = reg.Add("test/window/panel", Panel(48, 16), 48);
    reg.SetBorder(panel, SliceBorder::Uniform(16));

    GameObject& cam = rt.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = 5;
    camera.backgroundColor = {0, 0, 0, 1};

    GameObject& floor = rt.CreateObject("floor");
    floor.transform().SetPosition({0, 0, 10});
    Material m;
    m.texture = tile;
    m.tiling = {10, 10};
    floor.AddComponent<TiledRenderer>(m, Vec2{20, 20}).sortingOrder = -10;

    GameObject& red = rt.CreateObject("red disc");
    red.transform().SetPosition({-3, 0, 0});
    red.transform().SetLocalScale({2, 2, 1});
    red.AddComponent<SpriteRenderer>(disc).color = {1, 0.1f, 0.1f, 1};
    auto& label = rt.CreateObject("name").AddComponent<TextRenderer>();
    label.transform().SetPosition({-3, 1.6f, 0});
    label.text = "Kraken";
    label.fontSize = 0.6f;

    GameObject& square = rt.CreateObject("green panel");
    square.transform().SetPosition({3, 1, 0});
    auto& sq = square.AddComponent<SpriteRenderer>(panel);
    sq.color = {0.3f, 1, 0.4f, 1};
    sq.size = Vec2{2.5f, 1.5f};
    sq.drawMode = SpriteDrawMode::Sliced;
    square.AddComponent<Spinner>();

    for (int i = 0; i < 30; ++i) {  // a snake of tinted segments, the head drawn over the rest
        GameObject& seg = rt.CreateObject("segment");
        const float t = static_cast<float>(i) * 0.25f;
        seg.transform().SetPosition({-1 + t * 0.8f, -2.5f + std::sin(t) * 0.8f, static_cast<float>(i) * 0.0001f});
        seg.transform().SetLocalScale({0.6f, 0.6f, 1});
        seg.AddComponent<SpriteRenderer>(disc).color = {1, 0.8f - static_cast<float>(i) * 0.02f, 0.1f, 1};
    }

    GameObject& canvasObject = rt.CreateObject("Canvas");
    canvasObject.AddComponent<ui::Canvas>().referenceResolution = {kWidth, kHeight};
    auto place = [&](const char* name, Vec2 min, Vec2 size) -> GameObject& {
        GameObject& o = rt.CreateObject(name, canvasObject.handle());
        auto& r = o.AddComponent<ui::UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = min;
        r.sizeDelta = size;
        return o;
    };
    auto& back = place("panel", {10, 290}, {300, 60}).AddComponent<ui::Image>();
    back.sprite = panel;
    back.type = ui::ImageType::Sliced;
    auto& title = place("title", {10, 290}, {300, 60}).AddComponent<ui::TextLabel>();
    title.text = "Score <color=#FFD700><b>1,234</b></color> Łukasz";
    title.fontSize = 24;
    title.outline = true;
    auto& cooldown = place("cooldown", {540, 20}, {80, 80}).AddComponent<ui::Image>();
    cooldown.sprite = disc;
    cooldown.color = {1, 0.5f, 0, 1};
    cooldown.fillMethod = ui::FillMethod::Radial360;
    cooldown.fillOrigin = ui::fill_origin::RadialTop;
    cooldown.SetFillAmount(0.7f);
}

/// Colours present on at least `minPixels` pixels, each channel rounded to 16 levels.
int DistinctColours(const Image& img, int minPixels) {
    std::map<int, int> counts;
    for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        ++counts[(img.rgba[i] >> 4) << 8 | (img.rgba[i + 1] >> 4) << 4 | (img.rgba[i + 2] >> 4)];
    int n = 0;
    for (const auto& [colour, count] : counts) n += count >= minPixels;
    return n;
}

/// The screenshot pixel at engine screen coordinates (origin bottom-left).
const std::uint8_t* At(const Image& img, int x, int y) { return img.Pixel(x, img.height - 1 - y); }

/// Runs `body` in a child process and returns its exit code. The window system's libraries
/// (D-Bus, the GL driver) keep allocations until the process ends, which a leak checker in this
/// process would report as ours; the child leaves with _exit, and its SDL state dies with it.
int InChildProcess(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int code = body();
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.ready()) GTEST_SKIP() << "no display for a window test: " << display.whyNot();
    }
    platform_test::VirtualDisplay display;
    prefs_test::ScratchDir dir;
};

}  // namespace

TEST_F(DesktopWindow, DrawsASceneOfSpritesTextAndWidgetsAndWritesItsScreenshot) {
    const std::string shotPath = (dir / "shot.png").string();
    const std::filesystem::path report = dir / "report.txt";
    const int code = InChildProcess([&] {
        Runtime rt;
        BuildScene(rt);
        int backgrounds = 0;
        DesktopHostSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.fixedStepSeconds = 1.0f / 60;
        settings.onBackground = [&] { ++backgrounds; };
        DesktopHost host(settings);
        HostConfig config;
        config.maxFrames = 120;
        config.screenshotPath = shotPath;
        const int rc = host.Run(rt, config);
        std::ofstream(report) << rt.time().frameCount << "\n" << rt.time().time << "\n" << backgrounds << "\n"
                              << host.DrawCallsPerFrame() << "\n";
        return rc;
    });
    ASSERT_EQ(code, 0);
    const std::vector<std::string> r = ReadLines(report);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(std::stoll(r[0]), 120);
    EXPECT_NEAR(std::stod(r[1]), 2.0, 1e-3);
    EXPECT_GE(std::stoi(r[2]), 1) << "the end of the run counts as going to the background";
    // The floor is its own texture; sprites, field text and widgets share one atlas page.
    EXPECT_GT(std::stod(r[3]), 0);
    EXPECT_LE(std::stod(r[3]), 2);

    if (const char* keep = std::getenv("SA_SCREENSHOT_OUT"))
        std::filesystem::copy_file(shotPath, keep, std::filesystem::copy_options::overwrite_existing);
    const std::optional<Image> shot = ReadPng(shotPath);
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->width, kWidth);
    ASSERT_EQ(shot->height, kHeight);
    EXPECT_GE(DistinctColours(*shot, 30), 6) << "not a blank frame";
    // The red disc sits 3 units left of centre: 64 px per unit on a 360-px-high, 10-unit view.
    const std::uint8_t* red = At(*shot, kWidth / 2 - 3 * 36, kHeight / 2);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 60);
    // The floor covers the corners (the camera's black never shows).
    const std::uint8_t* corner = At(*shot, 2, 2);
    EXPECT_GT(corner[2], 60);
    // The cooldown is filled clockwise from the top for 70 %: its right side is orange, the
    // part just left of the top (the last 30 %) is not.
    const std::uint8_t* filled = At(*shot, 580 + 25, 60);
    const std::uint8_t* empty = At(*shot, 580 - 20, 60 + 25);
    EXPECT_GT(filled[0], 200);
    EXPECT_NEAR(filled[1], 128, 30);
    EXPECT_LT(empty[0], 120);
}

TEST_F(DesktopWindow, AScreenshotThatCannotBeWrittenIsReportedAndFailsTheRun) {
    const std::filesystem::path report = dir / "log.txt";
    const int code = InChildProcess([&] {
        Runtime rt;
        DesktopHostSettings settings;
        settings.fixedStepSeconds = 1.0f / 60;
        DesktopHost host(settings);
        HostConfig config;
        config.maxFrames = 2;
        config.screenshotPath = (dir / "missing folder" / "shot.png").string();
        log::Capture capture;
        const int rc = host.Run(rt, config);
        std::ofstream out(report);
        for (const std::string& line : capture.Lines()) out << line << "\n";
        return rc;
    });
    EXPECT_EQ(code, 1);
    const std::vector<std::string> lines = ReadLines(report);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("cannot write the screenshot (", 0), 0u) << lines[0];
}

TEST(DesktopHostWithoutDisplay, SaysSoInOneLineAndFails) {
    prefs_test::ScratchDir dir;
    const std::filesystem::path report = dir / "log.txt";
    const int code = InChildProcess([&] {
        // No display of any kind: SDL can only offer windows nobody sees, which do not count.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) ::unsetenv(name);
        Runtime rt;
        log::Capture capture;
        const int rc = MakeDesktopHost()->Run(rt, HostConfig{});
        std::ofstream out(report);
        // What the window system's own libraries printed is kept apart, under "window: ".
        for (const std::string& line : capture.Lines())
            if (line.rfind("window: ", 0) != 0) out << line << "\n";
        return rc;
    });
    EXPECT_EQ(code, 1);
    const std::vector<std::string> lines = ReadLines(report);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("cannot open a window (", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("); use --headless"), std::string::npos) << lines[0];
}
#endif
