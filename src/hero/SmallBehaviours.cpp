// Stand-in bodies until the board and offer behaviours are written.
#include "hero/CheckUseSkis.h"
#include "hero/CooldownOffer.h"
#include "hero/PlaySparksSkis.h"

void PlaySparksSkis::PlayParticle(bool) {}
void CheckUseSkis::FixedUpdate() {}
void CooldownOffer::ShowMessageBox() {}
void CooldownOffer::UpdateTime() {}
void CooldownOffer::ButtonViewAdsClick() {}
void CooldownOffer::ButtonCloseClick() {}
void CooldownOffer::CallReward(bool) {}
