/*
 * Finds the board in use by its code and puts its listed look on the parent's renderer.
 */
#include "shop/ChangeMeshHoverboard.h"

#include "core/Modules.h"
#include "platform/engine/World.h"

void ChangeMeshHoverboard::OnEnable() {
    engine::GameObject* parent = gameObject().parent();
    render::MeshRenderer* renderer = parent ? parent->GetComponent<render::MeshRenderer>() : nullptr;
    if (!renderer) return;
    // The first matching id wins, and without a match the parent keeps its look. A later change of
    // codeSkisUse shows at the next enabling.
    for (const SetupMeshHoverboard& entry : listHoverboard)
        if (entry.id == Modules::codeSkisUse) {
            renderer->mesh = entry.mesh;
            renderer->material = entry.material;
            return;
        }
}

void AddChangeMesh::Start() {
    if (const engine::GameObject* check = objectCheck.get()) engine::Instantiate(*check, &gameObject());
}
