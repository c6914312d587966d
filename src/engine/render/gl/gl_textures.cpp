/*
 * Keeps GL textures in step with CPU pictures along two paths. Atlas pages are uploaded by
 * SyncPages and merely looked up by Get, so SyncPages has to run before Get asks for a new or
 * changed page. Tiled textures are built inside Get and cached by sprite id until the revision
 * changes. Both paths share one upload helper.
 */
#include "engine/render/gl/gl_textures.hpp"

#include "engine/core/log.hpp"
#include "engine/render/image_ops.hpp"
#include "engine/render/sprite_registry.hpp"
#include "engine/render/texture_atlas.hpp"

namespace engine::gl {
namespace {

// Passing a non-zero `existing` refills that same GL name, so a changed picture needs no delete.
// The texture is left bound on the active unit.
GLuint Upload(const Image& image, GLuint existing, GLint wrap) {
    GLuint tex = existing;
    if (!tex) glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Zoomed-out fields shrink sprites a lot; mipmaps keep them from shimmering.
    if (IsPowerOfTwo(image.width) && IsPowerOfTwo(image.height)) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glGenerateMipmap(GL_TEXTURE_2D);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return tex;
}

}  // namespace

Textures::~Textures() { Release(); }

void Textures::SyncPages(TextureAtlas& atlas) {
    const auto& pages = atlas.pages();
    if (pages_.size() < pages.size()) pages_.resize(pages.size(), 0);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A page without a GL name is uploaded even when clean, which is how pages return after
        // Abandon has emptied the list.
        if (!pages[i].dirty && pages_[i]) continue;
        pages_[i] = Upload(pages[i].pixels, pages_[i], GL_CLAMP_TO_EDGE);
        atlas.MarkUploaded(static_cast<int>(i));
    }
}

GLuint Textures::Get(TextureRef ref) {
    if (ref.kind == TextureKind::AtlasPage) return ref.index < pages_.size() ? pages_[ref.index] : 0;
    const SpriteData* data = SpriteRegistry::Instance().Get(Sprite{ref.index});
    if (!data) return 0;
    Repeating& r = repeating_[ref.index];
    // The refusal is remembered for this revision, so the log below is written once and not on
    // each frame.
    if (r.revision == data->revision && r.tooLarge) return 0;
    if (!r.texture || r.revision != data->revision) {
        r.revision = data->revision;
        // The rounded-up size is what counts: with a limit of 2048, a width of 1100 becomes 2048
        // and passes, while 2049 becomes 4096 and is refused.
        r.tooLarge = NextPowerOfTwo(data->image.width) > maxSize_ || NextPowerOfTwo(data->image.height) > maxSize_;
        if (r.tooLarge) {
            Log("Tiled texture \"{0}\" ({1}x{2}) is larger than the GPU allows; it is not drawn", data->name,
                data->image.width, data->image.height);
            return 0;
        }
        // Repeating needs power-of-two sides on the most limited GPUs, so odd sizes are resampled.
        r.texture = Upload(ResampleToPowerOfTwo(Premultiplied(data->image)), r.texture, GL_REPEAT);
    }
    return r.texture;
}

void Textures::Release() {
    for (GLuint t : pages_)
        if (t) glDeleteTextures(1, &t);
    for (auto& [id, r] : repeating_)
        if (r.texture) glDeleteTextures(1, &r.texture);
    // Dropping the deleted names makes a second Release, such as the destructor's, do nothing.
    Abandon();
}

void Textures::Abandon() {
    pages_.clear();
    repeating_.clear();
}

}  // namespace engine::gl
