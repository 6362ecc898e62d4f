// Drawing the batches with GL: one instanced call per scene batch, one indexed call per
// interface batch, with as little state change between them as the batches allow.
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/render/GlContext.h"
#include "platform/render/GlFrameCapture.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ShaderSources.h"

namespace render {
namespace {

// Draws instanced scene batches and interface quads with GL, into the window or a render target.
// Create builds the shader variants and buffers once; each frame then begins in OnBeginFrame,
// which picks the framebuffer standing for the window, and SubmitScene and SubmitUi upload their
// data, bind a target and issue the calls. CaptureFrame and then OnEndFrame close the frame,
// handing pictures to a reader and showing an offscreen frame. They share State, which holds the
// GL names and the context that has to be current before GL is called.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Locations as the driver reports them. A uniform that a variant does not use comes back as -1,
// which GL's uniform calls ignore, so the same code can feed every variant.
struct WorldUniforms {
    GLint view, projection, lightDirection, lightColor, ambient, lit, curved, curve, flipV, billboard,
        texture, fogColor, fogRange;
};

// One variant of the world shader (see ShaderSources.h), indexed by (textured, fogged).
struct WorldProgram {
    GlProgram program;
    WorldUniforms u{};
    // Starts at 0 while SubmitScene counts up before its first use, so the first stamp is 1 and a
    // fresh program never passes for up to date.
    std::uint64_t cameraStamp = 0;  // the SubmitScene call whose camera uniforms it holds
};

// Bit 0 is the texture, bit 1 the fog: textured and fogged gives 1 | 2 = 3.
int WorldVariant(bool textured, bool fogged) {
    return (textured ? 1 : 0) | (fogged ? 2 : 0);
}

// The order has to follow WorldVariant: entry 2 is fog without a texture.
const char* const kWorldDefines[4] = {
    "#define TEXTURED 0\n#define FOG 0\n",
    "#define TEXTURED 1\n#define FOG 0\n",
    "#define TEXTURED 0\n#define FOG 1\n",
    "#define TEXTURED 1\n#define FOG 1\n",
};

}  // namespace

struct GlRenderer::State {
    std::shared_ptr<GlContext> context;
    WorldProgram world[4];
    std::uint64_t sceneStamp = 0;
    GlProgram ui[2];  // solid, textured
    GLint uiCanvas[2] = {-1, -1};
    GLuint instanceBuffer = 0;
    GLuint uiVertexArray = 0;
    GLuint uiVertexBuffer = 0;
    GLuint uiIndexBuffer = 0;
    std::size_t uiIndexQuads = 0;  // quads the index buffer covers
    OnceFlag lostReported;
    OnceFlag noFrameReported;
    GlFrameCapture capture;
    GLuint windowFramebuffer = 0;  // what stands for the window this frame (offscreen while recorded)

    const GlApi& gl() const { return context->gl; }
    // Makes the context current before GL is used. It is asked several times a frame, so a lost
    // context is logged only the first time.
    bool Ready() {
        if (context->MakeCurrent()) return true;
        if (lostReported.First()) LogError("the window's GL context is gone; nothing more is drawn");
        return false;
    }
};

GlRenderer::GlRenderer() : state_(std::make_unique<State>()) {}

// An early return leaves a half-built renderer to its destructor. That works because names not yet
// created are still 0, which both GlProgram::Release and GL's delete calls pass over.
std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    State& s = *renderer->state_;
    s.context = window.context();
    if (!s.context->MakeCurrent()) {
        LogError("cannot make the window's GL context current; no renderer");
        return nullptr;
    }
    const GlApi& gl = s.gl();
    for (int v = 0; v < 4; ++v) {
        WorldProgram& w = s.world[v];
        if (!w.program.Build(*s.context, "world", shaders::kWorldVertex, shaders::kWorldFragment,
                             kWorldDefines[v]))
            return nullptr;
        GLuint id = w.program.id();
        WorldUniforms& u = w.u;
        u.view = gl.GetUniformLocation(id, "uView");
        u.projection = gl.GetUniformLocation(id, "uProjection");
        u.lightDirection = gl.GetUniformLocation(id, "uLightDirection");
        u.lightColor = gl.GetUniformLocation(id, "uLightColor");
        u.ambient = gl.GetUniformLocation(id, "uAmbient");
        u.lit = gl.GetUniformLocation(id, "uLit");
        u.curved = gl.GetUniformLocation(id, "uCurved");
        u.curve = gl.GetUniformLocation(id, "uCurve");
        u.flipV = gl.GetUniformLocation(id, "uFlipV");
        u.billboard = gl.GetUniformLocation(id, "uBillboard");
        u.texture = gl.GetUniformLocation(id, "uTexture");
        u.fogColor = gl.GetUniformLocation(id, "uFogColor");
        u.fogRange = gl.GetUniformLocation(id, "uFogRange");
        // A sampler's texture unit is stored in the program, and Uniform1i acts on the program in
        // use, so each one is bound here once. Unit 0 matches the ActiveTexture calls made before
        // drawing.
        gl.UseProgram(id);
        gl.Uniform1i(u.texture, 0);
    }
    for (int textured = 0; textured < 2; ++textured) {
        GlProgram& ui = s.ui[textured];
        if (!ui.Build(*s.context, "interface", shaders::kUiVertex, shaders::kUiFragment,
                      textured ? "#define TEXTURED 1\n" : "#define TEXTURED 0\n"))
            return nullptr;
        s.uiCanvas[textured] = ui.Uniform(gl, "uCanvas");
        gl.UseProgram(ui.id());
        gl.Uniform1i(ui.Uniform(gl, "uTexture"), 0);
    }
    gl.UseProgram(0);

    GLuint buffers[3] = {0, 0, 0};
    gl.GenBuffers(3, buffers);
    s.instanceBuffer = buffers[0];
    s.uiVertexBuffer = buffers[1];
    s.uiIndexBuffer = buffers[2];
    gl.GenVertexArrays(1, &s.uiVertexArray);
    // The vertex array records the index buffer binding and, with each VertexAttribPointer call,
    // the buffer bound to GL_ARRAY_BUFFER at that moment. The vertex buffer must therefore be
    // bound before the attributes are described.
    gl.BindVertexArray(s.uiVertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, s.uiVertexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIndexBuffer);
    const GLsizei stride = sizeof(UiVertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, x)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, u)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, r)));
    gl.BindVertexArray(0);
    s.capture.Start(*s.context);
    return renderer;
}

// Asks MakeCurrent directly instead of Ready, so a context that is already gone at shutdown is not
// logged. Without a current context no GL call may be made, and the names are left alone.
GlRenderer::~GlRenderer() {
    State& s = *state_;
    if (!s.context || !s.context->MakeCurrent()) return;
    const GlApi& gl = s.gl();
    for (WorldProgram& w : s.world)
        w.program.Release(gl);
    for (GlProgram& ui : s.ui)
        ui.Release(gl);
    GLuint buffers[3] = {s.instanceBuffer, s.uiVertexBuffer, s.uiIndexBuffer};
    gl.DeleteBuffers(3, buffers);
    gl.DeleteVertexArrays(1, &s.uiVertexArray);
    s.capture.Release(gl);
}

std::unique_ptr<Mesh> GlRenderer::CreateMesh(const MeshData& data) {
    return Mesh::Make(state_->context, data);
}

std::unique_ptr<Texture> GlRenderer::CreateTexture(int width, int height, TextureFormat format,
                                                   const void* pixels, TextureOptions options) {
    return Texture::Make(state_->context, width, height, format, pixels, options);
}

std::unique_ptr<RenderTarget> GlRenderer::CreateRenderTarget(int width, int height) {
    return RenderTarget::Make(state_->context, width, height);
}

void GlRenderer::Finish() {
    if (state_->Ready()) state_->gl().Finish();
}

// A null target means the window, whose size is the one the frame was begun with. The width and
// height handed back are those of the whole target, not of the picture inside it; callers need
// them to turn top-left rows into GL's bottom-left ones.
bool GlRenderer::BindTarget(const RenderTarget* target, int& width, int& height) {
    State& s = *state_;
    if (!s.Ready()) return false;
    width = target ? target->width() : frameWidth_;
    height = target ? target->height() : frameHeight_;
    if (width <= 0 || height <= 0) {
        if (s.noFrameReported.First())
            LogError("nothing drawn: call BeginFrame(width, height) before drawing");
        return false;
    }
    s.gl().BindFramebuffer(GL_FRAMEBUFFER, target ? target->glFramebuffer() : s.windowFramebuffer);
    return true;
}

// The window's view counts y from the top. In a window 1080 high, a view at y 60 with height 900
// starts at GL row 1080 - 60 - 900 = 120.
PixelRect GlRenderer::PictureArea(const RenderTarget* target, int width, int height) const {
    if (target) return {0, 0, width, height};
    const PixelRect& v = windowView();
    return {v.x, height - v.y - v.height, v.width, v.height};
}

void GlRenderer::OnBeginFrame() {
    State& s = *state_;
    // Falls back to the window's own framebuffer if the context is gone. The capture has to choose
    // before the bars are cleared, because BindTarget reads this field.
    s.windowFramebuffer = 0;
    if (s.Ready())
        s.windowFramebuffer =
            s.capture.BeginFrame(*s.context, frameWanted_, frameStamp_,
                                 PictureArea(nullptr, frameWidth_, frameHeight_), frameWidth_, frameHeight_);
    if (!fillBars_) return;
    int width = 0, height = 0;
    if (!BindTarget(nullptr, width, height)) return;
    // The whole window in the bar colour; the cameras then clear and draw their part of the
    // picture over it. Without this the bars would show whatever the last frame left there.
    const GlApi& gl = state_->gl();
    // GL's clear obeys the scissor and the write masks, so whatever earlier drawing left in them
    // is undone first; otherwise part of the window or its depth could keep old contents.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(barColor_.r, barColor_.g, barColor_.b, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

namespace {

// The camera's part of the picture in GL's bottom-left pixels, like the camera rectangle; empty
// when it covers no pixel.
PixelRect CameraPixels(const ViewRect& r, const PixelRect& area) {
    // Rounds each edge, not the width, so that cameras sharing an edge meet without a gap or an
    // overlap. In an area 101 wide split at 0.5, the edge 50.5 rounds to 51: one camera gets
    // pixels 0 to 50, the other 51 to 100. The clamp keeps a rectangle that reaches outside the
    // picture within it.
    auto px = [](float f, int size) { return std::clamp(static_cast<int>(std::lround(f * size)), 0, size); };
    int x0 = area.x + px(r.x, area.width), x1 = area.x + px(r.x + r.width, area.width);
    int y0 = area.y + px(r.y, area.height), y1 = area.y + px(r.y + r.height, area.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Clears only the camera's own part: the scissor keeps the rest of the target as it was.
void ClearCameraPixels(const GlApi& gl, const Camera& camera, const PixelRect& view) {
    if (camera.clear == ClearFlags::none) return;
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(view.x, view.y, view.width, view.height);
    gl.DepthMask(GL_TRUE);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Depth is cleared for either remaining mode, so a camera laid over another can keep the
    // colours below and still start with fresh depth.
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (camera.clear == ClearFlags::colorAndDepth) {
        const engine::Color& c = camera.clearColor;
        gl.ClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    gl.Clear(bits);
    gl.Disable(GL_SCISSOR_TEST);
}

// What every world shader variant needs to know about this camera and the world's look.
struct CameraUniforms {
    // The references make this good only within the SubmitScene call that fills it; projection and
    // direction are worked out there and held by value.
    const engine::Mat4& view;
    engine::Mat4 projection;
    const DirectionalLight& light;
    engine::Vec3 direction;
    const Fog& fog;
    const CurvedWorld& curve;
    std::uint64_t stamp;  // which SubmitScene call these belong to
};

// Switches to a variant, giving it the camera's uniforms the first time it is used for them.
void UseWorldProgram(const GlApi& gl, WorldProgram& w, const CameraUniforms& c) {
    gl.UseProgram(w.program.id());
    // Uniform values stay with their program when another is used, so a matching stamp means this
    // camera's values are already there. UseProgram comes before this return because the
    // material's uniforms, set next, also go to the program in use.
    if (w.cameraStamp == c.stamp) return;
    w.cameraStamp = c.stamp;
    const WorldUniforms& u = w.u;
    gl.UniformMatrix4fv(u.view, 1, GL_FALSE, c.view.m);
    gl.UniformMatrix4fv(u.projection, 1, GL_FALSE, c.projection.m);
    gl.Uniform3f(u.lightDirection, c.direction.x, c.direction.y, c.direction.z);
    gl.Uniform3f(u.lightColor, c.light.color.r, c.light.color.g, c.light.color.b);
    gl.Uniform3f(u.ambient, c.light.ambient.r, c.light.ambient.g, c.light.ambient.b);
    gl.Uniform3f(u.fogColor, c.fog.color.r, c.fog.color.g, c.fog.color.b);
    gl.Uniform2f(u.fogRange, c.fog.start, c.fog.end);
    gl.Uniform4f(u.curve, c.curve.horizontalBend * CurvedWorld::kScale,
                 c.curve.verticalBend * CurvedWorld::kScale, c.curve.horizontalBias, c.curve.verticalBias);
}

// The GL state the batches last asked for, so a run of similar batches changes nothing between
// them. -1 is "not set yet".
struct SceneDrawState {
    const GlApi& gl;
    WorldProgram* programs;
    const CameraUniforms& camera;
    bool bending;
    const Material* material = nullptr;
    // A bool turned into an int is 0 or 1 and never equals -1, so the first batch sets each of
    // these whatever state earlier drawing left. The struct is made anew for each SubmitScene
    // call.
    int variant = -1, blending = -1, culling = -1, frontClockwise = -1;

    // Blended batches are still tested against depth but do not write it, so one transparent
    // surface does not hide another drawn after it. Alpha has its own factors to add up coverage:
    // 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    void Blend(bool on) {
        if (int(on) == blending) return;
        blending = int(on);
        if (on) {
            gl.Enable(GL_BLEND);
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            gl.DepthMask(GL_FALSE);
        } else {
            gl.Disable(GL_BLEND);
            gl.DepthMask(GL_TRUE);
        }
    }
    void Cull(bool on) {
        if (int(on) == culling) return;
        culling = int(on);
        if (on)
            gl.Enable(GL_CULL_FACE);
        else
            gl.Disable(GL_CULL_FACE);
    }
    void FrontClockwise(bool clockwise) {
        if (int(clockwise) == frontClockwise) return;
        frontClockwise = int(clockwise);
        gl.FrontFace(clockwise ? GL_CW : GL_CCW);
    }
    void UseMaterial(const Material& m, bool fogged) {
        int wanted = WorldVariant(m.texture != nullptr, fogged);
        if (wanted != variant) {
            variant = wanted;
            UseWorldProgram(gl, programs[variant], camera);
            // The material's uniforms are kept per program, and this one may still hold another
            // material's, so they are sent again even if the material is the same as before.
            material = nullptr;
        }
        // Materials are told apart by address, so two equal ones at different addresses count as a
        // change.
        if (&m == material) return;
        material = &m;
        const WorldUniforms& u = programs[variant].u;
        if (m.texture) {
            gl.BindTexture(GL_TEXTURE_2D, m.texture->glName());
            gl.Uniform1f(u.flipV, m.texture->bottomUp() ? 1.0f : 0.0f);
        }
        gl.Uniform1f(u.lit, m.lit ? 1.0f : 0.0f);
        gl.Uniform1f(u.billboard, m.billboard ? 1.0f : 0.0f);
        gl.Uniform1f(u.curved, m.curved && bending ? 1.0f : 0.0f);
    }
};

// One instanced call: the mesh's vertices with the batch's run of the instance buffer.
void DrawInstanced(const GlApi& gl, const SceneBatch& batch) {
    const Mesh& mesh = *batch.mesh;
    gl.BindVertexArray(mesh.glVertexArray());
    // The batch's first instance is reached by moving the attribute offsets, as neither GL 3.3 nor
    // ES 3.0 has a draw call with a base instance. The pointers refer to the buffer bound to
    // GL_ARRAY_BUFFER, so SubmitScene's instance buffer must still be bound; binding a vertex
    // array does not change that. Column 2 starts 2 * 4 * 4 = 32 bytes into an instance. Enabling
    // and divisors are not set here, so the mesh's vertex array must already have them.
    std::size_t base = batch.firstInstance * sizeof(SceneInstance);
    for (int column = 0; column < 4; ++column)
        gl.VertexAttribPointer(Mesh::kFirstInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE,
                               sizeof(SceneInstance), Offset(base + column * 4 * sizeof(float)));
    gl.VertexAttribPointer(Mesh::kFirstInstanceAttribute + 4, 4, GL_FLOAT, GL_FALSE, sizeof(SceneInstance),
                           Offset(base + offsetof(SceneInstance, color)));
    gl.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.indexCount()),
                             mesh.wideIndices() ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr,
                             static_cast<GLsizei>(batch.instanceCount));
}

// A pass of batches that share their blending: the opaque ones, then the blended ones.
void DrawPass(SceneDrawState& state, std::span<const SceneBatch> pass, bool blended) {
    if (pass.empty()) return;
    state.Blend(blended);
    for (const SceneBatch& batch : pass) {
        const Material& m = *batch.material;
        state.Cull(!m.doubleSided);
        // A mirroring transform reverses the winding of the triangles. Without the switch, culling
        // would drop the faces turned to the camera and keep the far ones.
        state.FrontClockwise(batch.mirrored);
        state.UseMaterial(m, batch.fogged);
        DrawInstanced(state.gl, batch);
    }
}

}  // namespace

bool GlRenderer::BindCameraPixels(const Camera& camera, PixelRect& view) {
    int targetWidth = 0, targetHeight = 0;
    if (!BindTarget(camera.target, targetWidth, targetHeight)) return false;
    // A part of the picture, which is the whole target unless the window is letterboxed.
    view = CameraPixels(camera.viewport, PictureArea(camera.target, targetWidth, targetHeight));
    // Also keeps a zero height away from the aspect ratio that SubmitScene divides out.
    if (view.width <= 0 || view.height <= 0) return false;
    const GlApi& gl = state_->gl();
    gl.Viewport(view.x, view.y, view.width, view.height);
    ClearCameraPixels(gl, camera, view);
    return true;
}

void GlRenderer::SubmitScene(const Camera& camera, const SceneBatcher& batches) {
    State& s = *state_;
    PixelRect view;
    // This clears as well as binds, so it comes before the check for an empty list: a camera with
    // nothing to draw still clears its part.
    if (!BindCameraPixels(camera, view)) return;
    std::span<const SceneBatch> list = batches.batches();
    if (list.empty()) return;
    const GlApi& gl = s.gl();

    // Camera and world look go to each shader variant the first time it is used for this camera.
    const DirectionalLight& sun = light();
    const CameraUniforms uniforms{
        camera.view,
        camera.ProjectionMatrix(static_cast<float>(view.width) / static_cast<float>(view.height)),
        sun,
        sun.direction.Normalized(),
        fogSettings(),
        curve(),
        ++s.sceneStamp};

    std::span<const SceneInstance> instances = batches.instances();
    gl.BindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    // Replacing the whole store lets the driver hand out new memory instead of waiting for earlier
    // draws that still read the old one.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data(),
                  GL_STREAM_DRAW);

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.CullFace(GL_BACK);
    gl.ActiveTexture(GL_TEXTURE0);
    SceneDrawState state{gl, s.world, uniforms, !curve().isOff()};
    // The limit keeps first and subspan within the list. With 5 batches and transparentFrom 3,
    // batches 0 to 2 are drawn opaque and 3 and 4 blended; the opaque ones go first so that their
    // depth can hide what is blended behind them.
    const std::size_t transparentFrom = std::min(batches.transparentFrom(), list.size());
    DrawPass(state, list.first(transparentFrom), false);
    DrawPass(state, list.subspan(transparentFrom), true);
    gl.BindVertexArray(0);
    // The blended pass leaves depth writes off and a mirrored batch leaves clockwise fronts, so
    // these return to GL's defaults. The depth test stays on and culling may; SubmitUi turns both
    // off itself.
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
    gl.FrontFace(GL_CCW);
}

void GlRenderer::SubmitUi(const UiBatcher& batches, engine::Vec2 canvasSize, const RenderTarget* target) {
    State& s = *state_;
    std::span<const UiBatch> list = batches.batches();
    if (list.empty()) return;
    int width = 0, height = 0;
    if (!BindTarget(target, width, height)) return;
    const PixelRect area = PictureArea(target, width, height);
    if (area.width <= 0 || area.height <= 0) return;
    const GlApi& gl = s.gl();

    std::span<const UiVertex> vertices = batches.vertices();
    std::size_t quads = vertices.size() / 4;
    gl.BindVertexArray(s.uiVertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, s.uiVertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                  GL_STREAM_DRAW);
    if (quads > s.uiIndexQuads) {
        // Two triangles per quad; grown in steps and kept, the pattern never changes.
        std::size_t capacity = std::max<std::size_t>(quads, 2 * s.uiIndexQuads);
        std::vector<std::uint32_t> indices(capacity * 6);
        for (std::size_t q = 0; q < capacity; ++q) {
            // Each quad owns four vertices in a row; quad 1 becomes 4, 5, 6 and 4, 6, 7.
            auto v = static_cast<std::uint32_t>(q * 4);
            const std::uint32_t pattern[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
            std::memcpy(&indices[q * 6], pattern, sizeof pattern);
        }
        // Reaches uiIndexBuffer through the vertex array bound above, which carries the index
        // buffer binding.
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                      GL_STATIC_DRAW);
        s.uiIndexQuads = capacity;
    }

    gl.Viewport(area.x, area.y, area.width, area.height);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.ActiveTexture(GL_TEXTURE0);
    int program = -1, blending = -1;
    // Pixels per canvas unit, needed only for the clip rectangles because the scissor takes
    // pixels. Neither side of canvasSize may be zero.
    const float sx = static_cast<float>(area.width) / canvasSize.x;
    const float sy = static_cast<float>(area.height) / canvasSize.y;
    bool scissor = false;
    for (const UiBatch& batch : list) {
        if (batch.clipped) {
            // Canvas rectangle (top-left origin) to a pixel one (bottom-left origin).
            int left = static_cast<int>(std::lround(batch.clip.x * sx));
            int right = static_cast<int>(std::lround((batch.clip.x + batch.clip.width) * sx));
            int top = static_cast<int>(std::lround(batch.clip.y * sy));
            int bottom = static_cast<int>(std::lround((batch.clip.y + batch.clip.height) * sy));
            if (!scissor) gl.Enable(GL_SCISSOR_TEST);
            scissor = true;
            // With a canvas 1080 high on an area 720 high at y 0, a clip at y 90 with height 300
            // has its top at 60 and its bottom at 260, so the scissor starts at 720 - 260 = 460
            // and is 200 high. GL rejects a negative size and would keep the previous scissor,
            // hence the limit at 0.
            gl.Scissor(area.x + left, area.y + area.height - bottom, std::max(right - left, 0),
                       std::max(bottom - top, 0));
        } else if (scissor) {
            gl.Disable(GL_SCISSOR_TEST);
            scissor = false;
        }
        if (int(batch.blended) != blending) {
            blending = int(batch.blended);
            if (batch.blended)
                gl.Enable(GL_BLEND);
            else
                gl.Disable(GL_BLEND);
        }
        int textured = batch.texture ? 1 : 0;
        // The canvas size is stored per program, so it goes along with each switch; starting at -1
        // makes the first batch send it.
        if (textured != program) {
            program = textured;
            gl.UseProgram(s.ui[textured].id());
            gl.Uniform2f(s.uiCanvas[textured], canvasSize.x, canvasSize.y);
        }
        if (batch.texture) gl.BindTexture(GL_TEXTURE_2D, batch.texture->glName());
        // The last argument is a byte offset into the index buffer: quad 10 begins at 10 * 6 * 4 =
        // 240.
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                        Offset(batch.firstQuad * 6 * sizeof(std::uint32_t)));
    }
    // A clip on the last batch would otherwise go on cutting whatever is drawn next.
    if (scissor) gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}

// Has to run before OnEndFrame, since the capture reads its earlier offscreen frame before showing
// it. With the context gone the reader is handed nothing.
void GlRenderer::CaptureFrame(FrameReader& reader) {
    if (state_->Ready()) state_->capture.EndFrame(state_->gl(), reader);
}

void GlRenderer::OnEndFrame() {
    State& s = *state_;
    // A framebuffer other than 0 means this frame was drawn off screen and the window still needs
    // a picture; with 0 the drawing went straight into it. The reset below sends later binds of
    // the window to its own framebuffer.
    if (s.windowFramebuffer && s.Ready()) s.capture.Show(s.gl());
    s.windowFramebuffer = 0;
}

void GlRenderer::ForgetCapturedFrames() {
    state_->capture.Forget();
}

// `rgba` must have room for width * height * 4 bytes. The region counts from the top left, and the
// rows come back top first. When nothing can be bound the buffer is filled with zeros, so the
// caller does not read stale memory.
void GlRenderer::ReadRegion(const RenderTarget* target, PixelRect region, std::uint8_t* rgba) {
    State& s = *state_;
    int width = 0, height = 0;
    std::size_t rowBytes = static_cast<std::size_t>(region.width) * 4;
    if (!BindTarget(target, width, height)) {
        std::memset(rgba, 0, rowBytes * region.height);
        return;
    }
    const GlApi& gl = s.gl();
    // Packs rows without gaps, as the flip below expects. An alignment of 8 left set elsewhere
    // would pad a row of 3 pixels from 12 bytes to 16.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(region.x, height - region.y - region.height, region.width, region.height, GL_RGBA,
                  GL_UNSIGNED_BYTE, rgba);
    // GL hands rows bottom first.
    for (int top = 0, bottom = region.height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = rgba + top * rowBytes;
        std::swap_ranges(a, a + rowBytes, rgba + bottom * rowBytes);
    }
}

}  // namespace render
