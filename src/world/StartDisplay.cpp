#include "world/StartDisplay.h"

#include "platform/engine/GameObject.h"
#include "world/BarrierController.h"
#include "world/ItemInformation.h"

namespace {
// Segment data nests alternatives one or two deep; anything deeper is a loop in the data.
constexpr int kMaxDepth = 8;
int depth = 0;

struct DepthGuard {
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
};
}  // namespace

void StartDisplay(engine::GameObject* other) {
    if (!other || depth >= kMaxDepth) return;
    DepthGuard guard;
    other->SetActive(true);
    if (auto* barrier = other->GetComponent<BarrierController>()) {
        barrier->CallStart();
    } else if (auto* item = other->GetComponent<ItemInformation>()) {
        item->CallStart();
    } else {
        // Index by position: a child's start-up may hide itself but never reorders its siblings.
        const auto& children = other->transform().children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            engine::GameObject* child = children[i];
            child->SetActive(true);
            if (auto* childItem = child->GetComponent<ItemInformation>()) childItem->CallStart();
        }
    }
}
