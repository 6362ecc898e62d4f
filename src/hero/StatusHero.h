// The hero's movement status.
#pragma once

enum class StatusHero {
    idle = 0,
    run = 1,
    jump = 2,
    down = 3,
    left = 4,
    right = 5,
    fall = 6,
    fallA = 7,  // front or back crash
    fallB = 8,  // thrown towards the camera; also the stopped state
    fallC = 9,  // caught by the chaser
};
