// What a pickup is and how its segment shows it: the kind, the chance that it is there, its
// alternative, the model that spins and whether it floats at flight height. The fields are the
// segment data; the per-step behaviour comes with the pickups feature.
#pragma once

#include <string>

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"

class ItemInformation : public engine::BehaviourT<ItemInformation> {
public:
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;
    engine::Ref<engine::GameObject> objectOther;
    engine::Ref<engine::GameObject> pointFllow;  // where the camera looks through a gate
    engine::Ref<engine::GameObject> meshShow;
    float speedRotate = 50.0f;  // degrees per second about the vertical axis
    bool heightItem = false;
    std::string valueText;
    int indexText = -1;
    bool checkShowItems = false;
    bool startNow = false;

    // The start-up decision on every segment reset: filled in by the pickups feature.
    virtual void CallStart();
    // Virtual until the pickups feature lands, so the run lifecycle can be tried on a stand-in.
    virtual void ResetItem();
};
