// The cast as templates built in code: six characters, nine hoverboards, the chaser and its
// menu car, and the power-up models the hero wears. Each is a low-poly model of named parts
// ("bones") that the clip player poses and the attach tables of the item models name.
#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace content {

struct CastTemplates {
    // In catalogue order ("001" … "006"): HeroController, ClipPlayer, Rigidbody, child
    // "myCollider" (BoxCollider), "PointCheckRay", CheckUseSkis, ShadowFixed; layer Trel-Hero.
    std::vector<engine::Ref<engine::GameObject>> heroes;
    // In catalogue order ("001" … "009"): SkisController, PlaySparksSkis, MagnetController
    // (hoverboard), ItemAddHero with a placement for every character's codeBody.
    std::vector<engine::Ref<engine::GameObject>> boards;
    engine::Ref<engine::GameObject> enemyLeft;  // EnemyController, ClipPlayer, model children
    engine::Ref<engine::GameObject> policeCar;  // the chaser's car on the menu
    // Power-up models (ItemAddHero placements for every codeBody); the magnet carries a
    // MagnetController (magnet), the shoes one each (sneaker).
    engine::Ref<engine::GameObject> itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable,
        itemParasol;
};

// Builds every template of the cast in the current world (as templates: hidden, not in the
// scene). Call once per main scene build.
CastTemplates BuildCastTemplates();

}  // namespace content
