#include "core/LoadController.h"

#include "core/Modules.h"
#include "core/RunEffectPanel.h"
#include "core/Seams.h"
#include "platform/engine/World.h"

void LoadController::Start() {
    // The loading scene is shown once per process; this is what starts it.
    CallStart();
}

void LoadController::CallStart() {
    Modules::poolTerrains = poolTerrains;
    Modules::poolOthers = poolOthers;
    Invoke("CallRun", 1.0f);
}

void LoadController::CallRun() {
    if (poolTerrains)
        if (auto* pool = poolTerrains->GetComponent<TerrainPoolBuilder>()) pool->CallStart();
    Invoke("CheckProgress", 0.02f);
}

float LoadController::PoolPercent() const {
    if (!poolTerrains) return 1;
    auto* pool = poolTerrains->GetComponent<TerrainPoolBuilder>();
    return pool ? pool->GetPercent() : 1;
}

void LoadController::CheckProgress() {
    float fill = PoolPercent();
    if (imgProgress) {
        imgProgress->fillAmount = fill;
        imgProgress->color = engine::Lerp(colorStart, colorEnd, fill);
    }
    if (fill < 1) {
        Invoke("CheckProgress", 0.02f);
        return;
    }
    if (effectPanel) {
        effectPanel->SetActive(true);
        if (auto* panel = effectPanel->GetComponent<RunEffectPanel>()) panel->CallClose();
    }
    // The interstitial is a courtesy: the main scene follows whether or not an ad layer exists.
    if (Modules::showInterstitial) Modules::showInterstitial();
    Invoke("NextScene", 1.2f);
}

void LoadController::NextScene() {
    CancelInvoke();
    engine::World::Current().LoadScene(nameSceneLoad);
}
