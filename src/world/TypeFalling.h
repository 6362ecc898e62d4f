// The kind of a fatal crash, which picks the hero's fall and the chaser's reaction: into the
// front of something, backwards, off the scene, or caught by the chaser.
#pragma once

enum class TypeFalling {
    front = 0,
    back = 1,
    backScene = 2,
    policeCatch = 3,
};
