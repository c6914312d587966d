#pragma once
// A one-picture overview of the generated art for reviewing it by eye: every sprite on a
// dark checker grid, plus a small arena scene that shows skins, pellets and field together.
#include <string>
#include <vector>

#include "content/art/named_image.hpp"

namespace Zendrik::art {

/// The sprites in a grid of square cells (larger sprites are scaled down to fit).
engine::Image ComposeContactSheet(const std::vector<NamedImage>& sprites, int cellSize = 136, int columns = 12);

/// A mock match: a few snake chains of different skins and pellets over a field tile.
engine::Image ComposeArenaPreview(int width = 1024, int height = 512);

/// Writes the sheet (with the arena preview above the grid) as PNG; false with a message on failure.
bool WriteContactSheet(const std::string& path, std::string* error = nullptr);

}  // namespace Zendrik::art
