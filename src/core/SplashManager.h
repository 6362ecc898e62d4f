// Sits on the splash object of the loading scene; it has nothing to do.
#pragma once

#include "platform/engine/Behaviour.h"

class SplashManager : public engine::BehaviourT<SplashManager> {};
