// The animated "Loading..." label of the loading screen, the leaderboard and the network dialog.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"

class TextLoading : public engine::BehaviourT<TextLoading> {
public:
    engine::Ref<ui::Label> textLoading;
    std::string originText = "Loading";
    int numDots = 0;
    bool callOnStart = false;  // the loading screen's label starts itself

    void Start() override {
        if (callOnStart) CallStart();
    }

    void CallStart();
    void UpdateText();  // re-arms itself once a second
    KD_CALLABLE_TABLE(TextLoading) {
        KD_BIND(CallStart);
        KD_BIND(UpdateText);
    }
};
