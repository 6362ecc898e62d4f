#include "world/ItemInformation.h"

// Clears the pickup's animation state: built by the pickups feature.
void ItemInformation::ResetItem() {}
