// How the hero treats a contact with a barrier part: an ordinary obstacle, one that always
// ends the run, one that never does (ramps, side walls) and one that only slows the hero.
#pragma once

enum class TypeBarrier {
    normal = 0,
    alwaysFall = 1,
    neverFall = 2,
    slowSpeed = 3,
};
