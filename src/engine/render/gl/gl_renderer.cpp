/*
 * Draws the frame that FrameBuilder produces using GL ES 2. Render uploads atlas changes, streams
 * the vertices and indices into two buffers, then issues a draw call per batch whose texture is
 * available. Once a lost context is noticed, Render does nothing until Recreate succeeds with a
 * new context current. The GL calls, including those in the destructor, need the renderer's
 * context to be current.
 */
#include "engine/render/gl/gl_renderer.hpp"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/application.hpp"
#include "engine/render/gl/gl_program.hpp"
#include "engine/render/gl/gl_textures.hpp"

namespace engine::gl {
namespace {

// Reported by contexts created with robustness; plain GL ES 2 headers do not name it.
constexpr GLenum kContextLost = 0x0507;

}  // namespace

// Holds the GL objects, with two ways to let go of them: Destroy deletes them in a live context,
// while Abandon only forgets their names.
struct GlRenderer::Gpu {
    explicit Gpu(int maxTextureSize) : textures(maxTextureSize) {}
    SpriteProgram program;
    GLuint vertexBuffer = 0, indexBuffer = 0;
    Textures textures;

    bool Create(std::string& error) {
        if (!program.Create(error)) return false;
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        return true;
    }
    void Destroy() {
        textures.Release();
        if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
        if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
        vertexBuffer = indexBuffer = 0;
        program.Destroy();
    }
    // After a context loss the old names mean nothing, and in a new context the same numbers could
    // belong to other objects, so nothing is deleted here.
    void Abandon() {
        textures.Abandon();
        vertexBuffer = indexBuffer = 0;
        program.program = 0;
    }
};

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    if (maxTexture < 512) {
        error = "the GPU's textures are limited to " + std::to_string(maxTexture) + " pixels";
        return nullptr;
    }
    // A GPU limit of 8192 gives a largest texture of 4096 and pages of 2048; a limit of 1024 gives
    // 1024 for both.
    auto gpu = std::make_unique<Gpu>(std::min(maxTexture, 4096));
    if (!gpu->Create(error)) return nullptr;
    TextureAtlas::Settings settings;
    settings.maxTextureSize = std::min(maxTexture, 4096);
    settings.pageSize = std::min(maxTexture, 2048);
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(gpu), settings));
}

GlRenderer::GlRenderer(std::unique_ptr<Gpu> gpu, TextureAtlas::Settings settings)
    : builder_(settings), gpu_(std::move(gpu)) {}

GlRenderer::~GlRenderer() {
    if (contextLost_) gpu_->Abandon();
    else gpu_->Destroy();
}

// Builds new GL objects while the CPU-side atlas survives. On failure contextLost_ keeps its
// value, so a renderer waiting after a loss stays idle.
bool GlRenderer::Recreate(std::string& error) {
    gpu_->Abandon();
    // The new context holds none of the old textures, so each page has to be uploaded again.
    builder_.atlas().MarkAllDirty();
    if (!gpu_->Create(error)) return false;
    contextLost_ = false;
    return true;
}

void GlRenderer::Render(const Runtime& runtime) {
    lastDrawCalls_ = 0;
    if (contextLost_) return;  // nothing can be drawn until the host makes a new context
    const DrawList& list = builder_.Build(runtime);
    Gpu& g = *gpu_;
    // Build may have changed atlas pages, so they are brought up to date before a batch samples
    // them.
    g.textures.SyncPages(builder_.atlas());

    glViewport(0, 0, Screen::width(), Screen::height());
    const Color bg = list.clearColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!list.batches().empty()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // textures and colours are premultiplied
        glUseProgram(g.program.program);
        glUniform2f(g.program.viewportUniform, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        // The sampler reads texture unit 0, the unit made active next.
        glUniform1i(g.program.textureUniform, 0);
        glActiveTexture(GL_TEXTURE0);

        glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
        // Both buffers are refilled whole each frame; the stream hint tells the driver that the
        // data is short-lived.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(Vertex)),
                     list.vertices().data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint16_t)),
                     list.indices().data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(SpriteProgram::kPosition);
        glEnableVertexAttribArray(SpriteProgram::kTexCoord);
        glEnableVertexAttribArray(SpriteProgram::kColor);

        for (const DrawBatch& b : list.batches()) {
            const GLuint texture = g.textures.Get(b.texture);
            // A batch without a texture is skipped and not counted in lastDrawCalls_.
            if (!texture) continue;
            glBindTexture(GL_TEXTURE_2D, texture);
            // GL ES 2 has no base vertex: the attribute pointers move to the batch instead.
            const std::size_t base = static_cast<std::size_t>(b.firstVertex) * sizeof(Vertex);
            // A Vertex takes 20 bytes, so a batch starting at vertex 100 reads positions from byte
            // 2000, texture coordinates from 2008 and colours from 2016.
            glVertexAttribPointer(SpriteProgram::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
            glVertexAttribPointer(SpriteProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
            // GL_TRUE scales each colour byte from 0–255 to 0–1 for the shader.
            glVertexAttribPointer(SpriteProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(base + offsetof(Vertex, color)));
            // The offset is in bytes: firstIndex 6 starts at byte 12.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint16_t)));
            ++lastDrawCalls_;
        }
    }
    // Loss is noticed only after drawing, so the next Render is the first to be skipped.
    if (glGetError() == kContextLost) contextLost_ = true;
}

Image GlRenderer::ReadFrame() const {
    const int w = Screen::width(), h = Screen::height();
    Image bottomUp(w, h);
    // Rows of four-byte pixels are multiples of 4 at any width, so this alignment adds no padding
    // and the buffer's size matches.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.rgba.data());
    Image out(w, h);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // GL returns the bottom row first and the image wants the top row first: with h = 3,
        // output row 0 comes from row 2.
        std::copy_n(bottomUp.rgba.data() + static_cast<std::size_t>(h - 1 - y) * row, row,
                    out.rgba.data() + static_cast<std::size_t>(y) * row);
    }
    // Blending also writes the framebuffer's alpha, so alpha is set to 255 rather than kept as
    // read.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the window is opaque
    return out;
}

}  // namespace engine::gl
