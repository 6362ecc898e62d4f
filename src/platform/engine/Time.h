// Game time, as the engine's frame loop advances it. Game time ("time", "deltaTime") is scaled by
// timeScale and stops at 0; unscaled time keeps running (pausing works that way).
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static inline double time = 0;               // game time since start, in seconds
    static inline float deltaTime = 0;           // this frame's game time (fixedDeltaTime inside fixed steps)
    static inline double unscaledTime = 0;       // real or simulated time since start, never scaled
    static inline float unscaledDeltaTime = 0;   // this frame's unscaled time
    static inline float fixedDeltaTime = 0.02f;  // length of one fixed step
    static inline double fixedTime = 0;          // game time of the last fixed step
    static inline float timeScale = 1;  // 0 pauses: no fixed steps, no deferred calls, no timed waits
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch is cut to this much game time
    static inline std::int64_t frameCount = 0;
    static inline float targetFrameRate = 60;
    // Screen refreshes per swap of the window: 0 swaps at once (no vertical sync), 1 waits for
    // every refresh. The window follows it from one frame to the next.
    static inline int vSyncCount = 1;
    static inline bool inFixedStep = false;

    static void Reset() {
        time = unscaledTime = fixedTime = 0;
        deltaTime = unscaledDeltaTime = 0;
        fixedDeltaTime = 0.02f;
        timeScale = 1;
        frameCount = 0;
        inFixedStep = false;
    }
};

}  // namespace engine
