#include "platform/ui/Canvas.h"

#include "platform/engine/World.h"

namespace ui {

void CanvasRootsInDrawingOrder(CanvasRoots& out) {
    out.clear();
    const engine::World& world = engine::World::Current();
    for (engine::GameObject* root : world.rootObjects()) {
        if (root == world.templateRoot() || root->IsDestroyed() || !root->activeInHierarchy()) continue;
        const Canvas* canvas = root->GetComponent<Canvas>();
        if (!canvas) continue;
        // A handful of canvases: an insertion that keeps equal orders in creation order, in place.
        out.emplace_back(canvas->sortingOrder, root);
        for (std::size_t i = out.size() - 1; i > 0 && out[i - 1].first > out[i].first; --i)
            std::swap(out[i - 1], out[i]);
    }
}

}  // namespace ui
