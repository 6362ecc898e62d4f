// Every effect shares one soft disc and one blended material, so all the particles in view sort
// back to front together and go out in a single draw call; their colours come from their colour
// over life.
#include "content/RunEffects.h"

#include <string>

#include "content/GameResources.h"
#include "core/Modules.h"
#include "platform/engine/World.h"
#include "platform/render/Particles.h"
#include "world/PlayParticle.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using render::EmitShape;
using render::ParticleEmitter;

namespace {

const render::MeshAssetPtr& DiscMesh() {
    static const render::MeshAssetPtr mesh = render::MakeMeshAsset(render::ParticleDisc());
    return mesh;
}

const render::MaterialPtr& SharedMaterial() {
    static const render::MaterialPtr material = render::MakeParticleMaterial();
    return material;
}

// A particle system on its own child of `parent`, `at` from it.
render::ParticleSystem* AddSystem(GameObject* parent, const char* name, const ParticleEmitter& emitter,
                                  std::uint32_t seed, Vec3 at = {}) {
    GameObject* holder = engine::CreateObject(name, parent);
    holder->transform().SetLocalPosition(at);
    auto* system = holder->AddComponent<render::ParticleSystem>();
    system->emitter = emitter;
    system->mesh = DiscMesh();
    system->material = SharedMaterial();
    system->seed = seed;
    return system;
}

// The effect object: what counts as playing and for how long, its sound.
PlayParticle* AddEffect(GameObject* object, float duration, audio::ClipPtr sound = nullptr) {
    auto* effect = object->AddComponent<PlayParticle>();
    effect->duration = duration;
    effect->audioPlay = std::move(sound);
    return effect;
}

// A burst thrown in every direction and slowed by the air.
ParticleEmitter Burst(int count, float speedMin, float speedMax, float lifeMin, float lifeMax) {
    ParticleEmitter e;
    e.duration = 0.05f;
    e.AddBurst(0, count);
    e.shape = EmitShape::sphere;
    e.speedMin = speedMin;
    e.speedMax = speedMax;
    e.lifetimeMin = lifeMin;
    e.lifetimeMax = lifeMax;
    e.maxParticles = count;
    return e;
}

// Gold flecks when a coin is taken, falling a little.
ParticleEmitter CoinTaken() {
    ParticleEmitter e = Burst(12, 3, 6.5f, 0.25f, 0.4f);
    e.radius = 0.2f;
    e.sizeStart = 0.5f;
    e.sizeEnd = 0.12f;
    e.colorStart = {1, 0.8f, 0.15f, 1};
    e.colorEnd = {1, 0.97f, 0.7f, 0};
    e.gravity = {0, -7, 0};
    e.drag = 2.5f;
    return e;
}

// A wider ring of pale blue stars for a power-up or any other pickup.
ParticleEmitter ItemTaken() {
    ParticleEmitter e = Burst(16, 4, 8, 0.35f, 0.55f);
    e.radius = 0.3f;
    e.sizeStart = 0.6f;
    e.sizeEnd = 0.15f;
    e.colorStart = {0.55f, 0.9f, 1, 1};
    e.colorEnd = {1, 1, 1, 0};
    e.drag = 3;
    e.stretch = 0.03f;
    return e;
}

// A twinkle around a floating coin as it comes into sight; it moves with the coin.
ParticleEmitter CoinRevealed() {
    ParticleEmitter e = Burst(8, 0.4f, 1.4f, 0.3f, 0.5f);
    e.radius = 0.5f;
    e.innerRadius = 0.3f;
    e.sizeStart = 0.7f;
    e.sizeEnd = 0;
    e.colorStart = {1, 1, 0.85f, 0.9f};
    e.colorEnd = {1, 0.8f, 0.2f, 0};
    e.worldSpace = false;
    return e;
}

}  // namespace

PickupEffects BuildPickupEffects(GameObject* parent) {
    // Enough for a coin every few frames at top speed, and a line of floating coins coming into
    // sight one after another during a flight.
    constexpr int kEatCoins = 6, kEatItems = 3, kReveals = 8;
    PickupEffects out;
    const audio::ClipPtr coinSound = GameResources::Get().Clip("coin");
    for (int i = 0; i < kEatCoins; ++i) {
        GameObject* effect = engine::CreateObject("ParEatCoins", parent);
        AddEffect(effect, 0.5f, coinSound);
        AddSystem(effect, "Flecks", CoinTaken(), 101 + i);
        out.listParEatCoins.push_back(effect);
    }
    for (int i = 0; i < kEatItems; ++i) {
        GameObject* effect = engine::CreateObject("ParEatItems", parent);
        AddEffect(effect, 0.7f);
        AddSystem(effect, "Stars", ItemTaken(), 201 + i);
        out.listParEatItems.push_back(effect);
    }
    for (int i = 0; i < kReveals; ++i) {
        GameObject* effect = engine::CreateObject("ParCoins", parent);
        AddEffect(effect, 0.5f);
        AddSystem(effect, "Twinkle", CoinRevealed(), 301 + i);
        out.listParCoins.push_back(effect);
    }
    return out;
}

void AddBoardSparks(GameObject* holder, bool leftSide) {
    // Short orange streaks off the board's edge towards the wall, thrown back as the board runs
    // on and pulled down hard.
    ParticleEmitter e;
    e.duration = 0.4f;
    e.rate = 90;
    e.shape = EmitShape::cone;
    e.axis = {leftSide ? -1.0f : 1.0f, 0.7f, -1.2f};
    e.coneAngle = 30;
    e.speedMin = 4;
    e.speedMax = 9;
    e.lifetimeMin = 0.12f;
    e.lifetimeMax = 0.28f;
    e.sizeStart = 0.14f;
    e.sizeEnd = 0.06f;
    e.stretch = 0.035f;
    e.colorStart = {1, 0.92f, 0.45f, 1};
    e.colorEnd = {1, 0.35f, 0.08f, 0};
    e.gravity = {0, -16, 0};
    e.maxParticles = 40;
    auto* system = holder->AddComponent<render::ParticleSystem>();
    system->emitter = e;
    system->mesh = DiscMesh();
    system->material = SharedMaterial();
    system->seed = leftSide ? 401 : 402;
}

RunEffects BuildRunEffects(GameObject* pageRoot, GameObject* camera) {
    RunEffects out;
    GameObject* effects = engine::CreateObject("RunEffects", pageRoot);

    // The board breaking: splinters of the deck's blue and a white flash, at the hero's middle.
    GameObject* broken = engine::CreateObject("ParSkisCollider", effects);
    PlayParticle* brokenEffect = AddEffect(broken, 1.0f);
    brokenEffect->atMainCharacter = true;
    {
        ParticleEmitter shards = Burst(26, 5, 11, 0.45f, 0.8f);
        shards.radius = 0.4f;
        shards.sizeStart = 0.45f;
        shards.sizeEnd = 0.2f;
        shards.stretch = 0.02f;
        shards.colorStart = {0.45f, 0.85f, 1, 1};
        shards.colorEnd = {0.9f, 0.95f, 1, 0};
        shards.gravity = {0, -22, 0};
        shards.drag = 1;
        AddSystem(broken, "Shards", shards, 501, {0, 0.8f, 0.4f});
        ParticleEmitter flash = Burst(2, 0.2f, 0.6f, 0.15f, 0.22f);
        flash.sizeStart = 2.0f;
        flash.sizeEnd = 2.8f;
        flash.colorStart = {1, 1, 1, 0.8f};
        flash.colorEnd = {0.7f, 0.9f, 1, 0};
        AddSystem(broken, "Flash", flash, 502, {0, 1.0f, 0.4f});
    }
    out.parSkisCollider = broken;

    // The revival: a ring of gold rising round the hero and a burst of white light.
    GameObject* reborn = engine::CreateObject("ParReborn", effects);
    PlayParticle* rebornEffect = AddEffect(reborn, 1.4f);
    rebornEffect->atMainCharacter = true;
    {
        ParticleEmitter rise;
        rise.duration = 0.7f;
        rise.rate = 60;
        rise.AddBurst(0, 20);
        rise.shape = EmitShape::cone;
        rise.coneAngle = 8;
        rise.radius = 1.4f;
        rise.innerRadius = 1.0f;
        rise.speedMin = 3;
        rise.speedMax = 7;
        rise.lifetimeMin = 0.45f;
        rise.lifetimeMax = 0.75f;
        rise.sizeStart = 0.65f;
        rise.sizeEnd = 0.15f;
        rise.stretch = 0.06f;
        rise.colorStart = {1, 0.78f, 0.12f, 1};
        rise.colorEnd = {1, 0.95f, 0.6f, 0};
        rise.maxParticles = 72;
        AddSystem(reborn, "Rise", rise, 601);
        ParticleEmitter light = Burst(16, 2, 6, 0.3f, 0.55f);
        light.radius = 0.3f;
        light.sizeStart = 1.0f;
        light.sizeEnd = 0.3f;
        light.colorStart = {1, 1, 0.9f, 1};
        light.colorEnd = {1, 0.8f, 0.3f, 0};
        light.drag = 2;
        AddSystem(reborn, "Light", light, 602, {0, 1.1f, 0});
    }
    out.parReborn = reborn;

    // The flight's speed lines: white streaks from a ring ahead of the camera rushing past it.
    // They ride on the camera (not in the world) and die well before they reach it, where
    // they would cover much of the screen for a software rasterizer to blend.
    GameObject* speed = engine::CreateObject("ParSpeedFly", camera);
    AddEffect(speed, 0.5f)->fillsScreen = true;
    {
        ParticleEmitter lines;
        lines.looping = true;
        lines.rate = 70;
        lines.shape = EmitShape::cone;
        lines.axis = {0, 0, -1};
        lines.coneAngle = 0;
        lines.radius = 10;
        lines.innerRadius = 4.5f;
        lines.speedMin = 70;
        lines.speedMax = 85;
        lines.lifetimeMin = 0.22f;
        lines.lifetimeMax = 0.28f;
        lines.sizeStart = 0.26f;
        lines.sizeEnd = 0.26f;
        lines.stretch = 0.07f;
        lines.colorStart = {1, 1, 1, 0.9f};
        lines.colorEnd = {1, 1, 1, 0};
        lines.worldSpace = false;
        lines.maxParticles = 40;
        AddSystem(speed, "Lines", lines, 701, {0, 0, 40});
    }
    out.parSpeedFly = speed;

    // The bonus road: gold and pink glitter drifting down through the view.
    GameObject* glitter = engine::CreateObject("BonusRoadGlitter", camera);
    AddEffect(glitter, 0.5f)->fillsScreen = true;
    {
        ParticleEmitter fall;
        fall.looping = true;
        fall.rate = 30;
        fall.shape = EmitShape::cone;
        fall.axis = {0, -1, 0};
        fall.coneAngle = 25;
        fall.radius = 9;
        fall.speedMin = 2;
        fall.speedMax = 5;
        fall.lifetimeMin = 1.2f;
        fall.lifetimeMax = 1.8f;
        fall.sizeStart = 0.35f;
        fall.sizeEnd = 0.2f;
        fall.colorStart = {1, 0.82f, 0.3f, 0.95f};
        fall.colorEnd = {1, 0.45f, 0.75f, 0};
        fall.worldSpace = false;
        fall.maxParticles = 64;
        AddSystem(glitter, "Glitter", fall, 801, {0, 7, 18});
    }
    glitter->AddComponent<BonusRoadGlitter>();
    out.bonusRoadGlitter = glitter;
    return out;
}

void BonusRoadGlitter::Update() {
    const bool wanted = Modules::useBonus && Modules::reducedEffect < 2 && !Modules::ReducedMotion();
    if (wanted == shown_) return;
    shown_ = wanted;
    if (PlayParticle* effect = gameObject().GetComponent<PlayParticle>()) {
        if (wanted)
            effect->PlaySystems();
        else
            effect->Stop();
    }
}

}  // namespace content
