#include "online/LoadListEnemy.h"

// Fetches the rivals of the next run: built by the score server feature.
void LoadListEnemy::CallStart() {}
