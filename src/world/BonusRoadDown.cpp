#include "world/BonusRoadDown.h"

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

void BonusRoadDown::OnEnable() {
    statusRun = false;
    CancelInvoke("StartTrap");
    runStart = runEnd = runTrap = 0;
    startRunStart = startRunEnd = startRunTrap = false;
    // A tile that dropped on an earlier pass would leave a hole in the road the next time the
    // segment is shown, so it goes back where it was laid.
    if (engine::GameObject* tile = parentTran.get()) {
        if (hasRest_)
            tile->transform().SetLocalPosition(restPosition_);
        else
            NoteRestPosition();
    }
}

// A tile added at run time gets its tile only after it was first enabled.
void BonusRoadDown::Start() {
    if (!hasRest_) NoteRestPosition();
}

void BonusRoadDown::NoteRestPosition() {
    if (engine::GameObject* tile = parentTran.get()) {
        restPosition_ = tile->transform().localPosition();
        hasRest_ = true;
    }
}

void BonusRoadDown::OnCollisionEnter(const engine::Collision& collision) {
    if (statusRun) return;
    if (engine::Random::Range(0, 100) >= percentPlay) return;
    const engine::GameObject* other = collision.gameObject;
    if (!other || other->layer != engine::Layers::NameToLayer("Trel-Hero")) return;
    statusRun = true;
    runStart = 0;
    startRunStart = true;
}

void BonusRoadDown::StartTrap() {
    runTrap = 0;
    startRunTrap = true;
}

void BonusRoadDown::MoveTile(float dy) {
    if (engine::GameObject* tile = parentTran.get()) {
        engine::Vec3 p = tile->transform().position();
        p.y += dy;
        tile->transform().SetPosition(p);
    }
}

void BonusRoadDown::Update() {
    const float dt = engine::Time::deltaTime;
    if (startRunStart) {
        if (runStart >= timeDownStart) {
            startRunStart = false;
            runEnd = 0;
            startRunEnd = true;
        } else {
            MoveTile(-speedDownStart * dt);
            runStart += dt;
        }
    } else if (startRunEnd) {
        if (runEnd >= timeDownEnd) {
            startRunEnd = false;
            Invoke("StartTrap", engine::Random::Range(timeFall.x, timeFall.y));
        } else {
            MoveTile(speedDownEnd * dt);
            runEnd += dt;
        }
    } else if (startRunTrap) {
        if (runTrap < timeDownTrap) {
            MoveTile(-speedDownTrap * dt);
            runTrap += dt;
        } else {
            startRunTrap = false;
        }
    }
}
