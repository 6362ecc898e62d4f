// The owner of the game's advertisements. The rest of the advertising layer (banner, native ad,
// rewarded video and the desktop house ads) is built on this class with the ads feature.
#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"

class ADSController : public engine::BehaviourT<ADSController> {
public:
    static inline ADSController* Instance = nullptr;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void ShowInterstitial();
    // Loads and shows a rewarded video; `callReward(true)` only when it was watched to the end.
    void RequestRewardBasedVideo(std::function<void(bool)> callReward);
};
