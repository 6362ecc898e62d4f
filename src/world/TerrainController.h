// The streaming world. The hero stays near the origin and the world slides towards it: a short
// chain of segments from the pool is shown along z and moved every frame by the game speed;
// a segment that has fallen behind goes back to the pool and the next one of the running
// sequence is attached at the far end. This behaviour (on the main camera) also owns the speed
// curve, the distance score, the short slide back after a crash, the panel of the next rival to
// beat, the bonus road's backwards lay-out, and the resume point where the next run continues.
#pragma once

#include <string>
#include <vector>

#include "core/SceneTypes.h"
#include "core/Seams.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class CreatePoolTerrains;
class TerrainInformation;

class TerrainController : public engine::BehaviourT<TerrainController>, public ResumePointSource {
public:
    int indexScenesNow = 0;
    std::vector<int> listIndexScenesNormal;
    std::vector<int> listIndexScenesBonus;
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
    int originMaxShowFront = 4;
    int originMaxShowBack = 4;
    int runFront = 1;
    std::vector<engine::Ref<engine::GameObject>> listShowTerrain;
    int runCodeTerrain = 0;
    float pointCodeTerrain = 0;
    std::string listCodeTerrain;
    float numEditSpeed = 0.75f;
    float pointBySpeed = 1.0f;
    float timeChangeSpeed = 3.0f;
    float stepSpeedMove = 0.001f;
    float destanShowMore = 15.0f;
    engine::Ref<engine::GameObject> effectAvatar;
    engine::Ref<engine::GameObject> containEffectAvatar;
    CreatePoolTerrains* poolTerrains = nullptr;
    float oldSpeedGame = 1.0f;
    int oldIndexScenesNow = -1;
    float pointFirst = 0;
    float distanEffect = 3.0f;
    float speedEffect = 0.25f;
    float oldTimeEffect = 0;
    float oldTimeLoad = 0;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void ResetTerrain();
    void SetNewScene(int indexScene);
    void SetBonusScene();
    void AddNewTerrain(bool handleSafe);
    // (scene, sequence position of the first shown segment, its z, the hero's ground height).
    // Virtual so the run lifecycle can be tried on a stand-in.
    engine::Vec4 GetPointRunTerrain() override;
    const std::string& CodesRunTerrain() const override { return listCodeTerrain; }
    void GetListCodeTerrainNow();
    void UpdateSpeedMap();
    void UpdateSpeedBack();
    void CreateEffectAvatar(const ui::SpritePtr& newSprite, const std::string& newName);
    // Fetches a rival's picture for the panel; the picture comes with the online client.
    void LoadImage(const std::string& url);

    KD_CALLABLE_TABLE(TerrainController) {
        KD_BIND(UpdateSpeedMap);
        KD_BIND(UpdateSpeedBack);
    }

    // The score as the in-run label shows it: the nearest integer, at least 7 digits.
    static std::string FormatScore(float score);

private:
    TerrainInformation* InfoAt(const engine::Ref<engine::GameObject>& segment) const;
    const std::vector<std::string>* SceneCodes() const;
    std::vector<engine::Ref<engine::GameObject>>* ScenePool() const;
    void HideShown();
    void UpdateRivalPanel();
};
