#include "world/BarrierController.h"

// Decides whether the barrier is present on this pass: built by the barriers feature.
void BarrierController::CallStart() {}

// Puts the barrier back to its segment's start: built by the barriers feature.
void BarrierController::ResetBarrier() {}
