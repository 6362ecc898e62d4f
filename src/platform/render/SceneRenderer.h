// Draws the 3D scene: gathers the mesh renderers and particle systems of every active object
// (world matrices made top-down in one walk; particles are simulated up to the game's time
// here, and only here), then draws every active camera in depth order. Nothing is allocated in
// a steady frame once the buffers have grown.
#pragma once

#include <vector>

#include "platform/render/DrawItem.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace render {

class Renderer;
class SceneCamera;

class SceneRenderer {
public:
    explicit SceneRenderer(Renderer* renderer) : renderer_(renderer) {}

    // The draw items of the current world (also usable without a GPU, to count them).
    void Gather(engine::World& world);
    void Draw(engine::World& world);
    const std::vector<DrawItem>& items() const { return items_; }

private:
    void Visit(const engine::GameObject& go, const engine::Mat4& parent);
    Renderer* renderer_;
    std::vector<DrawItem> items_;
    std::vector<const SceneCamera*> cameras_;
};

}  // namespace render
