#pragma once
// Field backgrounds ("pits"): dark tiles that repeat seamlessly under the whole arena, so
// snakes and pellets stay the brightest things on screen.
#include <vector>

#include "content/art/named_image.hpp"

namespace Zendrik::art {

inline constexpr int kPitTileSize = 256;

/// Every pit background, indexed by pit skin id; names are the backgrounds' own ("hex", ...).
std::vector<NamedImage> MakePitBackgrounds();
/// One painter per background, by pit skin id.
std::vector<Painter> PitPainters();

}  // namespace Zendrik::art
