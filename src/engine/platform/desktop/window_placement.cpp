/*
 * Decides the rectangle, display and mode a window opens with, from the remembered window and the
 * list of displays. ChoosePlacement asks Reachable about one display at a time and keeps the
 * remembered corner on the first that passes; otherwise it centres on the first display. With any
 * display known, sizes go through Within or FittedSize, so no side falls below kMinWindowSide even
 * when the screen is smaller than that.
 */
#include "engine/platform/desktop/window_placement.hpp"

#include <algorithm>

namespace engine::desktop {
namespace {

constexpr int kReachableRows = 32, kReachableColumns = 64;
constexpr float kFittedShare = 0.8f;

int Overlap(int a, int aLength, int b, int bLength) {
    return std::max(0, std::min(a + aLength, b + bLength) - std::max(a, b));
}

/// `side` shrunk to what `room` allows, but not below the smallest window.
int Within(int side, int room) { return std::max(prefs::kMinWindowSide, std::min(side, room)); }

}  // namespace

WindowRect FittedSize(const DisplayArea& display) {
    const WindowRect& area = display.usable.width > 0 && display.usable.height > 0 ? display.usable : display.bounds;
    auto side = [](int room) {
        // Halving and doubling in integers makes the side even: a room of 1367 gives 1093.6, cut
        // to 1093, then 546 * 2 = 1092.
        const int fitted = static_cast<int>(static_cast<float>(room) * kFittedShare) / 2 * 2;
        return std::clamp(fitted, prefs::kMinWindowSide, prefs::kMaxWindowSide);
    };
    return {0, 0, side(area.width), side(area.height)};
}

bool Reachable(const WindowRect& w, const std::vector<DisplayArea>& displays) {
    for (const DisplayArea& d : displays) {
        const WindowRect& b = d.bounds;
        // All 32 top rows must fit inside the display, but only 64 columns need to. On a display
        // spanning 0 to 1920, a wide window at x 1856 passes with 64 columns and one at 1857
        // fails.
        if (w.y >= b.y && w.y + kReachableRows <= b.y + b.height &&
            Overlap(w.x, w.width, b.x, b.width) >= std::min(kReachableColumns, w.width))
            return true;
    }
    return false;
}

Placement ChoosePlacement(const prefs::WindowMemory* remembered, const std::vector<DisplayArea>& displays) {
    Placement p;
    if (displays.empty()) {  // nothing known about the screens: the window system places it
        p.rect = {0, 0, 1280, 720};
        p.centred = true;
        return p;
    }
    if (remembered) {
        p.fullscreen = remembered->fullscreen;
        p.maximized = remembered->maximized;
        const WindowRect& w = remembered->windowed;
        for (std::size_t i = 0; i < displays.size(); ++i) {
            if (!Reachable(w, {displays[i]})) continue;
            const WindowRect& room = displays[i].usable.width > 0 ? displays[i].usable : displays[i].bounds;
            p.rect = {w.x, w.y, Within(w.width, room.width), Within(w.height, room.height)};
            p.display = static_cast<int>(i);
            return p;
        }
    }
    const DisplayArea& first = displays.front();
    const WindowRect& room = first.usable.width > 0 ? first.usable : first.bounds;
    p.rect = remembered ? WindowRect{0, 0, Within(remembered->windowed.width, room.width),
                                     Within(remembered->windowed.height, room.height)}
                        : FittedSize(first);
    p.centred = true;
    p.display = 0;
    return p;
}

}  // namespace engine::desktop
