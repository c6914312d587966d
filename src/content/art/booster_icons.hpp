#pragma once
// The four booster icons, indexed by booster id: 0 wider view, 1 food magnet,
// 2 doubled growth, 3 extra speed.
#include <vector>

#include "content/art/named_image.hpp"

namespace Zendrik::art {

inline constexpr int kBoosterCount = 4;
inline constexpr int kBoosterIconSize = 128;

std::vector<NamedImage> MakeBoosterIcons();

}  // namespace Zendrik::art
