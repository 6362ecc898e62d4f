// Stand-in bodies until the magnet is written.
#include "hero/MagnetController.h"

void MagnetController::SetupCoins(engine::GameObject&, engine::GameObject&) {}
void MagnetController::FixedUpdate() {}
