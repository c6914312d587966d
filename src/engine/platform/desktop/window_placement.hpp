#pragma once
// Where the window opens: the rules alone, over plain rectangles, so they hold without a display.
// A first run gets a window that fits the screen it opens on, whatever its shape; a later run
// gets the window back where the player left it, unless that place is on no screen any more.
#include <vector>

#include "engine/prefs/window_memory.hpp"

namespace engine::desktop {

using prefs::WindowRect;

struct DisplayArea {
    WindowRect bounds;  // the whole display
    WindowRect usable;  // without the desktop's panels and docks
};

struct Placement {
    WindowRect rect;
    bool centred = false;  // rect's corner is not used: centre on display `display`
    int display = 0;
    bool fullscreen = false;
    bool maximized = false;
};

/// A window of the display's own shape filling about 80% of its usable area (even sides, and
/// never below the smallest window the game draws in).
WindowRect FittedSize(const DisplayArea& display);

/// True when the window's top strip (its first 32 rows, at least 64 columns of them) lies on one
/// display, so the player can see the window and drag it.
bool Reachable(const WindowRect& window, const std::vector<DisplayArea>& displays);

/// The remembered place when it is still reachable, its size shrunk to fit that display; else a
/// fitted window centred on the first display (a remembered size kept when it fits there).
Placement ChoosePlacement(const prefs::WindowMemory* remembered, const std::vector<DisplayArea>& displays);

}  // namespace engine::desktop
