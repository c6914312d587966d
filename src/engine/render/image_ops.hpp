#pragma once
// Preparing pictures for the GPU: premultiplied alpha, and power-of-two sizes (the most limited
// GPUs, WebGL 1 among them, repeat and mipmap only textures whose sides are powers of two).
#include "engine/render/image.hpp"

namespace engine {

bool IsPowerOfTwo(int v);
int NextPowerOfTwo(int v);
/// The picture bilinearly resized to the next power of two on each side (a copy when it
/// already is one). Edges wrap, since the result is meant to repeat seamlessly.
Image ResampleToPowerOfTwo(const Image& image);
/// The picture with red, green and blue multiplied by alpha (what the renderer blends with).
Image Premultiplied(const Image& image);

}  // namespace engine
