// Shader compilation and linking.
#include "platform/render/GlProgram.h"

#include "platform/engine/LayerLog.h"

namespace render {
namespace {

// Turns a pair of shader bodies into one linked GL program. Build sends each stage through
// Compile, which puts the flavour's header and the caller's defines in front of the body, then
// links the two and keeps the program's name in id_. A failure at either step logs the driver's
// message, deletes what was created on the way and leaves id_ as it was.
const char* FlavorName(GlFlavor flavor) {
    return flavor == GlFlavor::es30 ? "GLSL ES 3.00" : "GLSL 3.30 core";
}

GLuint Compile(const GlContext& context, GLenum stage, const char* name, const char* defines,
               const char* body) {
    const GlApi& gl = context.gl;
    // The header has to come first, since GLSL allows only white space and comments before
    // #version. The null length array passed below makes GL read each part up to its terminating
    // zero.
    const char* parts[3] = {GlProgram::Header(context.flavor), defines, body};
    GLuint shader = gl.CreateShader(stage);
    gl.ShaderSource(shader, 3, parts, nullptr);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = "";
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    LogError("the %s %s shader does not compile as %s: %s", name,
             stage == GL_VERTEX_SHADER ? "vertex" : "fragment", FlavorName(context.flavor), log);
    gl.DeleteShader(shader);
    return 0;
}

}  // namespace

const char* GlProgram::Header(GlFlavor flavor) {
    return flavor == GlFlavor::es30 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                    : "#version 330 core\n";
}

bool GlProgram::Build(const GlContext& context, const char* name, const char* vertexBody,
                      const char* fragmentBody, const char* defines) {
    const GlApi& gl = context.gl;
    GLuint vertex = Compile(context, GL_VERTEX_SHADER, name, defines, vertexBody);
    if (!vertex) return false;
    GLuint fragment = Compile(context, GL_FRAGMENT_SHADER, name, defines, fragmentBody);
    if (!fragment) {
        gl.DeleteShader(vertex);
        return false;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.LinkProgram(program);
    // GL only marks an attached shader for deletion and frees it along with the program, so this
    // covers both outcomes of the link.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = "";
        gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
        LogError("the %s shaders do not link as %s: %s", name, FlavorName(context.flavor), log);
        gl.DeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

// Clearing the name turns a second call into a no-op.
void GlProgram::Release(const GlApi& gl) {
    if (id_) gl.DeleteProgram(id_);
    id_ = 0;
}

}  // namespace render
