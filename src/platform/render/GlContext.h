// The state one GL context shares with everything created in it: the loaded entry points and
// whether the context still exists. Private to src/platform/render.
//
// Meshes, textures and render targets hold a shared pointer to this, so they can be destroyed
// in any order relative to their window: once the window (and with it the context, which frees
// every GL object it owns) is gone, their destructors skip the GL calls.
#pragma once

#include "platform/render/GlApi.h"
#include "platform/render/Window.h"

namespace render {

struct GlContext {
    GlApi gl;
    GlFlavor flavor = GlFlavor::core33;
    void* sdlWindow = nullptr;   // SDL_Window*
    void* sdlContext = nullptr;  // SDL_GLContext
    bool alive = false;
    // The window's way to make its context current (set by the window that made it), so that
    // what only draws into a context never links the window's library.
    bool (*makeCurrent)(GlContext&) = nullptr;

    // Makes this context current on the calling thread if it is not already. False once the
    // context is gone or SDL refuses.
    bool MakeCurrent();
};

}  // namespace render
