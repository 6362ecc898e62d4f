// Switching to a context before touching its objects; several windows (a desktop GL one and an
// ES one, say) may live side by side. The switch itself is the window's (SDL's).
#include "platform/render/GlContext.h"

namespace render {

bool GlContext::MakeCurrent() {
    return alive && makeCurrent && makeCurrent(*this);
}

}  // namespace render
