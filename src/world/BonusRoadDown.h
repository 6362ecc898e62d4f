// A tile of the bonus road that gives way under the hero: when the hero lands on it, it dips,
// springs back, waits a moment and then drops away. Activating the tile again (its segment is
// shown once more) puts it back in place, idle.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class BonusRoadDown : public engine::BehaviourT<BonusRoadDown> {
public:
    engine::Ref<engine::GameObject> parentTran;  // the tile that moves
    engine::Vec2 timeFall{0.1f, 0.5f};           // bounds of the pause before the drop, seconds
    float timeDownStart = 0.2f;
    float timeDownEnd = 0.4f;
    float timeDownTrap = 2.0f;
    float speedDownStart = 16.0f;
    float speedDownEnd = 8.0f;
    float speedDownTrap = 70.0f;
    bool statusRun = false;
    float runStart = 0;
    float runEnd = 0;
    float runTrap = 0;
    bool startRunStart = false;
    bool startRunEnd = false;
    bool startRunTrap = false;
    int percentPlay = 100;

    // A dropping tile is no ground for the hero.
    bool GetStatusTrap() const { return startRunTrap; }
    // Starts the final drop (called by name once the spring back and the pause are over).
    void StartTrap();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    KD_CALLABLE_TABLE(BonusRoadDown) { KD_BIND(StartTrap); }

private:
    void MoveTile(float dy);
    void NoteRestPosition();

    engine::Vec3 restPosition_;  // the tile's local position as laid
    bool hasRest_ = false;
};
