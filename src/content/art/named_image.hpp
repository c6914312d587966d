#pragma once
// A sprite with the stable name the renderer packs and looks it up by.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/image.hpp"

namespace Zendrik::art {

struct NamedImage {
    std::string name;
    engine::Image image;
    int sliceBorder = 0;  // pixels kept unscaled on each side when drawn 9-sliced; 0: drawn whole
};

/// Paints one sprite from nothing but its own recipe, so the painters of a set may run at the
/// same time on different threads.
using Painter = std::function<NamedImage()>;

/// Runs the painters one after another, in order.
inline std::vector<NamedImage> PaintAll(const std::vector<Painter>& painters) {
    std::vector<NamedImage> out;
    out.reserve(painters.size());
    for (const Painter& paint : painters) out.push_back(paint());
    return out;
}

}  // namespace Zendrik::art
