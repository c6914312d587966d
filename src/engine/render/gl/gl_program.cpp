/*
 * Compiles and links the sprite shaders and looks up their uniforms. Create needs a current GL
 * context; it builds both shaders before linking and releases what it made when a step fails.
 */
#include "engine/render/gl/gl_program.hpp"

#include <vector>

namespace engine::gl {
namespace {

// Maps pixels to clip space, 0 to -1 and the viewport size to 1: on a 1600-pixel-wide viewport, x
// = 400 becomes -0.5.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_viewport;
varying highp vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
    v_texCoord = a_texCoord;
    v_color = a_color;
    gl_Position = vec4(a_position / u_viewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Atlas pages are 2048 texels wide and tiled textures repeat many times: medium precision
// cannot address single texels there, so texture coordinates are high precision where the GPU
// offers it.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating zero. At least one zeroed char is kept, so an absent log
    // reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

// Returns 0 on failure, which GL does not use as a shader name; the log has to be read before the
// shader is deleted.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool SpriteProgram::Create(std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute bindings take effect at link time, so they must precede glLinkProgram. Fixed
    // locations let the renderer set up its attribute pointers without querying the program.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    // An attached shader is only marked for deletion and lives until the program itself goes, so
    // this is right whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the program, so it is read before Destroy.
        error = "shader link: " + InfoLog(program, true);
        Destroy();
        return false;
    }
    viewportUniform = glGetUniformLocation(program, "u_viewport");
    textureUniform = glGetUniformLocation(program, "u_texture");
    return true;
}

void SpriteProgram::Destroy() {
    if (program) glDeleteProgram(program);
    // Zeroing the name makes a second Destroy do nothing.
    program = 0;
}

}  // namespace engine::gl
