// Reads the window's events (SDL) once a frame and hands them to the input layer: mouse and
// the first finger as the pointer, keys as gestures, the close button as a quit request.
#pragma once

#include <functional>

namespace input {

struct WindowEvents {
    int windowWidth = 480;  // the window size in the units SDL reports mouse positions in
    int windowHeight = 800;
    std::function<void()> toggleFullscreen;
};

// Returns false when the window asked to close.
bool PumpSdlEvents(const WindowEvents& window);

}  // namespace input
