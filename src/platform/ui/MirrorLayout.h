// Turns a laid-out piece of interface left for right, for languages read from the right: every
// rectangle under the root takes the mirrored place in its parent (anchors, pivot and position),
// and labels aligned to one side align to the other. Mirroring twice gives the layout back.
//
// A slider's inside is left alone (it places its own fill and handle by its value, filling from
// the left), as is the text inside a label: its direction comes from its own characters.
#pragma once

#include "platform/engine/GameObject.h"

namespace ui {

void MirrorLayout(engine::GameObject& root);

// Mirrors `root` when the language's direction differs from the way it is laid out now, and
// records the new way in `mirrored` (false: as built, left to right).
void LayOutForDirection(engine::GameObject& root, bool rightToLeft, bool& mirrored);

}  // namespace ui
