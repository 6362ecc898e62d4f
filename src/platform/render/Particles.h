// Particle systems: camera-facing billboards that an emitter throws out in bursts or at a rate,
// each with a lifetime, a start speed inside a cone or a sphere, a size and a colour that change
// over its life, gravity and drag. They are drawn by the scene renderer after the opaque items,
// blended, all particles of one material in one instanced call (see Material::billboard).
//
// Simulation is lazy and visual only: nothing moves until the scene renderer gathers the system
// for a drawn frame, when it catches up with game time in fixed steps of 1/60 s counted from
// Play. Headless runs that never draw never simulate a particle, and a system never reads or
// changes anything a run depends on: it draws its numbers from a random stream of its own.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/render/DrawItem.h"
#include "platform/render/SceneComponents.h"

namespace render {

// Blended items are drawn in order of sort key, so particles come after the rest of the
// transparent scene (blob shadows, glass). Give each particle material a key of its own from
// here on: particles sort back to front within a key, and one key with one material is one call.
inline constexpr std::int32_t kParticleSortKey = 1000;

enum class EmitShape {
    cone,    // along `axis`, at most `coneAngle` away from it; starts on a disc across the axis
    sphere,  // any direction; starts in a ball
};

struct ParticleBurst {
    float time = 0;  // seconds after Play
    int count = 0;
};

// What an emitter does, as content authors it.
struct ParticleEmitter {
    float duration = 1;    // seconds of emission after Play
    bool looping = false;  // emits at `rate` until stopped (bursts still come once per Play)
    float rate = 0;        // particles per second while emitting
    std::array<ParticleBurst, 4> bursts{};
    int burstCount = 0;  // entries of `bursts` in use, in order of time
    float lifetimeMin = 1, lifetimeMax = 1;
    float speedMin = 1, speedMax = 1;
    EmitShape shape = EmitShape::cone;
    engine::Vec3 axis = engine::Vec3::Up();  // in the emitter's own frame
    float coneAngle = 25;                    // degrees
    float radius = 0;                        // of the start disc or ball
    float innerRadius = 0;                   // starts at least this far from the centre
    float sizeStart = 0.3f, sizeEnd = 0.3f;  // diameter in world units, start and end of life
    engine::Color colorStart = engine::Color::White(), colorEnd{1, 1, 1, 0};
    engine::Vec3 gravity;  // units / s², in the space the particles live in
    float drag = 0;        // share of the speed lost per second
    // Streaks: the billboard is stretched along the particle's velocity by this many seconds of
    // its travel (0: round).
    float stretch = 0;
    // World space: a particle stays where it was thrown when the emitter moves on. Otherwise it
    // moves with the emitter (a trail on a moving object, lines fixed to the camera).
    bool worldSpace = true;
    int maxParticles = 64;

    void AddBurst(float time, int count);
};

class ParticleSystem : public engine::BehaviourT<ParticleSystem> {
public:
    ParticleEmitter emitter;
    MeshAssetPtr mesh;     // ParticleDisc() unless content wants another shape
    MaterialPtr material;  // MakeParticleMaterial()
    std::int32_t sortKey = kParticleSortKey;
    std::uint32_t seed = 1;  // of the system's own random stream
    float density = 1;       // scales the rate and the bursts (the game's effects level)

    // Starts over: clears what is alive and emits again from now (game time).
    void Play();
    // Stops emitting; what is alive lives out its life.
    void Stop();
    void Clear();
    // Emitting, or particles may still be alive (as far as the clock says; it needs no drawing).
    bool IsPlaying() const;
    bool IsEmitting() const { return emitting_; }
    int ParticleCount() const { return int(particles_.size()); }

    // Brings the particles up to `now` (game time), the emitter standing at `emitterWorld`.
    void Simulate(double now, const engine::Mat4& emitterWorld);
    // One billboard per live particle; `gpuMesh` is `mesh` as uploaded.
    void AppendDrawItems(const engine::Mat4& emitterWorld, const Mesh* gpuMesh, std::uint8_t layer,
                         std::vector<DrawItem>& out) const;

    static constexpr float kStep = 1.0f / 60.0f;

private:
    struct Particle {
        engine::Vec3 position, velocity;
        float age, lifetime;
    };
    void Step(const engine::Mat4& emitterWorld);
    void Emit(int count, const engine::Mat4& emitterWorld);
    float NextFloat();  // [0, 1)
    float Range(float a, float b) { return a + (b - a) * NextFloat(); }

    std::vector<Particle> particles_;
    double startTime_ = 0;
    double simulatedTo_ = 0;  // game time the particles stand at
    double endTime_ = -1;     // nothing can be alive from then on
    bool emitting_ = false;
    float emitCarry_ = 0;  // the fraction of a particle owed by the rate
    int nextBurst_ = 0;
    std::uint32_t plays_ = 0;
    std::uint64_t random_ = 0;
};

// A soft round particle: a fan in its own XY plane, 1 unit across, opaque at the centre and
// fading to nothing at the rim through its vertex colours (no texture to fetch).
MeshData ParticleDisc();
// A blended, unlit, double-sided billboard material of `color` (the particles' own colour over
// life tints it). Fog and the curved world apply, so particles sit in the world they are in.
MaterialPtr MakeParticleMaterial(engine::Color color = engine::Color::White());

}  // namespace render
