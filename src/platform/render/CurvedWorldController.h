// The curved world's controller: holds the four values of the bend (horizontal and vertical
// bend and bias, see WorldLook.h) and hands them to a camera every frame while it is enabled on
// an active object. Disabled or hidden, the camera draws the world flat.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/render/SceneComponents.h"

namespace render {

class CurvedWorldController : public engine::BehaviourT<CurvedWorldController> {
public:
    engine::Ref<SceneCamera> targetCamera;  // the parent's camera when unset
    CurvedWorld curve;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    SceneCamera* Camera();
};

}  // namespace render
