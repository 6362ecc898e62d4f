#include "hero/MagnetController.h"

#include <cmath>

#include "core/Modules.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "world/ItemInformation.h"
#include "world/MoveToMagnet.h"

namespace {
// How often the carrier looks for coins, in game time (it stops with the game's time scale).
constexpr double kSearchInterval = 0.1;

// One kind of carrier pulls at a time: the magnet first, then the sneakers, then the board.
bool CarrierWorks(TypeMagnet type) {
    switch (type) {
        case TypeMagnet::magnet:
            return true;
        case TypeMagnet::sneaker:
            return !Modules::useMagnet;
        case TypeMagnet::hoverboard:
            return !Modules::useMagnet && !Modules::usePower;
    }
    return false;
}

// A coin still on its segment, not caught yet and not taken.
bool FreeCoin(const engine::GameObject& go) {
    const ItemInformation* item = go.GetComponent<ItemInformation>();
    if (!item || item->typeItem != TypeItems::coin) return false;
    if (go.GetComponent<MoveToMagnet>()) return false;
    const engine::GameObject* model = go.transform().GetChild(0);
    return model && model->activeSelf();
}
}  // namespace

void MagnetController::SetupCoins(engine::GameObject& coinSet, engine::GameObject& objectFollow) {
    MoveToMagnet* flight = coinSet.AddComponent<MoveToMagnet>();
    flight->myMagnet = &objectFollow;
    flight->speedMove = speedMove;
    flight->radiusEnd = radiusEnd;
}

void MagnetController::FixedUpdate() {
    const double now = engine::Time::time;
    if (now - double(oldTime) < kSearchInterval) return;
    oldTime = float(now);
    if (!CarrierWorks(typeMagnet)) return;
    physics::PhysicsWorld* physics = physics::PhysicsWorld::Find(engine::World::Current());
    if (!physics) return;

    physics->OverlapSphere(transform().position(), radiusMagnet, found_);
    for (physics::Collider* collider : found_) {
        engine::GameObject& coin = collider->gameObject();
        if (!FreeCoin(coin)) continue;
        if (typeMagnet == TypeMagnet::magnet) {
            SetupCoins(coin, gameObject());
            continue;
        }
        // The sneakers and the board take only the coins the hero has just passed over in its lane.
        engine::GameObject* hero = Modules::mainCharacter.get();
        if (!hero) continue;
        const engine::Vec3 h = hero->transform().position();
        const engine::Vec3 c = coin.transform().position();
        if (std::fabs(h.x - c.x) <= 0.5f && c.y < h.y && c.z < h.z) SetupCoins(coin, *hero);
    }
}
