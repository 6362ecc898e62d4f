#include "world/MoveToMagnet.h"

#include <cstdio>
#include <new>
#include <vector>

#include "core/Modules.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Graphic.h"
#include "world/HighItemsController.h"
#include "world/ItemInformation.h"

#if !defined(__SANITIZE_ADDRESS__)
namespace {
// Storage of ended flights (main thread only, as the engine is). Never destroyed: a flight may
// end while the program's statics are going.
std::vector<void*>& SpareFlights() {
    static auto* spare = new std::vector<void*>;
    return *spare;
}
}  // namespace

void* MoveToMagnet::operator new(std::size_t size) {
    std::vector<void*>& spare = SpareFlights();
    if (size != sizeof(MoveToMagnet) || spare.empty()) return ::operator new(size);
    void* storage = spare.back();
    spare.pop_back();
    return storage;
}

void MoveToMagnet::operator delete(void* storage, std::size_t size) {
    if (size != sizeof(MoveToMagnet)) return ::operator delete(storage);
    SpareFlights().push_back(storage);
}
#endif

void MoveToMagnet::Start() {
    // The caught coin no longer travels with its segment and can no longer be touched.
    oldParent = gameObject().parent();
    gameObject().SetParent(nullptr);
    if (physics::Collider* collider = gameObject().GetComponent<physics::Collider>())
        collider->SetEnabled(false);
}

void MoveToMagnet::FixedUpdate() {
    if (IsDestroyed()) return;
    if (Modules::statusGame == StatusGame::over) return DestroyMe();
    if (!myMagnet) {
        // The magnet has ended with this coin on its way: a coin already caught is the player's,
        // so while the run goes on it flies on to the hero.
        engine::GameObject* hero = Modules::mainCharacter.get();
        if (Modules::statusGame != StatusGame::play || !hero) return DestroyMe();
        myMagnet = hero;
    }

    const engine::Vec3 target = myMagnet->transform().position();
    const engine::Vec3 here = transform().position();
    if (engine::Distance(here, target) <= radiusEnd) {
        if (engine::GameObject* pool = Modules::poolOthers.get())
            if (HighItemsController* effects = pool->GetComponent<HighItemsController>())
                effects->PlayEffectEatCoins(here);
        Modules::coinPlayer += 1;
        if (ui::Label* label = Modules::textCoinPlay.get()) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", Modules::coinPlayer);
            label->text = text;
        }
        return DestroyMe();
    }
    transform().LookAt(target);
    transform().SetPosition(here + transform().forward() * speedMove);
}

void MoveToMagnet::DestroyMe() {
    if (IsDestroyed()) return;
    engine::GameObject& coin = gameObject();
    coin.SetParent(oldParent.get());
    engine::Destroy(this);
    if (physics::Collider* collider = coin.GetComponent<physics::Collider>()) collider->SetEnabled(true);
    if (ItemInformation* item = coin.GetComponent<ItemInformation>()) item->ResetItem();
    coin.SetActive(false);
}
