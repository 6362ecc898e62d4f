// Switching to a context before touching its objects; several windows (a desktop GL one and an
// ES one, say) may live side by side.
#include "platform/render/GlContext.h"

#include <SDL.h>

namespace render {

bool GlContext::MakeCurrent() {
    if (!alive) return false;
    if (SDL_GL_GetCurrentContext() == sdlContext) return true;
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(sdlWindow), sdlContext) == 0;
}

}  // namespace render
