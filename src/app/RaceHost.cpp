/*
 * Lends the race a room service and a view target through static pointers, set while the host
 * lives and withdrawn when it goes. The network side (Start) and the picture side (UseRenderer,
 * Target, Capture) do not depend on each other.
 */
#include "app/RaceHost.h"

#include "platform/render/Renderer.h"
#include "platform/rooms/RoomService.h"
#include "race/NetworkMagnager.h"

namespace app {

namespace {
constexpr int kViewWidth = 60;
constexpr int kViewHeight = 80;
}  // namespace

RaceHost::RaceHost() {
    LiveViewSource::current = this;
}

RaceHost::~RaceHost() {
    // Each pointer is cleared only if it still names this host's object, so a newer host keeps its
    // own. This comes before `service_` is destroyed, or the race would hold a dangling pointer.
    if (NetworkMagnager::service == service_.get()) NetworkMagnager::service = nullptr;
    if (LiveViewSource::current == this) LiveViewSource::current = nullptr;
    if (service_) service_->Disconnect();
}

bool RaceHost::Start(const std::string& roomServer, std::string& error) {
    if (roomServer.empty()) return true;
    rooms::RoomServiceSettings settings;
    std::string why;
    if (!rooms::ParseServerAddress(roomServer, settings, &why)) {
        error = "--room-server: " + why;
        return false;
    }
    service_ = rooms::MakeNetworkRoomService();
    if (!service_) {
        error = "--room-server: this program has no network";
        return false;
    }
    NetworkMagnager::service = service_.get();
    NetworkMagnager::serviceSettings = settings;
    return true;
}

void RaceHost::UseRenderer(render::Renderer* renderer) {
    // The target was made by the previous renderer, so it is dropped and Target() makes another on
    // demand.
    target_.reset();
    renderer_ = renderer;
}

const render::RenderTarget* RaceHost::Target() {
    if (!renderer_) return nullptr;
    if (!target_) target_ = renderer_->CreateRenderTarget(kViewWidth, kViewHeight);
    return target_.get();
}

bool RaceHost::Capture(int width, int height, std::vector<std::uint8_t>& rgb) {
    // Capture does not create the target: until Target() has been called it fails, as it does for
    // sizes above 60 x 80.
    if (!renderer_ || !target_ || width > target_->width() || height > target_->height()) return false;
    return renderer_->ReadPixels(target_.get(), {0, 0, width, height}, render::PixelFormat::rgb8, rgb);
}

}  // namespace app
