#include "world/HighItemsController.h"

// Hides every coin and item of the generator: built by the pickups feature.
void HighItemsController::ResetAllItems() {}
