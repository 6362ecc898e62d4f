// What a pickup is and how its segment shows it: the kind, the chance that it is there, its
// alternative, the model that spins and whether it floats at flight height. On every segment
// reset it decides whether it is shown; while live it spins, shows its parts once close to the
// hero and switches itself off once it has passed behind.
#pragma once

#include <string>

#include "core/GameEnums.h"
#include "core/Seams.h"
#include "platform/engine/Behaviour.h"

class ItemInformation : public engine::BehaviourT<ItemInformation>, public ClearedOnReborn {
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

    // The start-up decision on every segment reset, and when this pickup stands in for another
    // display or is laid by the generator. Virtual so the run lifecycle can be tried on a stand-in.
    virtual void CallStart();
    // Called on pick-up: the pickup is no longer live and its model faces forward again.
    virtual void ResetItem();
    // Shows the hidden parts of a coin or floating pickup once it is close enough.
    void UpdateShowItems();
    // Resets and hides the pickup, unless it is a gate or tunnel marker the world needs to go on.
    void ClearOnReborn() override;

    void FixedUpdate() override;

private:
    void Hide();
    // Coins and floating pickups keep their parts hidden until they come close.
    bool RevealsLater() const { return typeItem == TypeItems::coin || heightItem; }
    // Replaces the model with a copy of `model` at the pickup's centre.
    void ShowModel(engine::GameObject* model);
};
