// Stand-in bodies until this part of the hero is written.
#include "hero/HeroController.h"

void HeroController::RunFunctionItem(TypeItems /*codeItem*/, float /*pointXItems*/, bool /*useBuy*/) {  }
void HeroController::RemoveSkisItem(bool /*setAni*/) {  }
void HeroController::RemovePowerItem() {  }
void HeroController::RemoveMagnetItem(bool /*setAni*/) {  }
void HeroController::RemoveRocketItem(bool /*setAni*/) {  }
void HeroController::RemoveJumperItem(bool /*setAni*/) {  }
void HeroController::RemoveCableItem(bool /*setAni*/) {  }
void HeroController::RemoveXPointItem() {  }
void HeroController::RemoveProgress(TypeItems /*codeItem*/) {  }
void HeroController::SetAniAddMagnet() {  }
void HeroController::SetAniAddRocket() {  }
void HeroController::SetAniAddJumper() {  }
void HeroController::SetAniAddCable() {  }
void HeroController::SetAniAddBalloon() {  }
void HeroController::SetAniAddBonus() {  }
void HeroController::SetAniRemoveSkis() {  }
void HeroController::SetAniRemoveMagnet() {  }
void HeroController::SetAniRemoveJumperRocketCable() {  }
void HeroController::CreateEffectItemFly(float /*speedMore*/) {  }
void HeroController::RemoveEffectItemFly() {  }
void HeroController::UseSkis() {  }
void HeroController::UpdateXPoint() {  }
void HeroController::AudoHideChallenge() {  }
void HeroController::ResetItemUse() {  }
void HeroController::CheckCeintBlock() {  }
void HeroController::RemoveGuide() {  }
