/*
 * Keeps a dark disc on the ground under a character and ties the fog to the hero's height. After
 * each frame's updates a ray goes straight down from the character; the disc is made at the first
 * hit, moved on later hits and hidden on a miss. In the fly scene each fixed step recomputes fog
 * and backdrop from the start values, and they stay as last set until ResetValue restores them.
 */
#include <algorithm>

#include "core/Modules.h"
#include "platform/engine/RefHelpers.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SceneComponents.h"
#include "world/ChangeHeightFog.h"
#include "world/ShadowFixed.h"

using engine::GameObject;
using engine::Vec3;

namespace {
// The blob sits this far above the ground so that it never flickers into it.
constexpr float kShadowLift = 0.1f;

// The disc every character shares when the scene gives no blob of its own.
const render::MeshAssetPtr& ShadowDisc() {
    static const render::MeshAssetPtr disc =
        render::MakeMeshAsset(render::MeshData::Cylinder(0.6f, 0.02f, 20, engine::Color::Black()));
    return disc;
}
const render::MaterialPtr& ShadowMaterial() {
    static const render::MaterialPtr material = [] {
        auto m = std::make_shared<render::Material>();
        m->color = {0, 0, 0, 0.45f};
        m->lit = false;
        m->transparent = true;
        m->doubleSided = true;
        return m;
    }();
    return material;
}
}  // namespace

// ---- ShadowFixed ----

void ShadowFixed::Awake() {
    // An empty mask means none was set; the terrain layer alone keeps the disc from landing on a
    // barrier's box.
    if (colliderAllow == 0) colliderAllow = engine::Layers::Mask({"Trel-Terrain"});
}

void ShadowFixed::SetActiveShadow(bool show) {
    if (GameObject* disc = shadow.get()) disc->SetActive(show);
}

// The disc hangs under a page container, not under the character, so it has to be removed
// separately. With the reference cleared, the next LateUpdate that finds ground makes a new one.
void ShadowFixed::RemoveShadow() {
    engine::Destroy(shadow.get());
    shadow = nullptr;
}

GameObject* ShadowFixed::MakeShadow(Vec3 point, GameObject* parent) {
    if (const GameObject* blob = fakeShadow.get()) {
        GameObject* copy = engine::Instantiate(*blob, point, engine::Quat::Identity());
        copy->SetParent(parent);
        // The copy is switched on explicitly, because the blob it is made from may be kept hidden.
        copy->SetActive(true);
        return copy;
    }
    GameObject* disc = engine::CreateObject("Shadow");
    disc->transform().SetPosition(point);
    disc->SetParent(parent);
    auto* look = disc->AddComponent<render::MeshRenderer>();
    look->mesh = ShadowDisc();
    look->material = ShadowMaterial();
    return disc;
}

void ShadowFixed::LateUpdate() {
    // Only the run and the score page show a character on the ground.
    if (!engine::ShownInHierarchy(Modules::containMainGame) &&
        !engine::ShownInHierarchy(Modules::containHighScore))
        return;
    if (Modules::statusGame == StatusGame::bonusEffect) return SetActiveShadow(false);

    const GameObject* from = pointRaycast.get();
    const Vec3 origin = (from ? from : &gameObject())->transform().position();
    physics::PhysicsWorld* physics = physics::PhysicsWorld::Find(engine::World::Current());
    physics::RaycastHit ground;
    if (!physics || !physics->Raycast(origin, {0, -1, 0}, ground, maxDistance, colliderAllow))
        return SetActiveShadow(false);

    hit = ground.point;
    GameObject* disc = shadow.get();
    if (!disc) {
        // The score page wins when both are shown. The parent is chosen only here, so an existing
        // disc stays under the page it was made for.
        GameObject* parent = engine::ShownInHierarchy(Modules::containHighScore)
                                 ? Modules::containHighScore.get()
                                 : Modules::containMainGame.get();
        disc = MakeShadow(hit, parent);
        shadow = disc;
    } else if (!disc->activeSelf()) {
        disc->SetActive(true);
    }
    disc->transform().SetPosition(hit + Vec3{0, kShadowLift, 0});
}

// ---- ChangeHeightFog ----

void ChangeHeightFog::Awake() {
    camera_ = gameObject().GetComponent<render::SceneCamera>();
}

void ChangeHeightFog::Apply(float start, float end, float alpha) {
    fogStart = start;
    fogEnd = end;
    if (render::SceneCamera* camera = camera_.get()) {
        camera->fog.start = start;
        camera->fog.end = end;
    }
    if (render::Material* backdrop = matBGFakeCity.get()) {
        backdrop->color = {colorOrigin.r, colorOrigin.g, colorOrigin.b, alpha};
        // Blended only while it fades, so the backdrop on the ground is drawn as before.
        backdrop->transparent = alpha < 1;
    }
}

void ChangeHeightFog::ResetValue() {
    Apply(fogOrigin.x, fogOrigin.y, colorOrigin.a);
}

void ChangeHeightFog::FixedUpdate() {
    // Only the balloon flight moves the fog.
    if (Modules::statusGame != StatusGame::flyScene) return;
    const GameObject* hero = Modules::mainCharacter.get();
    if (!hero || !(maxHeight > 0)) return;
    // At half of maxHeight h is 0.5: both fog distances halve, though not below fogMinValue, and
    // the backdrop's alpha is 0.5. Above maxHeight the alpha stays at 0.
    const float h = hero->transform().position().y / maxHeight;
    Apply(std::max(fogOrigin.x - h * fogOrigin.x, fogMinValue.x),
          std::max(fogOrigin.y - h * fogOrigin.y, fogMinValue.y), std::clamp(1.0f - h, 0.0f, 1.0f));
}
