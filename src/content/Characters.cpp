// Stand-in until the cast is modelled.
#include "content/Characters.h"

namespace content {

CastTemplates BuildCastTemplates() { return {}; }

}  // namespace content
