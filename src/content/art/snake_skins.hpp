#pragma once
// The snake skins: for each skin id, a head sprite (eyes looking toward +x, the way the
// snake moves) and a body-segment disc that overlaps its neighbours in a chain.
#include <string>
#include <vector>

#include "engine/render/image.hpp"

namespace Zendrik::art {

struct SnakeSkinArt {
    std::string name;
    engine::Image head;
    engine::Image body;
};

inline constexpr int kSnakeSpriteSize = 128;

/// Every skin, indexed by skin id; heads and bodies always come in pairs.
std::vector<SnakeSkinArt> MakeSnakeSkins();
int SnakeSkinCount();
/// One skin by id (0 .. SnakeSkinCount() - 1), painted on its own.
SnakeSkinArt MakeSnakeSkin(int skinId);

}  // namespace Zendrik::art
