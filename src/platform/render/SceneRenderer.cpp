/*
 * Walks the object tree once per frame, turning mesh renderers and particle systems into one list
 * of draw items and collecting the enabled cameras. Meshes and pictures are uploaded along the
 * way, just before the items that point at them are made. Drawing then hands the same full list to
 * the renderer once per camera, leaving each camera's culling to later steps. The lists hold raw
 * pointers into assets and components, so they are good only while those live and must be gathered
 * anew after the scene changes.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/Particles.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneComponents.h"

namespace render {
namespace {

// The asset's GL copy for this renderer: made on first use, and made again for a new renderer
// (the old copy is let go first, so the new one is made with this renderer's context current).
template <class Asset, class Make>
bool Upload(const Asset& asset, const Renderer& renderer, Make make) {
    // A failed make leaves gpu null, so the next call tries again even though the serial matches.
    if (!asset.gpu || asset.gpuMadeBy != renderer.serial()) {
        asset.gpu.reset();
        asset.gpu = make();
        asset.gpuMadeBy = renderer.serial();
    }
    return asset.gpu != nullptr;
}

// A material's picture, uploaded like a mesh and set as its texture.
void UploadPicture(Material& material, Renderer& renderer) {
    const TextureAsset* picture = material.picture.get();
    if (!picture) return;
    Upload(*picture, renderer, [&] { return renderer.CreateTexture(picture->image, picture->options); });
    // Set on each visit, because an upload for a new renderer replaces the texture object and the
    // old pointer would dangle.
    material.texture = picture->gpu.get();
}

}  // namespace

void SceneRenderer::Visit(const engine::GameObject& go, const engine::Mat4& parent) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!go.activeInHierarchy()) return;
    const engine::Transform& t = go.transform();
    engine::Mat4 world = parent * engine::Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    for (const auto& c : go.components()) {
        if (c->IsDestroyed()) continue;
        if (auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
            if (!mr->enabled() || !mr->mesh || !mr->material) continue;
            if (renderer_) {
                const MeshAsset& mesh = *mr->mesh;
                if (!Upload(mesh, *renderer_, [&] { return renderer_->CreateMesh(mesh.data); })) continue;
                // A failed distant upload does not drop the item: the check further down finds no
                // GL copy and the near mesh serves at any distance.
                if (const MeshAsset* distant = mesh.distant.get())
                    Upload(*distant, *renderer_, [&] { return renderer_->CreateMesh(distant->data); });
                UploadPicture(*mr->material, *renderer_);
                if (mesh.distantMaterial) UploadPicture(*mesh.distantMaterial, *renderer_);
            } else if (!mr->mesh->gpu) {
                // With no renderer nothing can be uploaded, so only meshes that already have a GL
                // copy are counted.
                continue;
            }
            DrawItem item;
            item.mesh = mr->mesh->gpu.get();
            item.material = mr->material.get();
            item.world = world;
            item.tint = mr->tint;
            // Keeps the layer within 0 to 31, one for each bit of a camera's layer mask; 33 would
            // become 1.
            item.layer = std::uint8_t(go.layer & 31);
            item.sortKey = mr->sortKey;
            if (const MeshAsset* distant = mr->mesh->distant.get(); distant && distant->gpu) {
                item.distant = distant->gpu.get();
                item.distantMaterial = mr->mesh->distantMaterial.get();
                item.distantFrom = mr->mesh->distantFrom;
            }
            items_.push_back(item);
        } else if (auto* particles = dynamic_cast<ParticleSystem*>(c.get())) {
            // Simulated only here, for a frame that is drawn (see Particles.h).
            if (!particles->enabled() || !particles->mesh || !particles->material) continue;
            if (renderer_) {
                const MeshAsset& mesh = *particles->mesh;
                if (!Upload(mesh, *renderer_, [&] { return renderer_->CreateMesh(mesh.data); })) continue;
            } else if (!particles->mesh->gpu) {
                continue;
            }
            // Must run before the items are appended, so that they show the particles at the
            // current time.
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
    // The stable sort keeps cameras of equal depth in the order the walk met them.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const SceneCamera* a, const SceneCamera* b) { return a->depth < b->depth; });
}

void SceneRenderer::Draw(engine::World& world) {
    Gather(world);
    // Gathering comes first even without a renderer, so items() is still filled for counting.
    if (!renderer_) return;
    for (const SceneCamera* cam : cameras_) {
        // Fog, bend and light are not part of Describe(), so they are set anew for each camera
        // before its draw; otherwise it would take over the previous camera's.
        renderer_->SetFog(cam->fog);
        renderer_->SetCurvedWorld(cam->curve);
        renderer_->SetLight(cam->light);
        renderer_->DrawScene(cam->Describe(), items_);
    }
}

}  // namespace render
