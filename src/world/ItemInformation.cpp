#include "world/ItemInformation.h"

// Decides whether the pickup is shown on this pass: built by the pickups feature.
void ItemInformation::CallStart() {}

// Clears the pickup's animation state: built by the pickups feature.
void ItemInformation::ResetItem() {}
