#include "world/CreatePoolTerrains.h"

#include "platform/engine/LayerLog.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"

void CreatePoolTerrains::Awake() {
    gameObject().DontDestroyOnLoad();
}

void CreatePoolTerrains::CallStart() {
    indexI = indexJ = 0;
    totalObject = runTime = 0;
    listTerrainNow.clear();
    for (const ListCodeTerrain& scene : listSceneTerrain)
        totalObject += int(scene.listTerrain.size());
    mesStart = true;
}

float CreatePoolTerrains::GetPercent() const {
    if (totalObject <= 0) return mesStart ? 1.0f : 0.0f;
    return float(runTime) / float(totalObject);
}

engine::GameObject* CreatePoolTerrains::TemplateFor(const std::string& code) const {
    for (const auto& t : listTypeTerrain)
        if (t)
            if (auto* info = t->GetComponent<TerrainInformation>(); info && info->codeTerrain == code)
                return t.get();
    return nullptr;
}

void CreatePoolTerrains::FixedUpdate() {
    if (!mesStart || runTime >= totalObject) return;
    // Skip scenes with an empty sequence.
    while (indexI < int(listSceneTerrain.size()) &&
           listSceneTerrain[std::size_t(indexI)].listTerrain.empty()) {
        listUseTerrain.push_back(ListUseTerrain{});
        ++indexI;
    }
    if (indexI >= int(listSceneTerrain.size())) return;
    const ListCodeTerrain& scene = listSceneTerrain[std::size_t(indexI)];
    const std::string& code = scene.listTerrain[std::size_t(indexJ)];
    if (engine::GameObject* tmpl = TemplateFor(code)) {
        engine::GameObject* copy = engine::Instantiate(*tmpl, &gameObject());
        if (auto* info = copy->GetComponent<TerrainInformation>()) info->GetStart();
        copy->SetActive(false);
        listTerrainNow.emplace_back(copy);
    } else {
        // The scene data names a segment nobody made: the loader rejects such data; keep the
        // place so the sequence positions still line up.
        engine::Logf("terrain pool: no segment template has the code '%s'", code.c_str());
        listTerrainNow.emplace_back(nullptr);
    }
    ++runTime;
    ++indexJ;
    if (indexJ >= int(scene.listTerrain.size())) {
        listUseTerrain.push_back(ListUseTerrain{listTerrainNow});
        listTerrainNow.clear();
        indexJ = 0;
        ++indexI;
    }
    // Once the pool is complete, the physics prepares every collider in it now, so a barrier
    // shown for the first time mid-run costs no allocation.
    if (runTime >= totalObject)
        if (auto* physicsWorld = physics::PhysicsWorld::Find(engine::World::Current()))
            physicsWorld->Preload(gameObject());
}
