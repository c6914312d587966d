#pragma once
// The GPU copies of the atlas pages and of the repeating (tiled) textures. Pages are uploaded
// when the atlas marks them dirty; a tiled texture is made the first time a frame draws it
// and again when its sprite's picture changes.
#include <GLES2/gl2.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine {
class TextureAtlas;
}

namespace engine::gl {

class Textures {
public:
    /// `maxSize`: the GPU's largest texture side.
    explicit Textures(int maxSize = 2048) : maxSize_(maxSize) {}
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;
    ~Textures();

    /// Uploads every dirty page.
    void SyncPages(TextureAtlas& atlas);
    /// The GL texture for a batch's texture; 0 when it cannot be made.
    GLuint Get(TextureRef ref);
    /// Deletes everything (with a current context).
    void Release();
    /// Forgets the names without deleting them: the context that owned them is gone.
    void Abandon();

private:
    std::vector<GLuint> pages_;
    struct Repeating {
        GLuint texture = 0;
        std::uint32_t revision = 0;
        bool tooLarge = false;
    };
    int maxSize_;
    std::unordered_map<std::uint32_t, Repeating> repeating_;
};

}  // namespace engine::gl
