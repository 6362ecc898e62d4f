// Stand-in bodies until this part of the hero is written.
#include "hero/HeroController.h"

void HeroController::ColliderObjectSlowSpeed() {  }
void HeroController::BackHero(float /*timeMore*/) {  }
void HeroController::SetDoneBackHero() {  }
void HeroController::GetCollWhenBack() {  }
void HeroController::RebornSkis() {  }
void HeroController::ColliderWithBarrier(TypeFalling /*typeDie*/) {  }
void HeroController::ShowBoxSaveMe() {  }
void HeroController::ShowPanelCrack() {  }
void HeroController::SetStopGame() {  }
void HeroController::SetBackObjectFollow() {  }
void HeroController::ClassifyContact(const engine::Collision& /*collision*/) {  }
void HeroController::TriggerItem(engine::GameObject& /*volume*/) {  }
void HeroController::WallRide(bool /*left*/) {  }
void HeroController::SetHeroPosition(engine::Vec3 /*position*/) {  }
