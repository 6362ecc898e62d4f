// Keys and the pointer as the game reads them each frame, and the gestures that reach the game
// by the same path a finger takes: a swipe from the keyboard or the console is a real press,
// drag and release played over a few frames into the interface's event system.
//
// Keys: the player's bindings (KeyBindings.h; arrows and WASD for the four swipes, Space a double
// tap, P pause by default), Escape and Backspace the back key; F11 toggles full screen. The window's close
// button asks the game to quit; losing focus calls the focus handler (a run opens its pause dialog).
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Math.h"

namespace input {

enum class Swipe { left, right, up, down };
enum class PointerStep { down, move, up };

class Input {
public:
    // The back key went down this frame (Escape, Backspace, the console's "back").
    static bool BackKeyDown() { return backDown_; }
    // Where the pointer is, in canvas units from the top left, and whether it is held.
    static engine::Vec2 PointerPosition() { return pointer_; }
    static bool PointerHeld() { return held_; }

    // Queues a gesture; it plays out over the next frames. Positions are canvas units from the
    // top left.
    static void QueueSwipe(Swipe direction);
    static void QueueDoubleTap();
    static void QueueTap(engine::Vec2 position);
    static void PressBack() { backPending_ = true; }
    // The pause key pauses a run as a lost focus does, and a recording keeps it as one.
    static void PressPause() {
        if (onFocusLost) onFocusLost();
    }

    // Real pointer events (mouse, first finger) in canvas units from the top left.
    static void RealPointerDown(engine::Vec2 p);
    static void RealPointerMove(engine::Vec2 p);
    static void RealPointerUp(engine::Vec2 p);

    // Once a frame before the world runs: plays due gesture steps and latches keys.
    static void BeginFrame();
    // True while queued gestures are still playing.
    static bool Busy() { return scriptNext_ < script_.size(); }
    static void Reset();

    static inline std::function<void()> onFocusLost;

    // Recording: every pointer step and back key that reaches the game, in the order it does,
    // with the frame it belongs to (frames counted by BeginFrame). Replaying feeds the same
    // steps back at the start of the same frames.
    static inline std::function<void(long frame, PointerStep step, engine::Vec2 position)> onPointer;
    static inline std::function<void(long frame)> onBack;
    static long frameIndex() { return frame_; }
    // Called once a frame at the start of BeginFrame: a replay dispatches its steps for the
    // frame here.
    static inline std::function<void(long frame)> onFrameStart;
    static void ReplayPointer(PointerStep step, engine::Vec2 position);
    static void ReplayBack() { backPending_ = true; }

private:
    enum class Step { down, move, up };
    struct Event {
        int frame;  // frames from now
        Step step;
        engine::Vec2 position;
    };
    static void Dispatch(Step step, engine::Vec2 p);

    static void Push(const Event& e);
    // Steps still to play are script_[scriptNext_...]; the storage is kept once played, so a
    // gesture in a run allocates nothing.
    static inline std::vector<Event> script_;
    static inline std::size_t scriptNext_ = 0;
    static inline bool backDown_ = false;
    static inline bool backPending_ = false;
    static inline bool held_ = false;
    static inline engine::Vec2 pointer_{240, 400};
    static inline long frame_ = 0;
    static inline bool inFrameStart_ = false;
};

}  // namespace input
