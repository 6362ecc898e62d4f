#include "hero/EnemyController.h"

#include <algorithm>

#include "core/Modules.h"
#include "core/SoundCues.h"
#include "hero/HeroController.h"
#include "platform/engine/Time.h"

using engine::Vec3;

namespace {
// The chaser records and follows only while a run is under way and time runs.
bool ChaserRuns() {
    if (engine::Time::timeScale == 0) return false;
    const StatusGame s = Modules::statusGame;
    return s != StatusGame::menu && s != StatusGame::start && s != StatusGame::pause;
}

bool Fall(StatusHero s) {
    return s == StatusHero::fall;
}
}  // namespace

void EnemyController::Start() {
    // Every clip finds its bones now, so the run's frames allocate nothing.
    if (engine::ClipPlayer* player = aniEnemy.get())
        for (const engine::ClipPtr* clip : {&aniRun, &aniJump, &aniFall, &aniStan, &aniAttack, &aniIdleStart})
            player->Prepare(*clip);
    // Waiting on the menu until the run begins.
    CallAniNew(aniIdleStart, StatusHero::idle, true, 1.0f, 0.0f, -1.0f);
}

void EnemyController::ReStart(bool firstStart) {
    overGame = false;
    // Emptied, not given up: the path is recorded every fixed step and must not allocate.
    stepHero.clear();
    aniHero.clear();
    const std::size_t slots = std::size_t(std::max(timeDelayFollow, 0)) + 1;
    stepHero.reserve(slots);
    aniHero.reserve(slots);
    SetNearFarPoint(true);
    myHero = nullptr;
    if (engine::GameObject* hero = Modules::mainCharacter.get())
        myHero = hero->GetComponent<HeroController>();
    if (HeroController* hero = myHero.get())
        detalPoint = hero->transform().position() - transform().position();
    if (!firstStart)
        CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
    const Vec3 now = transform().position();
    const float x = newPointX ? pointX : now.x;
    float y = now.y;
    if (const engine::GameObject* hero = Modules::mainCharacter.get()) y = hero->transform().position().y;
    const bool near = Modules::distanceEnemy < 2;
    const Vec3 place{x, y, near ? pointZNear : pointZFar};
    transform().SetPosition(place);
    pointNewEnemy = place;
    if (near)
        ShowMesh();
    else
        HideMesh();
}

void EnemyController::ShowMesh() {
    // The chaser never shows on the bonus road.
    if (Modules::useBonus) return;
    for (engine::GameObject* child : transform().children())
        child->SetActive(true);
}

void EnemyController::HideMesh() {
    for (engine::GameObject* child : transform().children())
        child->SetActive(false);
}

void EnemyController::CallAniNew(const engine::ClipPtr& aniClip, StatusHero typeAni, bool loopAni,
                                 float speedMore, float speedAdd, float maxSpeed) {
    engine::ClipPlayer* player = aniEnemy.get();
    if (!player || !aniClip) return;
    mesRunAniNow = typeAni;
    float speed = numEditSpeed * speedMore + speedAdd;
    if (maxSpeed != -1.0f && speed > maxSpeed) speed = maxSpeed;
    player->Play(aniClip, speed, loopAni ? engine::WrapMode::loop : engine::WrapMode::once);
}

float EnemyController::CallAniMenu(const engine::ClipPtr& aniClip, float speedAni) {
    engine::ClipPlayer* player = aniEnemy.get();
    if (!player || !aniClip || speedAni == 0) return 0;
    player->Play(aniClip, speedAni, engine::WrapMode::loop);
    return aniClip->length / speedAni;
}

void EnemyController::FixedUpdate() {
    if (!ChaserRuns()) return;
    HeroController* hero = myHero.get();
    if (!hero) return;
    stepHero.push_back(hero->transform().position());
    aniHero.push_back(hero->statusHero);
    if (int(stepHero.size()) < timeDelayFollow) return;

    const Vec3 p = stepHero.front() - detalPoint;
    const float z = transform().position().z;
    // After a crash the chaser lines up with the lane the hero bounced back to.
    const float x = Modules::statusGame == StatusGame::over ? hero->GetOldPoint().x : p.x;
    pointNewEnemy = {x, p.y, z};
    mesRunAniNow = aniHero.front();
    stepHero.erase(stepHero.begin());
    aniHero.erase(aniHero.begin());
}

void EnemyController::PlayRunClip(StatusHero status) {
    switch (status) {
        case StatusHero::run:
            CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
            break;
        case StatusHero::jump:
            CallAniNew(aniJump, StatusHero::jump, false, 1.0f, 0.0f, -1.0f);
            break;
        case StatusHero::fall:
            CallAniNew(aniFall, StatusHero::fall, false, 1.0f, 0.0f, -1.0f);
            break;
        default:
            break;
    }
}

void EnemyController::MoveNearFarFollow(int distance) {
    speedMove = float(speedMoveNearFar) * Modules::speedGame;
    if (distance == 2) {
        if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
        pointFinalMove = pointZFar;
        sightCheckMove = -1;
    } else if (distance == 1) {
        if (playAudio) {
            Modules::PlayAudioClipFree(Modules::audioPoNear, false);
            const engine::GameObject* hero = Modules::mainCharacter.get();
            SoundCues::Heard(SoundCue::chaserNear,
                             hero ? SoundCues::SideOf(transform().position().x,
                                                      hero->transform().position().x, CueSide::behind)
                                  : CueSide::behind);
        }
        pointFinalMove = pointZNear;
        sightCheckMove = 1;
        ShowMesh();
    }
    mesMoveNearFar = true;
}

void EnemyController::Update() {
    if (!ChaserRuns()) return;
    const StatusGame status = Modules::statusGame;
    const float dt = engine::Time::deltaTime;

    // 1. The end of the run: stunned or catching, once.
    if ((status == StatusGame::over || status == StatusGame::stop) && !overGame) {
        if (HeroController* hero = myHero.get()) {
            switch (hero->statusHero) {
                case StatusHero::fallC:
                    CallAniNew(aniAttack, StatusHero::fallC, false, 1.0f, 0.0f, -1.0f);
                    break;
                case StatusHero::fallB:
                    CallAniNew(aniStan, StatusHero::fallB, false, 1.0f, 0.0f, -1.0f);
                    break;
                case StatusHero::fallA:
                    CallAniNew(aniStan, StatusHero::fallA, false, 1.0f, 0.0f, -1.0f);
                    break;
                default:
                    break;
            }
        }
        overGame = true;
    }

    // 2. The distance counter changed: move near or far. The catch (0) is placed by the crash.
    if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) {
        oldDistanceEnemy = Modules::distanceEnemy;
        MoveNearFarFollow(oldDistanceEnemy);
    }

    // 3. The near/far move, retargeted from wherever the chaser is when the counter changes.
    if (mesMoveNearFar) {
        const Vec3 now = transform().position();
        const Vec3 moved = engine::MoveTowards(now, {now.x, now.y, pointFinalMove}, speedMove * dt);
        transform().SetPosition(moved);
        if (!((pointFinalMove - moved.z) * float(sightCheckMove) > 0)) {
            mesMoveNearFar = false;
            if (sightCheckMove < 0) HideMesh();
        }
    }

    // 4. Follow the recorded path sideways and up.
    const Vec3 now = transform().position();
    const float t = std::min(1.0f, 20.0f * dt);
    transform().SetPosition(
        {engine::Lerp(now.x, pointNewEnemy.x, t), engine::Lerp(now.y, pointNewEnemy.y, t), now.z});

    // 5. Show the status the hero had a few steps ago.
    if (status == StatusGame::play && mesRunAniNow != mesRunAniOld) {
        PlayRunClip(mesRunAniNow);
        mesRunAniOld = mesRunAniNow;
    }

    // 6. A clip that has ended starts again while its status lasts; a fall stays down.
    if (status != StatusGame::over) {
        const engine::ClipPlayer* player = aniEnemy.get();
        if (player && !player->isPlaying() && !Fall(mesRunAniNow)) PlayRunClip(mesRunAniNow);
    }
}
