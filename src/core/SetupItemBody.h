// One placement of a power-up or hoverboard model on a character: the body it is meant for, the
// bone it hangs from and how it sits on that bone. The model templates carry a list of them
// (ItemAddHero), one per character whose skeleton differs.
#pragma once

#include <string>
#include <utility>

#include "platform/engine/Math.h"

struct SetupItemBody {
    std::string codeBody;     // HeroController::codeBody of the character
    std::string nameBoneAdd;  // a descendant of the hero, found depth-first
    engine::Vec3 localPoint;
    engine::Vec3 localAngle;  // degrees about x, y, z
    engine::Vec3 localScale;  // factors on the model's own scale

    SetupItemBody(std::string codeBodyInput, std::string nameBoneAddInput, engine::Vec3 localPointInput,
                  engine::Vec3 localAngleInput, engine::Vec3 localScaleInput)
        : codeBody(std::move(codeBodyInput)),
          nameBoneAdd(std::move(nameBoneAddInput)),
          localPoint(localPointInput),
          localAngle(localAngleInput),
          localScale(localScaleInput) {}
};
