// The loading screen: starts the terrain pool, fills the progress bar as the pool grows, closes
// the transition panel and then loads the main scene. Every step is a deferred call by name.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"

class LoadController : public engine::BehaviourT<LoadController> {
public:
    std::string nameSceneLoad = "MainGame";
    engine::Ref<engine::GameObject> poolTerrains;
    engine::Ref<engine::GameObject> poolOthers;
    engine::Ref<ui::Image> imgProgress;
    engine::Color colorStart{0.95f, 0.55f, 0.1f, 1};
    engine::Color colorEnd{0.3f, 0.85f, 0.25f, 1};
    engine::Ref<engine::GameObject> effectPanel;

    void Start() override;

    void CallStart();
    void CallRun();
    void CheckProgress();
    void NextScene();
    KD_CALLABLE_TABLE(LoadController) {
        KD_BIND(CallStart);
        KD_BIND(CallRun);
        KD_BIND(CheckProgress);
        KD_BIND(NextScene);
    }

private:
    float PoolPercent() const;
};
