#include "world/SceneLook.h"

#include "platform/render/SceneComponents.h"
#include "world/TerrainController.h"

void SceneLook::Awake() {
    terrain_ = gameObject().GetComponent<TerrainController>();
    camera_ = gameObject().GetComponent<render::SceneCamera>();
}

void SceneLook::LateUpdate() {
    const TerrainController* terrain = terrain_.get();
    if (terrain && terrain->indexScenesNow != sceneShown) Apply(terrain->indexScenesNow);
}

void SceneLook::Apply(int scene) {
    sceneShown = scene;
    if (scene < 0 || scene >= int(looks.size())) return;
    const Look& look = looks[std::size_t(scene)];
    if (render::SceneCamera* camera = camera_.get()) {
        camera->clearColor = look.sky;
        camera->fog.color = look.sky;
        camera->light = look.light;
    }
    if (render::MeshRenderer* dome = skyDome.get())
        if (look.skyMesh) dome->mesh = look.skyMesh;
    // The bonus road hides the whole backdrop (its parent); here only the group is chosen.
    for (std::size_t i = 0; i < backdrops.size(); ++i)
        if (engine::GameObject* group = backdrops[i].get()) group->SetActive(int(i) == look.backdrop);
}
