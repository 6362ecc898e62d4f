#include "settings/CurvedWorldBend.h"

#include "settings/MessageSetting.h"

void CurvedWorldBend::OnEnable() {
    // Made on the camera before the camera had its view: find it when first needed.
    if (!targetCamera)
        if (engine::GameObject* parent = gameObject().parent())
            targetCamera = parent->GetComponent<render::SceneCamera>();
    if (render::SceneCamera* camera = targetCamera.get()) camera->curve = bend;
}

void CurvedWorldBend::OnDisable() {
    if (render::SceneCamera* camera = targetCamera.get()) camera->curve = {};
}

void CurvedWorldSwitch::Start() {
    ApplyCurvedWorld(curvedWorld);
}
