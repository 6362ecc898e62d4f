// The score page after a new best score, on the "MainCamera" child of its page root; for now only the start
// that the end of a run calls.
#pragma once

#include "platform/engine/Behaviour.h"

class PageHighScore : public engine::BehaviourT<PageHighScore> {
public:
    // Virtual until the score page feature lands, so the run lifecycle can be tried on a stand-in.
    virtual void CallStart();
};
