// Stand-in bodies until the shadow and the height fog are written.
#include "world/ChangeHeightFog.h"
#include "world/ShadowFixed.h"

void ShadowFixed::SetActiveShadow(bool) {}
void ShadowFixed::RemoveShadow() {}
void ShadowFixed::LateUpdate() {}
void ChangeHeightFog::ResetValue() {}
void ChangeHeightFog::Awake() {}
void ChangeHeightFog::LateUpdate() {}
