// The chaser: runs behind the hero repeating its path and status a few fixed steps late, near
// (visible) or far (hidden) by Modules::distanceEnemy, and plays a stun or catch clip at the end.
#pragma once

#include <vector>

#include "core/Seams.h"
#include "hero/StatusHero.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ClipPlayer.h"
#include "platform/engine/Math.h"

class HeroController;

class EnemyController : public engine::BehaviourT<EnemyController>, public RevivableChaser {
public:
    engine::Ref<engine::ClipPlayer> aniEnemy;
    engine::ClipPtr aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart;
    float numEditSpeed = 0.75f;
    StatusHero mesRunAniNow = StatusHero::run;
    StatusHero mesRunAniOld = StatusHero::run;
    engine::Vec3 detalPoint;
    int timeDelayFollow = 10;
    bool playAudio = true;
    // The hero's path and statuses, oldest first. Emptied, never given up, at each ReStart, so the
    // recording every fixed step allocates nothing once a run is under way.
    std::vector<engine::Vec3> stepHero;
    std::vector<StatusHero> aniHero;
    int speedMoveNearFar = 15;
    float pointZNear = -6.0f;
    float pointZFar = -25.0f;
    float pointX = 0;
    int oldDistanceEnemy = 1;
    bool mesMoveNearFar = false;
    bool overGame = false;
    engine::Ref<HeroController> myHero;
    engine::Vec3 pointNewEnemy;
    float speedMove = 1.0f;
    float pointFinalMove = 1.0f;
    int sightCheckMove = 1;

    // Virtual so the run lifecycle can be tried on a stand-in.
    void ReStart(bool firstStart) override;
    void SetNearFarPoint(bool newPointX);
    void ShowMesh();
    void HideMesh();
    void CallAniNew(const engine::ClipPtr& aniClip, StatusHero typeAni, bool loopAni, float speedMore,
                    float speedAdd, float maxSpeed);
    float CallAniMenu(const engine::ClipPtr& aniClip, float speedAni);

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    // The clip of a recorded status: run, jump or fall; other statuses play nothing.
    void PlayRunClip(StatusHero status);
    // Starts the move to the far (2) or near (1) depth.
    void MoveNearFarFollow(int distance);
};
