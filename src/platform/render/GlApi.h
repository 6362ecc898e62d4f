// The GL entry points the renderer uses, loaded by name through the context's proc-address
// function. Private to src/platform/render: only its .cpp files include this header.
//
// Every function here exists in both desktop GL 3.3 core and OpenGL ES 3.0, so one renderer
// serves the desktop build and a later Android build. Adding a call means adding one line to
// the list below.
#pragma once

#include <GL/glcorearb.h>

namespace render {

// clang-format off
#define KD_GL_FUNCTIONS(X)                                                   \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                 \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                   \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                       \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                             \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                           \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                     \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                             \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                         \
    X(PFNGLBUFFERDATAPROC, BufferData)                                       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)               \
    X(PFNGLCLEARPROC, Clear)                                                 \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                       \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                               \
    X(PFNGLCOLORMASKPROC, ColorMask)                                         \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                 \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                 \
    X(PFNGLCREATESHADERPROC, CreateShader)                                   \
    X(PFNGLCULLFACEPROC, CullFace)                                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                       \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                 \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                     \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                   \
    X(PFNGLDELETESYNCPROC, DeleteSync)                                       \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                               \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                       \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                         \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                         \
    X(PFNGLDISABLEPROC, Disable)                                             \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                       \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                   \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                 \
    X(PFNGLENABLEPROC, Enable)                                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)             \
    X(PFNGLFENCESYNCPROC, FenceSync)                                         \
    X(PFNGLFINISHPROC, Finish)                                               \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)             \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                   \
    X(PFNGLFRONTFACEPROC, FrontFace)                                         \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                       \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                             \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                           \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                     \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                             \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                   \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                           \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                     \
    X(PFNGLGETSTRINGPROC, GetString)                                         \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                     \
    X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)                               \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                     \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                       \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                     \
    X(PFNGLSCISSORPROC, Scissor)                                             \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                   \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                       \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                 \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                               \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                 \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                         \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                         \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                         \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                         \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                         \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                           \
    X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)                                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                       \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                     \
    X(PFNGLVIEWPORTPROC, Viewport)
// clang-format on

struct GlApi {
// Turns each list line into a data member: X(PFNGLCLEARPROC, Clear) becomes `PFNGLCLEARPROC Clear
// = nullptr;`. Callers write gl.Clear(...), which looks like a method call but goes through the
// pointer. The null default matters because calling an entry before Load has filled it is
// undefined behaviour, and nothing here checks for it. The name in the list must be the GL name
// without its "gl" prefix, since Load builds the lookup string from it, and the type must match
// that function: the cast in Load would hide a mismatch from the compiler.
#define KD_GL_MEMBER(type, name) type name = nullptr;
    // The same list is expanded again in Load, so a function cannot be declared here without being
    // looked up there. That also makes every entry mandatory: a line naming a function that some
    // supported driver lacks makes Load fail as a whole on that driver, not just for that call.
    // The members are plain pointers, so copying the table copies the addresses. On some platforms
    // the addresses belong to the context that was current during the lookup, so each context
    // needs a table of its own, loaded while that context is current.
    KD_GL_FUNCTIONS(KD_GL_MEMBER)
#undef KD_GL_MEMBER

    using ProcLookup = void* (*)(const char* name);

    // Fills every entry through `lookup` ("gl" + name). On failure names the first missing
    // function in `missing` and returns false; the table must not be used then.
    bool Load(ProcLookup lookup, const char** missing);
};

}  // namespace render
