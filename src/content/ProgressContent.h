// The progress kept on the score server: the keeper that posts it, and the settings dialog's
// line with the recovery code.
#pragma once

#include "platform/engine/GameObject.h"

namespace content {

// The line across `panel`, centred `fromBottom` above the panel's lower edge, and the box for
// another device's code over the whole `dialog`.
void BuildRecoveryCodeLine(engine::GameObject* dialog, engine::GameObject* panel, float fromBottom);
// The keeper, on an object of its own under `parent`, which stays active for the whole scene.
void BuildProgressKeeper(engine::GameObject& parent);

}  // namespace content
