// Reads the window's events (SDL) once a frame and hands them to the input layer: mouse and
// the first finger as the pointer, keys as gestures, the close button as a quit request, and a
// lost focus to the focus handler. Keys and game controllers make the moves of a run through the
// player's key bindings (KeyBindings.h).
//
// Pointer positions go through the window's letterbox (render/Letterbox.h), the same box the
// picture is drawn in, so a click lands on what is under it; a press on a bar does nothing.
#pragma once

#include <functional>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/render/Letterbox.h"

namespace input {

struct WindowEvents {
    int windowWidth = 480;  // the window size in the units SDL reports mouse positions in
    int windowHeight = 800;
    int drawableWidth = 0;   // the window's pixels (more than the above on a high-DPI screen);
    int drawableHeight = 0;  // 0: the same as the window size
    std::function<void()> toggleFullscreen;

    render::PixelSize WindowSize() const { return {windowWidth, windowHeight}; }
    render::PixelSize DrawableSize() const;
};

// The mouse or the first finger, in window coordinates, turned into canvas units through the
// letterbox. A press that starts on a bar is dropped together with its moves and release; a
// press that starts on the picture is followed wherever it goes, past the picture's edge too,
// so a swipe that runs onto a bar keeps its full length and its release always arrives.
class WindowPointer {
public:
    void Down(const WindowEvents& window, engine::Vec2 point);
    void Move(const WindowEvents& window, engine::Vec2 point);
    void Up(const WindowEvents& window, engine::Vec2 point);
    bool Pressed() const { return pressed_; }
    void Reset() { pressed_ = false; }

    // Where a window point falls on the canvas; false when it lies on a bar.
    static bool ToCanvas(const WindowEvents& window, engine::Vec2 point, engine::Vec2& canvas);

private:
    bool pressed_ = false;
};

// Returns false when the window asked to close.
bool PumpSdlEvents(const WindowEvents& window);

// The keyboard and game controllers without a window (the headless console): SDL's event queue
// and its controller API, so a key or a controller's button pushed into the queue reaches the
// game as a player's would. Start before the first pump; false when SDL refused.
bool StartSdlInput();
void StopSdlInput();
// Reads only the keys and the controllers' events off the queue; a window's own events stay.
void PumpSdlControls();
// Puts a key's press and release (its SDL name: "Left", "A", "Right Ctrl") on the queue.
bool PushKeyPress(std::string_view keyName);
// A controller button's press and release ("a", "start", "dpleft"), or a move of one of its
// axes ("leftx", "lefty"; -32768 to 32767), as SDL names them.
bool PushPadButton(std::string_view buttonName);
bool PushPadAxis(std::string_view axisName, int value);

}  // namespace input
