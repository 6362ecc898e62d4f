#include "world/SceneLook.h"

#include "platform/render/SceneComponents.h"
#include "world/TerrainController.h"

void SceneLook::Awake() {
    terrain_ = gameObject().GetComponent<TerrainController>();
}

void SceneLook::LateUpdate() {
    const TerrainController* terrain = terrain_.get();
    if (terrain && terrain->indexScenesNow != sceneShown) Apply(terrain->indexScenesNow);
}

void SceneLook::Apply(int scene) {
    sceneShown = scene;
    if (scene < 0 || scene >= int(looks.size())) return;
    const Look& look = looks[std::size_t(scene)];
    // The run camera and the cameras that draw its view for others (the race's small picture of
    // the player's run): each clears to the look's sky, which the dome stops at the horizon for.
    cameras_.clear();
    gameObject().GetComponentsInChildren(cameras_, true);
    for (render::SceneCamera* camera : cameras_) {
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
