#include "hero/HeroController.h"

// Takes the power-up models and timers off the hero: built by the power-ups feature.
void HeroController::ResetItemUse() {}

// Back to running in the middle lane: built by the locomotion feature.
void HeroController::ReStart() {}

// Probing the ground comes with the hero's locomotion; until then the hero stands at 0.
float HeroController::GetGroundNear() { return 0; }
