// The floating-coin generator on the pickup pool (which survives the scene change): while the
// hero is in the air on the trampoline, the jetpack or the hoverbike it lays a line of coins at
// flight height, moving between the middle lane and a side lane, and now and then offers
// power-ups in the other lanes. It also holds the pools of effects played when a coin is
// revealed and when a pickup is taken.
#pragma once

#include <vector>

#include "core/Seams.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class TerrainController;

class HighItemsController : public engine::BehaviourT<HighItemsController>, public PickupPool {
public:
    float heighItems = 27.0f;
    float farMaxItems = 50.0f;
    engine::Vec2 rangeChange{15, 30};  // coins in one lane before changing lane, top excluded
    int percentItems = 5;
    std::vector<engine::Ref<engine::GameObject>> listCoins;
    std::vector<engine::Ref<engine::GameObject>> listItems;
    std::vector<engine::Ref<engine::GameObject>> listParCoins;
    std::vector<engine::Ref<engine::GameObject>> listParEatCoins;
    std::vector<engine::Ref<engine::GameObject>> listParEatItems;
    bool lockAllItem = true;
    int oldIndexCoins = 0;
    int runCoinLane = 0;
    int totalCoinLane = 15;
    int indexLane = 0;  // -1 left, 0 middle, 1 right
    int oldLane = 0;
    float distance = 5.0f;
    // The streaming world the line is hung on; found on the main camera when not set.
    engine::Ref<TerrainController> terrainController;

    static constexpr float kLaneWidth = 5.0f;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Hides every coin and item the generator laid. Virtual so the run lifecycle can be tried on
    // a stand-in.
    void ResetAllItems() override;
    // A reveal burst on the coin `parent` (nothing when every burst is busy).
    void PlayEffectCoin(engine::GameObject* parent);
    // Pick-up effects at a point, coin sound or item sound.
    void PlayEffectEatCoins(engine::Vec3 pointShow);
    void PlayEffectEatItems(engine::Vec3 pointShow);

private:
    void NewLaneRun();
    // Activates `item`, puts it at flight height in the given lane position, starts it and hangs
    // it on the farthest shown segment so that it moves with the world.
    void Lay(engine::GameObject& item, float x);
    void OfferItems();
    engine::GameObject* FarthestSegment();

    std::vector<int> candidates_;  // reserved once, so offering items does not allocate
};
