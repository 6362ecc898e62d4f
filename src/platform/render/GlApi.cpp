// Loading of the GL entry-point table.
#include "platform/render/GlApi.h"

namespace render {

// Stops at the first name that cannot be found: entries earlier in the list are already filled by
// then, later ones are untouched. `missing` may be null, is written only on failure, and receives
// a string literal that needs no freeing.
bool GlApi::Load(ProcLookup lookup, const char** missing) {
// For Clear, "gl" and the stringised name join into "glClear", and the result is cast to that
// entry's own pointer type. The `return false` inside the macro leaves Load itself.
#define KD_GL_LOAD(type, name)                         \
    name = reinterpret_cast<type>(lookup("gl" #name)); \
    if (!name) {                                       \
        if (missing) *missing = "gl" #name;            \
        return false;                                  \
    }
    // Expands to one lookup and check per listed function, in list order, so that order decides
    // which missing name is reported.
    KD_GL_FUNCTIONS(KD_GL_LOAD)
#undef KD_GL_LOAD
    return true;
}

}  // namespace render
