#include "engine/render/png_file.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

bool WritePng(const std::string& path, const Image& image, std::string& error) {
    if (image.Empty()) {
        error = "the picture is empty";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        // stb does not say why; the most useful reason is whether the file can be opened at all.
        std::ofstream probe(path, std::ios::binary | std::ios::app);
        error = probe ? "cannot write " + path : "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::optional<Image> ReadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) return std::nullopt;
    Image image(w, h);
    std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
