// Pulls coins towards the hero: on the magnet model every coin in reach flies to the magnet; on
// the sneakers and the board only the coins the hero has just passed over in its lane fly to it.
#pragma once

#include <vector>
#include "platform/engine/Behaviour.h"

namespace physics {
class Collider;
}

enum class TypeMagnet { magnet = 0, sneaker = 1, hoverboard = 2 };

class MagnetController : public engine::BehaviourT<MagnetController> {
public:
    float radiusMagnet = 10.0f;
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    TypeMagnet typeMagnet = TypeMagnet::magnet;
    float oldTime = 0;

    void SetupCoins(engine::GameObject& coinSet, engine::GameObject& objectFollow);
    void FixedUpdate() override;

private:
    std::vector<physics::Collider*> found_;
};
