// A linked shader program, built from one source body for either GL flavour. Private to
// src/platform/render.
#pragma once

#include "platform/render/GlContext.h"

namespace render {

class GlProgram {
public:
    // The line(s) put in front of every shader body for `flavor`.
    static const char* Header(GlFlavor flavor);

    // Compiles and links, with `defines` ("#define X 1" lines) after the header of both
    // stages. On failure logs the driver's log once, naming the shader, and returns false.
    bool Build(const GlContext& context, const char* name, const char* vertexBody, const char* fragmentBody,
               const char* defines = "");
    void Release(const GlApi& gl);

    GLint Uniform(const GlApi& gl, const char* name) const { return gl.GetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

}  // namespace render
