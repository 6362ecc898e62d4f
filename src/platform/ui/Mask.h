// Clips everything below an object to its rectangle (the viewport of a scroll view).
#pragma once

#include "platform/engine/Behaviour.h"

namespace ui {

class RectMask : public engine::BehaviourT<RectMask> {};

}  // namespace ui
