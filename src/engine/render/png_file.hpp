#pragma once
// PNG files of engine images (screenshots, the art contact sheet).
#include <optional>
#include <string>

#include "engine/render/image.hpp"

namespace engine {

/// Writes `image` as an RGBA PNG; false with the reason in `error` when it cannot.
bool WritePng(const std::string& path, const Image& image, std::string& error);
/// Reads a PNG (any colour type) as RGBA8; none when the file is missing or not a picture.
std::optional<Image> ReadPng(const std::string& path);

}  // namespace engine
