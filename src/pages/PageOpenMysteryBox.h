// The mystery-box page, on the "MainCamera" child of its page root; for now only the start that the end of a
// run calls.
#pragma once

#include "platform/engine/Behaviour.h"

class PageOpenMysteryBox : public engine::BehaviourT<PageOpenMysteryBox> {
public:
    // Virtual until the mystery box feature lands, so the run lifecycle can be tried on a stand-in.
    virtual void CallStart();
};
