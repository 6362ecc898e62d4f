// The bend of the world. The object carrying CurvedWorldBend is shown exactly while the curved
// world is on, and bends the main camera's view while it is; CurvedWorldSwitch, on an object that
// is always there, shows or hides it from the stored setting when the scene starts.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/render/SceneComponents.h"

class CurvedWorldBend : public engine::BehaviourT<CurvedWorldBend> {
public:
    engine::Ref<render::SceneCamera> targetCamera;  // the parent's camera when unset
    // The road drops away and drifts right ahead of the player.
    render::CurvedWorld bend{0.45f, -0.9f, 8, 8};

    void OnEnable() override;
    void OnDisable() override;
};

class CurvedWorldSwitch : public engine::BehaviourT<CurvedWorldSwitch> {
public:
    engine::Ref<engine::GameObject> curvedWorld;
    void Start() override;
};
