/*
 * Puts a segment's contents back to their starting state each time it is shown. GetStart gathers
 * displays and their alternatives into two lists, each with a parallel list of original positions.
 * Restart then resets them at once or arms Update to do it in small portions per frame,
 * alternatives first.
 */
#include "world/TerrainInformation.h"

#include "core/Modules.h"
#include "world/BarrierController.h"
#include "world/ItemInformation.h"

using engine::GameObject;

namespace {
void AppendChildren(engine::GameObject* parent, std::vector<engine::Ref<engine::GameObject>>& out) {
    if (!parent) return;
    for (engine::GameObject* child : parent->transform().children())
        out.emplace_back(child);
}
}  // namespace

// Meant to run once, before anything has moved: a second call would append every entry again, and
// the positions recorded here are what later resets restore.
void TerrainInformation::GetStart() {
    AppendChildren(containDisplays.get(), listDisplays);
    AppendChildren(containInsteads.get(), listInsteads);
    // Coin groups give their coins, not themselves.
    if (coinDisplays)
        for (engine::GameObject* group : coinDisplays->transform().children())
            AppendChildren(group, listDisplays);
    if (coinInsteads)
        for (engine::GameObject* group : coinInsteads->transform().children())
            AppendChildren(group, listInsteads);
    for (const auto& ref : listObjectChilds) {
        engine::GameObject* go = ref.get();
        if (!go) continue;
        // An object with its own start-up is a display itself; any other is a holder whose direct
        // children are taken.
        if (go->GetComponent<BarrierController>() || go->GetComponent<ItemInformation>())
            listDisplays.emplace_back(go);
        else
            AppendChildren(go, listDisplays);
    }
    // Empty references get a zero position, so both lists keep the same indexes.
    for (const auto& d : listDisplays)
        listOriginPointDisplays.push_back(d ? d->transform().localPosition() : engine::Vec3{});
    for (const auto& i : listInsteads)
        listOriginPointInsteads.push_back(i ? i->transform().localPosition() : engine::Vec3{});
}

void TerrainInformation::ResetInstead(std::size_t i) {
    GameObject* go = listInsteads[i].get();
    if (!go) return;
    go->SetActive(false);
    if (i < listOriginPointInsteads.size()) go->transform().SetLocalPosition(listOriginPointInsteads[i]);
}

void TerrainInformation::ResetDisplay(std::size_t i) {
    GameObject* go = listDisplays[i].get();
    if (!go) return;
    // Position and activation come before the start-up call, so a display that hides itself there
    // stays hidden.
    if (i < listOriginPointDisplays.size()) go->transform().SetLocalPosition(listOriginPointDisplays[i]);
    go->SetActive(true);
    // A display decides what it shows: a barrier group, else a pickup.
    if (auto* barrier = go->GetComponent<BarrierController>())
        barrier->CallStart();
    else if (auto* item = go->GetComponent<ItemInformation>())
        item->CallStart();
}

void TerrainInformation::Restart(bool handleSafe) {
    if (objectTwoSide) objectTwoSide->SetActive(Modules::reducedEffect != 2);
    if (handleSafe) {
        // Starts from the first alternative again, even if an earlier spread reset was still under
        // way.
        runReset = 0;
        typeReset = 0;
        startReset = true;
        return;
    }
    // Insteads are hidden before any display decides, so a display that swaps itself for its
    // alternative finds the alternative reset.
    for (std::size_t i = 0; i < listInsteads.size(); ++i)
        ResetInstead(i);
    for (std::size_t i = 0; i < listDisplays.size(); ++i)
        ResetDisplay(i);
}

// Changing phase costs a step as well. With 3 alternatives, 4 displays and handelPerTime 5, the
// first frame resets the alternatives, changes phase and starts one display; the second starts the
// other three and finishes.
void TerrainInformation::Update() {
    if (!startReset || handelPerTime <= 0) return;
    for (int step = 0; step < handelPerTime; ++step) {
        if (typeReset == 0) {
            if (std::size_t(runReset) >= listInsteads.size()) {
                runReset = 0;
                typeReset = 1;
                continue;
            }
            ResetInstead(std::size_t(runReset++));
        } else {
            if (std::size_t(runReset) >= listDisplays.size()) {
                runReset = 0;
                typeReset = 0;
                startReset = false;
                return;
            }
            ResetDisplay(std::size_t(runReset++));
        }
    }
}
