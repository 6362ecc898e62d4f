#include "platform/render/SceneRenderer.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/Particles.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneComponents.h"

namespace render {

void SceneRenderer::Visit(const engine::GameObject& go, const engine::Mat4& parent) {
    if (!go.activeInHierarchy()) return;
    const engine::Transform& t = go.transform();
    engine::Mat4 world = parent * engine::Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    for (const auto& c : go.components()) {
        if (c->IsDestroyed()) continue;
        if (auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
            if (!mr->enabled() || !mr->mesh || !mr->material) continue;
            if (!mr->mesh->gpu && renderer_) mr->mesh->gpu = renderer_->CreateMesh(mr->mesh->data);
            if (!mr->mesh->gpu) continue;
            DrawItem item;
            item.mesh = mr->mesh->gpu.get();
            item.material = mr->material.get();
            item.world = world;
            item.tint = mr->tint;
            item.layer = std::uint8_t(go.layer & 31);
            item.sortKey = mr->sortKey;
            items_.push_back(item);
        } else if (auto* particles = dynamic_cast<ParticleSystem*>(c.get())) {
            // Simulated only here, for a frame that is drawn (see Particles.h).
            if (!particles->enabled() || !particles->mesh || !particles->material) continue;
            if (!particles->mesh->gpu && renderer_)
                particles->mesh->gpu = renderer_->CreateMesh(particles->mesh->data);
            if (!particles->mesh->gpu) continue;
            particles->Simulate(engine::Time::time, world);
            particles->AppendDrawItems(world, particles->mesh->gpu.get(), std::uint8_t(go.layer & 31),
                                       items_);
        } else if (auto* cam = dynamic_cast<const SceneCamera*>(c.get())) {
            if (cam->enabled()) cameras_.push_back(cam);
        }
    }
    for (const engine::GameObject* child : t.children())
        Visit(*child, world);
}

void SceneRenderer::Gather(engine::World& world) {
    items_.clear();
    cameras_.clear();
    for (engine::GameObject* root : world.rootObjects())
        Visit(*root, engine::Mat4::Identity());
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const SceneCamera* a, const SceneCamera* b) { return a->depth < b->depth; });
}

void SceneRenderer::Draw(engine::World& world) {
    Gather(world);
    if (!renderer_) return;
    for (const SceneCamera* cam : cameras_) {
        renderer_->SetFog(cam->fog);
        renderer_->SetCurvedWorld(cam->curve);
        renderer_->SetLight(cam->light);
        renderer_->DrawScene(cam->Describe(), items_);
    }
}

}  // namespace render
