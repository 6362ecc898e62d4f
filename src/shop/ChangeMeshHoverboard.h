// Board models that take the look of the board in use: AddChangeMesh puts a copy of its check
// object under its own object, and the ChangeMeshHoverboard on that copy, each time it is
// switched on, gives its parent the mesh and material listed for the board in use.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/render/SceneComponents.h"

struct SetupMeshHoverboard {
    SetupMeshHoverboard(std::string id, render::MeshAssetPtr mesh, render::MaterialPtr material)
        : id(std::move(id)), mesh(std::move(mesh)), material(std::move(material)) {}
    std::string id;
    render::MeshAssetPtr mesh;
    render::MaterialPtr material;
};

class ChangeMeshHoverboard : public engine::BehaviourT<ChangeMeshHoverboard> {
public:
    std::vector<SetupMeshHoverboard> listHoverboard;
    void OnEnable() override;
};

class AddChangeMesh : public engine::BehaviourT<AddChangeMesh> {
public:
    engine::Ref<engine::GameObject> objectCheck;  // a template carrying ChangeMeshHoverboard
    void Start() override;
};
