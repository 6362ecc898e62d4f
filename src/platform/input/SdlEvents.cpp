#include "platform/input/SdlEvents.h"

#include <SDL.h>

#include "platform/input/Input.h"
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

}  // namespace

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
            case SDL_KEYDOWN: {
                SDL_Keycode k = e.key.keysym.sym;
                // While a text field has the focus, the keyboard types into it.
                if (ui::InputField::AnyFocused()) {
                    if (k == SDLK_BACKSPACE)
                        ui::InputField::Backspace();
                    else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE)
                        ui::InputField::Submit();
                    break;
                }
                if (e.key.repeat) break;
                if (k == SDLK_LEFT || k == SDLK_a)
                    Input::QueueSwipe(Swipe::left);
                else if (k == SDLK_RIGHT || k == SDLK_d)
                    Input::QueueSwipe(Swipe::right);
                else if (k == SDLK_UP || k == SDLK_w)
                    Input::QueueSwipe(Swipe::up);
                else if (k == SDLK_DOWN || k == SDLK_s)
                    Input::QueueSwipe(Swipe::down);
                else if (k == SDLK_SPACE)
                    Input::QueueDoubleTap();
                else if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK)
                    Input::PressBack();
                else if (k == SDLK_F11 && window.toggleFullscreen)
                    window.toggleFullscreen();
                break;
            }
            default:
                break;
        }
    }
    return open;
}

}  // namespace input
