// Starting the alternative of a barrier or pickup that is not shown on this pass: a barrier, a
// pickup, or a group whose direct children are pickups.
#pragma once

namespace engine {
class GameObject;
}

// Activates `other` (nothing when null) and runs its start-up decision. Alternatives that lead
// back to each other stop after a few levels instead of recursing without end.
void StartDisplay(engine::GameObject* other);
