#include "world/BarrierController.h"

// Puts the barrier back to its segment's start: built by the barriers feature.
void BarrierController::ResetBarrier() {}
