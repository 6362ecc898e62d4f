#include "platform/input/SdlEvents.h"

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/Controls.h"

namespace input {

using engine::Vec2;

namespace {

Vec2 CanvasPoint(const WindowEvents& window, Vec2 point) {
    const render::PixelSize drawable = window.DrawableSize();
    return render::Letterbox::Fit(drawable).ToCanvas(
        render::WindowToDrawable(point, window.WindowSize(), drawable));
}

// One pointer for the mouse and the first finger, as a phone has one touch surface.
WindowPointer pointer;

// Touch positions are 0..1 of the window.
Vec2 FingerPoint(const WindowEvents& window, float x, float y) {
    return {x * float(window.windowWidth), y * float(window.windowHeight)};
}

void Perform(Action action) {
    switch (action) {
        case Action::left:
            Input::QueueSwipe(Swipe::left);
            break;
        case Action::right:
            Input::QueueSwipe(Swipe::right);
            break;
        case Action::jump:
            Input::QueueSwipe(Swipe::up);
            break;
        case Action::roll:
            Input::QueueSwipe(Swipe::down);
            break;
        case Action::board:
            Input::QueueDoubleTap();
            break;
        case Action::pause:
            Input::PressPause();
            break;
    }
}

void KeyDown(const SDL_KeyboardEvent& key, const WindowEvents& window) {
    const SDL_Keycode k = key.keysym.sym;
    // While a text field has the focus, the keyboard types into it.
    if (ui::InputField::AnyFocused()) {
        if (k == SDLK_BACKSPACE)
            ui::InputField::Backspace();
        else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE)
            ui::InputField::Submit();
        return;
    }
    if (key.repeat) return;
    // The controls page waiting for a new key takes this one, whatever it is bound to now.
    if (OfferCapturedKey(int(key.keysym.scancode))) return;
    if (const std::optional<Action> action = CurrentKeys().ActionOf(int(key.keysym.scancode)))
        Perform(*action);
    else if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK)
        Input::PressBack();
    else if (k == SDLK_F11 && window.toggleFullscreen)
        window.toggleFullscreen();
}

// Game controllers, opened as they are plugged in (SDL announces the ones already there at
// start as well). The stick and the d-pad make the four moves; a push of the stick is one move,
// and the stick must come back near the centre before it makes the next one.
class Gamepads {
public:
    void Event(const SDL_Event& e) {
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) open_.push_back(pad);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // Here `which` is the instance id, not the device index.
                for (auto it = open_.begin(); it != open_.end(); ++it)
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                        SDL_GameControllerClose(*it);
                        open_.erase(it);
                        break;
                    }
                armedX_ = armedY_ = true;
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                Button(SDL_GameControllerButton(e.cbutton.button));
                break;
            case SDL_CONTROLLERAXISMOTION:
                Axis(SDL_GameControllerAxis(e.caxis.axis), e.caxis.value);
                break;
            default:
                break;
        }
    }
    void CloseAll() {
        for (SDL_GameController* pad : open_)
            SDL_GameControllerClose(pad);
        open_.clear();
    }

private:
    // Past this a push counts; back inside the dead zone the stick may push again. The gap
    // between the two keeps a stick that rests near the edge from making moves by itself.
    static constexpr int kPush = 20000;
    static constexpr int kDeadZone = 8000;

    static void Button(SDL_GameControllerButton button) {
        switch (button) {
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                Perform(Action::left);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                Perform(Action::right);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                Perform(Action::jump);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                Perform(Action::roll);
                break;
            case SDL_CONTROLLER_BUTTON_A:
                Perform(Action::board);
                break;
            case SDL_CONTROLLER_BUTTON_START:
                Perform(Action::pause);
                break;
            default:
                break;
        }
    }
    void Axis(SDL_GameControllerAxis axis, int value) {
        const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
        if (!across && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
        bool& armed = across ? armedX_ : armedY_;
        if (value > -kDeadZone && value < kDeadZone) {
            armed = true;
            return;
        }
        if (!armed || (value > -kPush && value < kPush)) return;
        armed = false;
        // The stick's y grows downwards.
        if (across)
            Perform(value < 0 ? Action::left : Action::right);
        else
            Perform(value < 0 ? Action::jump : Action::roll);
    }

    std::vector<SDL_GameController*> open_;
    bool armedX_ = true, armedY_ = true;
};

Gamepads gamepads;

// The layout's own letter where there is one; the key's place name otherwise.
std::string SdlKeyName(int scancode) {
    const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(SDL_Scancode(scancode)));
    if (!name || !*name) name = SDL_GetScancodeName(SDL_Scancode(scancode));
    return name ? name : "";
}

// Every program with SDL's events names keys by the keyboard's layout.
[[maybe_unused]] const bool kSdlKeyNames = (SetKeyNamer(&SdlKeyName), true);

bool PushEvent(SDL_Event& e) {
    e.common.timestamp = SDL_GetTicks();
    return SDL_PushEvent(&e) == 1;
}

}  // namespace

int ScancodeOfName(std::string_view name) {
    const SDL_Scancode s = SDL_GetScancodeFromName(std::string(name).c_str());
    return s == SDL_SCANCODE_UNKNOWN ? 0 : int(s);
}

bool StartSdlInput() {
    // The game's own handlers end it on SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
}

void StopSdlInput() {
    gamepads.CloseAll();
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void PumpSdlControls() {
    SDL_PumpEvents();
    SDL_Event e;
    const WindowEvents none;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP) == 1)
        if (e.type == SDL_KEYDOWN) KeyDown(e.key, none);
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMOVED) == 1)
        gamepads.Event(e);
    // Nobody reads the rest without a window (the raw joystick events of the same controllers
    // among them); left there they would only pile up.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

bool PushKeyPress(std::string_view keyName) {
    const int scancode = ScancodeOfName(keyName);
    if (scancode == 0) return false;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_Scancode(scancode);
    e.key.keysym.sym = SDL_GetKeyFromScancode(SDL_Scancode(scancode));
    if (!PushEvent(e)) return false;
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return PushEvent(e);
}

bool PushPadButton(std::string_view buttonName) {
    const SDL_GameControllerButton button =
        SDL_GameControllerGetButtonFromString(std::string(buttonName).c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return false;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = Uint8(button);
    e.cbutton.state = SDL_PRESSED;
    if (!PushEvent(e)) return false;
    e.type = SDL_CONTROLLERBUTTONUP;
    e.cbutton.state = SDL_RELEASED;
    return PushEvent(e);
}

bool PushPadAxis(std::string_view axisName, int value) {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(std::string(axisName).c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID || value < -32768 || value > 32767) return false;
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = Sint16(value);
    return PushEvent(e);
}

render::PixelSize WindowEvents::DrawableSize() const {
    if (drawableWidth > 0 && drawableHeight > 0) return {drawableWidth, drawableHeight};
    return WindowSize();
}

bool WindowPointer::ToCanvas(const WindowEvents& window, Vec2 point, Vec2& canvas) {
    const render::PixelSize drawable = window.DrawableSize();
    const render::Letterbox box = render::Letterbox::Fit(drawable);
    const Vec2 pixel = render::WindowToDrawable(point, window.WindowSize(), drawable);
    if (!box.OnPicture(pixel)) return false;
    canvas = box.ToCanvas(pixel);
    return true;
}

void WindowPointer::Down(const WindowEvents& window, Vec2 point) {
    Vec2 canvas;
    if (!ToCanvas(window, point, canvas)) return;
    pressed_ = true;
    Input::RealPointerDown(canvas);
}

void WindowPointer::Move(const WindowEvents& window, Vec2 point) {
    if (pressed_) {
        Input::RealPointerMove(CanvasPoint(window, point));
        return;
    }
    // Hovering: only the picture has canvas positions.
    Vec2 canvas;
    if (ToCanvas(window, point, canvas)) Input::RealPointerMove(canvas);
}

void WindowPointer::Up(const WindowEvents& window, Vec2 point) {
    if (!pressed_) return;
    pressed_ = false;
    Input::RealPointerUp(CanvasPoint(window, point));
}

bool PumpSdlEvents(const WindowEvents& window) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && Input::onFocusLost) Input::onFocusLost();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    pointer.Down(window, {float(e.button.x), float(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    pointer.Move(window, {float(e.motion.x), float(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    pointer.Up(window, {float(e.button.x), float(e.button.y)});
                break;
            case SDL_FINGERDOWN:
                if (e.tfinger.fingerId == 0)
                    pointer.Down(window, FingerPoint(window, e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId == 0)
                    pointer.Move(window, FingerPoint(window, e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId == 0)
                    pointer.Up(window, FingerPoint(window, e.tfinger.x, e.tfinger.y));
                break;
            case SDL_TEXTINPUT:
                ui::InputField::TypeText(e.text.text);
                break;
            case SDL_KEYDOWN:
                KeyDown(e.key, window);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERAXISMOTION:
                gamepads.Event(e);
                break;
            default:
                break;
        }
    }
    return open;
}

}  // namespace input
