// The pull of the magnet on a coin. Only its presence matters to the pickups for now: a coin
// that carries it is on its way to the hero and is left alone. The flight comes with the magnet.
#pragma once

#include "platform/engine/Behaviour.h"

class MoveToMagnet : public engine::BehaviourT<MoveToMagnet> {};
