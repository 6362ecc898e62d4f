// The window of a program that has none (the score server's replays, which play headless): no
// window ever opens, so nothing else here is ever reached.
#include "platform/engine/LayerLog.h"
#include "platform/render/GlContext.h"
#include "platform/render/Window.h"

namespace render {

std::unique_ptr<Window> Window::Create(const WindowOptions&) {
    engine::Logf("window: this program has no window");
    return nullptr;
}

Window::~Window() = default;

bool Window::SetFullscreen(bool) {
    return false;
}

bool Window::IsFullscreen() const {
    return false;
}

PixelSize Window::DrawableSize() const {
    return {};
}

PixelSize Window::Size() const {
    return {};
}

void Window::Swap() {}

bool Window::SetSwapInterval(int) {
    return false;
}

int Window::swapInterval() const {
    return 0;
}

bool Window::MakeCurrent() {
    return false;
}

GlFlavor Window::flavor() const {
    return GlFlavor::core33;
}

}  // namespace render
