// Window and context creation over SDL2.
#include "platform/render/Window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/engine/LayerLog.h"
#include "platform/render/GlContext.h"

namespace render {
namespace {

// Opens an SDL window with an OpenGL context that has been checked against the requested version,
// then handles its full screen, sizes, swaps and swap interval. Creation runs in a fixed order:
// video subsystem, context attributes, window, context, GL functions, version check; a failure at
// any step undoes the earlier ones and yields null. The SDL handles live in a shared GlContext
// rather than in the window, so holders of that context can outlast the window and find it marked
// dead. Swapping keeps one fence from frame to frame to limit how far drawing runs ahead.
const char* FlavorName(GlFlavor flavor) {
    return flavor == GlFlavor::es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

// SDL chooses the offscreen driver by itself when X11 and Wayland both fail, but only after
// trying them; asking for it directly when there is plainly no display is quicker and quieter.
void PreferOffscreenWithoutDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    // A driver named in the environment is left in force, even when no display is set.
    if (std::getenv("SDL_VIDEODRIVER")) return;
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
#endif
}

// "4.5 (Core Profile) Mesa 22.3.6" or "OpenGL ES 3.2 Mesa 22.3.6" -> major * 10 + minor.
int ParseVersion(const char* text) {
    // Zero stands for a missing or unreadable version and is below every version asked for, so
    // Create refuses it.
    if (!text) return 0;
    const char* p = text;
    // Skips any leading words: "OpenGL ES 3.2 Mesa 22.3.6" is read from "3.2" and gives 3 * 10 + 2
    // = 32. The numbers after it are not looked at.
    while (*p && (*p < '0' || *p > '9'))
        ++p;
    int major = 0, minor = 0;
    if (std::sscanf(p, "%d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

// Must run before SDL_CreateWindow, because SDL uses these attributes to choose the window's pixel
// format as well as to create the context. The reset drops values left by an earlier window.
void SetContextAttributes(GlFlavor flavor) {
    SDL_GL_ResetAttributes();
    if (flavor == GlFlavor::es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

void* LookUp(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

// Create stores this in the shared context as its makeCurrent function. Only the context is
// compared, so when it is already current the SDL call is skipped. False means SDL could not
// switch.
bool MakeContextCurrent(GlContext& context) {
    if (SDL_GL_GetCurrentContext() == context.sdlContext) return true;
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(context.sdlWindow), context.sdlContext) == 0;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    const char* flavorName = FlavorName(options.flavor);
    if (options.width <= 0 || options.height <= 0) {
        LogError("cannot open a %dx%d window: width and height must be positive", options.width,
                 options.height);
        return nullptr;
    }
    PreferOffscreenWithoutDisplay();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogError(
            "no video driver could start (SDL: %s). Run under a display, or set "
            "SDL_VIDEODRIVER=offscreen to render without one.",
            SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // Copied because SDL owns the name, while the messages below and the finished window need it
    // later.
    std::string driverName = driver ? driver : "?";

    SetContextAttributes(options.flavor);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!sdlWindow) {
        LogError(
            "could not open a %dx%d window for %s on the '%s' video driver (SDL: %s). Install "
            "Mesa's GL drivers (libgl1-mesa-dri libegl-mesa0) or update the graphics driver.",
            options.width, options.height, flavorName, driverName.c_str(), SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext sdlContext = SDL_GL_CreateContext(sdlWindow);
    if (!sdlContext) {
        LogError(
            "the '%s' video driver offers no %s context (SDL: %s). Update the graphics driver "
            "or Mesa (libgl1-mesa-dri), or try SDL_VIDEODRIVER=offscreen.",
            driverName.c_str(), flavorName, SDL_GetError());
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }

    auto context = std::make_shared<GlContext>();
    context->flavor = options.flavor;
    context->sdlWindow = sdlWindow;
    context->sdlContext = sdlContext;
    context->alive = true;
    context->makeCurrent = MakeContextCurrent;
    const char* missing = nullptr;
    int version = 0;
    const char* versionText = nullptr;
    // Needs a current context, which SDL_GL_CreateContext has just provided. On failure `missing`
    // names the function reported in the log.
    bool loaded = context->gl.Load(&LookUp, &missing);
    if (loaded) {
        versionText = reinterpret_cast<const char*>(context->gl.GetString(GL_VERSION));
        version = ParseVersion(versionText);
    }
    // Same scale as ParseVersion: a driver giving 4.5 scores 45 and passes for 33, while ES 2.0
    // scores 20 and fails for 30.
    int wanted = options.flavor == GlFlavor::es30 ? 30 : 33;
    if (!loaded || version < wanted) {
        if (!loaded)
            LogError("the %s context lacks %s; update the graphics driver or Mesa (libgl1-mesa-dri).",
                     flavorName, missing);
        else
            LogError(
                "asked for %s but the driver gave '%s'; update the graphics driver or Mesa "
                "(libgl1-mesa-dri).",
                flavorName, versionText ? versionText : "no version");
        SDL_GL_DeleteContext(sdlContext);
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The result is ignored, so a driver that cannot sync still gets a window.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<Window> window(new Window());
    window->context_ = std::move(context);
    window->windowId_ = SDL_GetWindowID(sdlWindow);
    window->videoDriver_ = std::move(driverName);
    window->glVersion_ = versionText;
    return window;
}

// The fence goes first, since deleting it needs the context current; then the context is released
// and deleted before its window. Others may still share the GlContext, so it is marked dead and
// its handles are cleared. The last call balances the SDL_InitSubSystem in Create.
Window::~Window() {
    auto* sdlWindow = static_cast<SDL_Window*>(context_->sdlWindow);
    if (lastFrame_ && context_->MakeCurrent()) context_->gl.DeleteSync(static_cast<GLsync>(lastFrame_));
    if (SDL_GL_GetCurrentContext() == context_->sdlContext) SDL_GL_MakeCurrent(sdlWindow, nullptr);
    SDL_GL_DeleteContext(context_->sdlContext);
    SDL_DestroyWindow(sdlWindow);
    context_->alive = false;
    context_->sdlContext = nullptr;
    context_->sdlWindow = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::SetFullscreen(bool on) {
    auto* sdlWindow = static_cast<SDL_Window*>(context_->sdlWindow);
    const bool wasFullscreen = IsFullscreen();
    // Saved only on the way in from a window. A second call with `on` true would otherwise
    // overwrite, say, 480x800 with the desktop's size, and leaving would restore the wrong one.
    if (on && !wasFullscreen) SDL_GetWindowSize(sdlWindow, &windowedSize_.width, &windowedSize_.height);
    if (SDL_SetWindowFullscreen(sdlWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogError("could not %s fullscreen (SDL: %s); staying as it is.", on ? "enter" : "leave",
                 SDL_GetError());
        return false;
    }
    // Without a window manager (a bare X server) SDL keeps reporting the desktop's size after
    // leaving full screen; asking for the old size back puts the window and its size right.
    if (!on && wasFullscreen && windowedSize_.width > 0 && windowedSize_.height > 0)
        SDL_SetWindowSize(sdlWindow, windowedSize_.width, windowedSize_.height);
    return true;
}

bool Window::IsFullscreen() const {
    auto* sdlWindow = static_cast<SDL_Window*>(context_->sdlWindow);
    // The desktop flag includes SDL's plain full-screen bit, so a non-zero result covers both
    // kinds of full screen.
    return (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

PixelSize Window::DrawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(context_->sdlWindow), &size.width, &size.height);
    return size;
}

PixelSize Window::Size() const {
    PixelSize size;
    SDL_GetWindowSize(static_cast<SDL_Window*>(context_->sdlWindow), &size.width, &size.height);
    return size;
}

// Swap N waits on the fence left by swap N-1, then leaves its own for swap N+1. The first swap has
// no fence and does not wait.
void Window::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(context_->sdlWindow));
    if (!context_->MakeCurrent()) return;
    const GlApi& gl = context_->gl;
    // At most one frame waits behind the one being drawn. A driver that takes longer than the
    // bound is not waited for further: the game goes on, only its queue is longer.
    constexpr GLuint64 kBoundNs = 250'000'000;
    if (lastFrame_) {
        auto* previous = static_cast<GLsync>(lastFrame_);
        // The flush bit sends pending commands to the driver, without which the fence might never
        // be reached. The bound is 0.25 s, and the fence is deleted whether it was reached or not.
        gl.ClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kBoundNs);
        gl.DeleteSync(previous);
    }
    // If no fence can be made this is null, and the next swap simply skips its wait.
    lastFrame_ = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// The interval belongs to the current context, so that context is made current first.
bool Window::SetSwapInterval(int interval) {
    if (!context_->MakeCurrent()) return false;
    return SDL_GL_SetSwapInterval(interval) == 0;
}

// Zero also comes back when the context cannot be made current, so it does not by itself prove
// that sync is off.
int Window::swapInterval() const {
    if (!context_->MakeCurrent()) return 0;
    return SDL_GL_GetSwapInterval();
}

bool Window::MakeCurrent() {
    return context_->MakeCurrent();
}

GlFlavor Window::flavor() const {
    return context_->flavor;
}

}  // namespace render
