// What the two-player race needs of the host: the room service client (over ENet to the
// --room-server address) and, once there is a renderer, the small target the race's render
// camera draws into and its read-back for the live view.
#pragma once

#include <memory>
#include <string>

#include "race/LiveViewSource.h"

namespace rooms {
class RoomService;
}
namespace render {
class Renderer;
class RenderTarget;
}  // namespace render

namespace app {

class RaceHost final : public LiveViewSource {
public:
    RaceHost();
    ~RaceHost() override;
    RaceHost(const RaceHost&) = delete;
    RaceHost& operator=(const RaceHost&) = delete;

    // "HOST:PORT", or empty for a game without a room service (the race then finds no room).
    bool Start(const std::string& roomServer, std::string& error);
    void UseRenderer(render::Renderer* renderer);

    const render::RenderTarget* Target() override;
    bool Capture(int width, int height, std::vector<std::uint8_t>& rgb) override;

private:
    std::unique_ptr<rooms::RoomService> service_;
    render::Renderer* renderer_ = nullptr;
    std::unique_ptr<render::RenderTarget> target_;
};

}  // namespace app
