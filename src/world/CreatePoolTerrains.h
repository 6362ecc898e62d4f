// The pool of terrain segments: every segment instance of every scene is made on the loading
// screen, one per fixed step, so the first run never waits for one. The pool object survives
// the change to the main scene.
#pragma once

#include <vector>

#include "core/Seams.h"
#include "platform/engine/Behaviour.h"
#include "world/TerrainInformation.h"

class CreatePoolTerrains : public engine::BehaviourT<CreatePoolTerrains>, public TerrainPoolBuilder {
public:
    std::vector<engine::Ref<engine::GameObject>> listTypeTerrain;  // segment templates
    std::vector<ListCodeTerrain> listSceneTerrain;                 // per scene, its code sequence
    std::vector<ListUseTerrain> listUseTerrain;                    // per scene, its instances
    int totalObject = 0;
    int runTime = 0;
    bool mesStart = false;
    int indexI = 0;
    int indexJ = 0;
    std::vector<engine::Ref<engine::GameObject>> listTerrainNow;

    void Awake() override;
    void FixedUpdate() override;

    void CallStart() override;
    // The fraction made so far, 0 before the first step and exactly 1 after the last; a pool
    // with nothing to make is complete.
    float GetPercent() const override;

private:
    engine::GameObject* TemplateFor(const std::string& code) const;
};
