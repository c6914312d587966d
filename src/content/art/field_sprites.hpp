#pragma once
// Sprites that sit in the arena itself: the border strip, the leader's crown, the boost
// glow behind a head, the boost's light along the body and the magnet booster's circle.
#include <vector>

#include "content/art/named_image.hpp"

namespace Zendrik::art {

/// Repeats along x; its inner (field) side is the top edge.
engine::Image MakeBorderStrip(bool colourSafe = false);
/// A plain white disc: the outline drawn under the player's segments in the safe palette.
engine::Image MakeOutlineDisc();
engine::Image MakeCrown();
/// White, tinted by the snake's colour at run time.
engine::Image MakeBoostGlow();
engine::Image MakeMagnetCircle();
/// A warm rim of light drawn under each segment while the snake boosts.
engine::Image MakeBoostTrail();

/// The five above with their catalogue names ("field/border", ...).
std::vector<NamedImage> MakeFieldSprites();

}  // namespace Zendrik::art
