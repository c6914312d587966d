#pragma once
// The one shader program every quad is drawn with (GLSL ES 1.00: WebGL 1 and GL ES 2 alike):
// screen-pixel positions, a texture and a premultiplied vertex colour.
#include <GLES2/gl2.h>

#include <string>

namespace engine::gl {

struct SpriteProgram {
    GLuint program = 0;
    GLint viewportUniform = -1;
    GLint textureUniform = -1;
    static constexpr GLuint kPosition = 0, kTexCoord = 1, kColor = 2;

    /// Compiles and links; false with the driver's message in `error`.
    bool Create(std::string& error);
    void Destroy();
};

}  // namespace engine::gl
