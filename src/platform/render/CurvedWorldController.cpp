#include "platform/render/CurvedWorldController.h"

namespace render {

SceneCamera* CurvedWorldController::Camera() {
    // Made on the camera before the camera had its view: find it when first needed.
    if (!targetCamera)
        if (engine::GameObject* parent = gameObject().parent())
            targetCamera = parent->GetComponent<SceneCamera>();
    return targetCamera.get();
}

void CurvedWorldController::OnEnable() {
    if (SceneCamera* camera = Camera()) camera->curve = curve;
}

void CurvedWorldController::LateUpdate() {
    if (SceneCamera* camera = Camera()) camera->curve = curve;
}

void CurvedWorldController::OnDisable() {
    if (SceneCamera* camera = targetCamera.get()) camera->curve = {};
}

}  // namespace render
