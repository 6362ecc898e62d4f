// Stand-in bodies until the magnet is written.
#include "world/MoveToMagnet.h"

void MoveToMagnet::DestroyMe() {}
void MoveToMagnet::Start() {}
void MoveToMagnet::FixedUpdate() {}
