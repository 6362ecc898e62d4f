#include "hero/EnemyController.h"

// Back to its run position behind the hero: built by the chaser feature.
void EnemyController::ReStart() {}
