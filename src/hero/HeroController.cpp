#include "hero/HeroController.h"

// Takes the power-up models and timers off the hero: built by the power-ups feature.
void HeroController::ResetItemUse() {}

// Back to running in the middle lane: built by the locomotion feature.
void HeroController::ReStart() {}
