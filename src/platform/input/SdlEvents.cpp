#include "platform/input/SdlEvents.h"

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/ui/Controls.h"

namespace input {

namespace {
engine::Vec2 ToCanvas(const WindowEvents& w, float x, float y) {
    return {x * 480.0f / float(w.windowWidth > 0 ? w.windowWidth : 480),
            y * 800.0f / float(w.windowHeight > 0 ? w.windowHeight : 800)};
}
}  // namespace

bool PumpSdlEvents(const WindowEvents& window) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && Input::onFocusLost) Input::onFocusLost();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Input::RealPointerDown(ToCanvas(window, float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::RealPointerMove(ToCanvas(window, float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Input::RealPointerUp(ToCanvas(window, float(e.button.x), float(e.button.y)));
                break;
            // Touch positions are 0..1 of the window.
            case SDL_FINGERDOWN:
                if (e.tfinger.fingerId == 0) Input::RealPointerDown({e.tfinger.x * 480.0f, e.tfinger.y * 800.0f});
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId == 0) Input::RealPointerMove({e.tfinger.x * 480.0f, e.tfinger.y * 800.0f});
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId == 0) Input::RealPointerUp({e.tfinger.x * 480.0f, e.tfinger.y * 800.0f});
                break;
            case SDL_TEXTINPUT:
                ui::InputField::TypeText(e.text.text);
                break;
            case SDL_KEYDOWN: {
                SDL_Keycode k = e.key.keysym.sym;
                // While a text field has the focus, the keyboard types into it.
                if (ui::InputField::AnyFocused()) {
                    if (k == SDLK_BACKSPACE) ui::InputField::Backspace();
                    else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE) ui::InputField::Submit();
                    break;
                }
                if (e.key.repeat) break;
                if (k == SDLK_LEFT || k == SDLK_a) Input::QueueSwipe(Swipe::left);
                else if (k == SDLK_RIGHT || k == SDLK_d) Input::QueueSwipe(Swipe::right);
                else if (k == SDLK_UP || k == SDLK_w) Input::QueueSwipe(Swipe::up);
                else if (k == SDLK_DOWN || k == SDLK_s) Input::QueueSwipe(Swipe::down);
                else if (k == SDLK_SPACE) Input::QueueDoubleTap();
                else if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) Input::PressBack();
                else if (k == SDLK_F11 && window.toggleFullscreen) window.toggleFullscreen();
                break;
            }
            default: break;
        }
    }
    return open;
}

}  // namespace input
