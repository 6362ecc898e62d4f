// The game window and its GL context: desktop GL 3.3 core by default, OpenGL ES 3.0 on request
// (and always on Android). With no display the SDL offscreen driver gives a real context on an
// EGL pbuffer, so screenshots and GL tests work headless. Events are the input layer's; this
// class only exposes the SDL window id it needs to match them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace render {

struct GlContext;

enum class GlFlavor {
    core33,  // desktop OpenGL 3.3 core profile
    es30,    // OpenGL ES 3.0
};

struct PixelSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

struct WindowOptions {
    int width = 480;
    int height = 800;
    std::string title = "Kestrovan Dash";
#ifdef __ANDROID__
    GlFlavor flavor = GlFlavor::es30;
#else
    GlFlavor flavor = GlFlavor::core33;
#endif
    bool hidden = false;  // never shown on screen (tests, capture); offscreen driver windows always are
    bool resizable = true;
    bool vsync = true;  // ignored where the driver cannot sync (offscreen)
};

class Window {
public:
    // Opens the window and makes its context current. On any failure logs one line saying what
    // went wrong and what to do, and returns null.
    static std::unique_ptr<Window> Create(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool SetFullscreen(bool on);  // borderless desktop-sized fullscreen; leaving it restores the size
    bool IsFullscreen() const;
    PixelSize DrawableSize() const;  // the framebuffer, in pixels
    PixelSize Size() const;          // in screen coordinates (differs from the above on high-DPI screens)
    // Shows the frame drawn, then waits until the driver has finished the frame before it: a
    // driver whose swap does not wait (a software rasterizer drawing off screen) would otherwise
    // queue dozens of frames, each holding its own copy of the streamed vertices and textures.
    void Swap();
    bool MakeCurrent();
    // Refreshes waited for per swap (0: none, no vertical sync); false where the driver refuses.
    bool SetSwapInterval(int interval);
    int swapInterval() const;

    std::uint32_t sdlWindowId() const { return windowId_; }
    GlFlavor flavor() const;
    const std::string& videoDriver() const { return videoDriver_; }  // "x11", "offscreen", ...
    const std::string& glVersion() const { return glVersion_; }      // the driver's version string

    // For the renderer and the GL objects it creates.
    const std::shared_ptr<GlContext>& context() const { return context_; }

private:
    Window() = default;

    std::shared_ptr<GlContext> context_;
    std::uint32_t windowId_ = 0;
    std::string videoDriver_;
    std::string glVersion_;
    PixelSize windowedSize_;     // the size to go back to when leaving full screen
    void* lastFrame_ = nullptr;  // GLsync: the fence after the frame shown last
};

}  // namespace render
