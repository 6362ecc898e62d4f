#include "world/TerrainInformation.h"

#include "world/BarrierController.h"
#include "world/ItemInformation.h"

namespace {
void AppendChildren(engine::GameObject* parent, std::vector<engine::Ref<engine::GameObject>>& out) {
    if (!parent) return;
    for (engine::GameObject* child : parent->transform().children()) out.emplace_back(child);
}
}  // namespace

void TerrainInformation::GetStart() {
    AppendChildren(containDisplays.get(), listDisplays);
    AppendChildren(containInsteads.get(), listInsteads);
    // Coin groups give their coins, not themselves.
    if (coinDisplays)
        for (engine::GameObject* group : coinDisplays->transform().children()) AppendChildren(group, listDisplays);
    if (coinInsteads)
        for (engine::GameObject* group : coinInsteads->transform().children()) AppendChildren(group, listInsteads);
    for (const auto& ref : listObjectChilds) {
        engine::GameObject* go = ref.get();
        if (!go) continue;
        if (go->GetComponent<BarrierController>() || go->GetComponent<ItemInformation>())
            listDisplays.emplace_back(go);
        else
            AppendChildren(go, listDisplays);
    }
    for (const auto& d : listDisplays) listOriginPointDisplays.push_back(d ? d->transform().localPosition() : engine::Vec3{});
    for (const auto& i : listInsteads) listOriginPointInsteads.push_back(i ? i->transform().localPosition() : engine::Vec3{});
}
