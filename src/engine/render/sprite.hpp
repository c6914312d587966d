#pragma once
// The game's handle to a picture: a small value naming an entry of the SpriteRegistry.
#include <cstdint>

namespace engine {

struct Sprite {
    /// 0 is "no sprite"; real entries count from 1.
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Sprite&) const = default;
};

/// Pixels kept unscaled at each edge when a sprite is stretched 9-sliced (rounded panels).
struct SliceBorder {
    int left = 0, bottom = 0, right = 0, top = 0;
    static constexpr SliceBorder Uniform(int px) { return {px, px, px, px}; }
    constexpr bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    constexpr bool operator==(const SliceBorder&) const = default;
};

}  // namespace engine
