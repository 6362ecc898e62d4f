/*
 * Lays coins one at a time at the far end while the hero is airborne, and clears coins and items
 * once he is down. Each fixed step of play looks at the last coin laid; when it has come near
 * enough, an idle coin from the pool follows it. The count of coins in the current lane decides
 * when items are offered beside the line and when the line changes lane. The effect calls stand
 * apart from this and borrow idle bursts from their own pools.
 */
#include "world/HighItemsController.h"

#include "core/Modules.h"
#include "platform/engine/Random.h"
#include "world/ItemInformation.h"
#include "world/PlayParticle.h"
#include "world/TerrainController.h"

namespace {
bool Airborne() {
    return Modules::useJumper || Modules::useRocket || Modules::useCable;
}

// Returns null when every burst in the pool is playing; the callers then skip the effect rather
// than cut one short.
PlayParticle* IdleEffect(const std::vector<engine::Ref<engine::GameObject>>& pool) {
    for (const auto& ref : pool)
        if (engine::GameObject* go = ref.get())
            if (auto* effect = go->GetComponent<PlayParticle>(); effect && !effect->IsPlay()) return effect;
    return nullptr;
}
}  // namespace

void HighItemsController::Awake() {
    gameObject().DontDestroyOnLoad();
}

// The pools are filled in after the generator is added, so the offer list is sized here.
void HighItemsController::Start() {
    candidates_.reserve(listItems.size());
}

void HighItemsController::ResetAllItems() {
    for (const auto& coin : listCoins)
        if (engine::GameObject* go = coin.get()) go->SetActive(false);
    for (const auto& item : listItems)
        if (engine::GameObject* go = item.get()) go->SetActive(false);
}

engine::GameObject* HighItemsController::FarthestSegment() {
    if (!terrainController)
        if (engine::GameObject* camera = Modules::MainCamera())
            terrainController = camera->GetComponent<TerrainController>();
    TerrainController* terrain = terrainController.get();
    if (!terrain || terrain->listShowTerrain.empty()) return nullptr;
    return terrain->listShowTerrain.back().get();
}

void HighItemsController::Lay(engine::GameObject& item, float x) {
    item.SetActive(true);
    // The position is set before CallStart because the item's start-up reads its z to decide
    // whether it may appear there, and may hide it again at once.
    item.transform().SetPosition({x, heighItems, farMaxItems});
    if (auto* info = item.GetComponent<ItemInformation>()) info->CallStart();
    // Without a shown segment the item stays where it is rather than floating off to nowhere.
    if (engine::GameObject* segment = FarthestSegment()) item.SetParent(segment, true);
}

// Counting starts at 1, so a total of 15 is reached after 14 more coins.
void HighItemsController::NewLaneRun() {
    totalCoinLane =
        engine::Random::Range(engine::RoundToInt(rangeChange.x), engine::RoundToInt(rangeChange.y));
    runCoinLane = 1;
}

void HighItemsController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play) return;
    if (!Airborne()) {
        // The flag makes the clearing run once on landing instead of on every step on the ground.
        if (!lockAllItem) {
            ResetAllItems();
            lockAllItem = true;
        }
        return;
    }
    lockAllItem = false;
    if (listCoins.empty()) return;
    // The index is brought back into range in case the pool is smaller than when it was stored.
    if (oldIndexCoins < 0 || std::size_t(oldIndexCoins) >= listCoins.size()) oldIndexCoins = 0;

    engine::GameObject* last = listCoins[std::size_t(oldIndexCoins)].get();
    if (!last || !last->activeSelf()) {
        // The line is starting, or its last coin was taken away: start again at the far end.
        if (last) Lay(*last, float(indexLane) * kLaneWidth);
        NewLaneRun();
        return;
    }
    // Spacing comes from the last coin's travel: with 50 and 5, the next one is laid once the last
    // has reached z 45 or less.
    if (last->transform().position().z > farMaxItems - distance) return;

    int next = -1;
    for (std::size_t i = 0; i < listCoins.size(); ++i)
        if (engine::GameObject* go = listCoins[i].get(); go && !go->activeSelf()) {
            next = int(i);
            break;
        }
    // With every coin in use the step ends with the counters untouched, and the next step tries
    // again.
    if (next < 0) return;

    float x = float(indexLane) * kLaneWidth;
    // Going from the middle to lane 1 puts this coin at 0.5 * 5 * 1 = 2.5; coming back from lane
    // -1 uses oldLane and gives -2.5.
    if (oldLane != indexLane) {
        // One coin halfway between the lanes bends the line over.
        x = 0.5f * kLaneWidth * float(indexLane != 0 ? indexLane : oldLane);
        oldLane = indexLane;
    }
    Lay(*listCoins[std::size_t(next)].get(), x);
    oldIndexCoins = next;
    ++runCoinLane;

    // The exact match allows at most one offer in a lane run, around half the shortest run, so
    // before the line moves on.
    if (runCoinLane == engine::RoundToInt(0.5f * rangeChange.x)) {
        // The draw is made even on the trampoline, where the offer follows whatever the result.
        const bool offer = engine::Random::Range(0, 100) < percentItems;
        if (offer || Modules::useJumper) OfferItems();
    }

    if (runCoinLane >= totalCoinLane) {
        // Leaving oldLane behind marks the next coin as the bend. Side lanes are reached only
        // through the middle, so the line never jumps two lanes.
        oldLane = indexLane;
        if (indexLane == 0)
            indexLane = engine::Random::Range(0, 2) == 0 ? -1 : 1;
        else
            indexLane = 0;
        NewLaneRun();
    }
}

void HighItemsController::OfferItems() {
    candidates_.clear();
    for (std::size_t i = 0; i < listItems.size(); ++i) {
        engine::GameObject* go = listItems[i].get();
        if (!go || go->activeSelf()) continue;
        if (!Modules::useJumper)
            if (auto* info = go->GetComponent<ItemInformation>();
                info && (info->typeItem == TypeItems::jetpack || info->typeItem == TypeItems::hoverbike))
                continue;  // a flight is not offered to a hero who is already flying
        candidates_.push_back(int(i));
    }

    // 0 offers one item and 1 offers two; the trampoline forces two. A pair needs two candidates,
    // and with fewer nothing is laid.
    int k = engine::Random::Range(0, 2);
    if (Modules::useJumper) k = 1;
    int lanes[2] = {0, 0};
    int laneCount = 0;
    if (k == 1 && candidates_.size() >= 2) {
        // The pair fills both lanes the coins are not in: -1 and 1 beside a middle line, 0 and -1
        // beside a line in lane 1.
        lanes[0] = indexLane == 0 ? -1 : 0;
        lanes[1] = indexLane == 0 ? 1 : -indexLane;
        laneCount = 2;
    } else if (k == 0 && !candidates_.empty()) {
        lanes[0] = indexLane != 0 ? 0 : (engine::Random::Range(0, 2) == 0 ? -1 : 1);
        laneCount = 1;
    }

    for (int l = 0; l < laneCount; ++l) {
        const int pick = engine::Random::Range(0, int(candidates_.size()));
        const int index = candidates_[std::size_t(pick)];
        // Removing the pick keeps the second lane from getting the same object. The list cannot
        // run out, since laneCount never exceeds its size.
        candidates_.erase(candidates_.begin() + pick);
        Lay(*listItems[std::size_t(index)].get(), float(lanes[l]) * kLaneWidth);
    }
}

void HighItemsController::PlayEffectCoin(engine::GameObject* parent) {
    if (!parent) return;
    PlayParticle* effect = IdleEffect(listParCoins);
    if (!effect) return;
    // The burst becomes a child of the coin at its origin, so it travels with the coin while it
    // plays.
    effect->gameObject().SetParent(parent, false);
    effect->transform().SetLocalPosition({});
    effect->gameObject().SetActive(true);
    effect->PlaySystems();
}

void HighItemsController::PlayEffectEatCoins(engine::Vec3 pointShow) {
    if (PlayParticle* effect = IdleEffect(listParEatCoins)) {
        effect->transform().SetPosition(pointShow);
        effect->gameObject().SetActive(true);
        effect->Play(true);
    }
}

void HighItemsController::PlayEffectEatItems(engine::Vec3 pointShow) {
    if (PlayParticle* effect = IdleEffect(listParEatItems)) {
        effect->transform().SetPosition(pointShow);
        effect->gameObject().SetActive(true);
        effect->Play(false);
    }
}
