#include "platform/render/Particles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Time.h"
#include "platform/render/MeshData.h"

namespace render {

using engine::Color;
using engine::Mat4;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr double kNever = std::numeric_limits<double>::infinity();

// splitmix64: small, fast, the same numbers everywhere, and independent of the engine's stream.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Two unit vectors across `axis`, so that (u, v, axis) is a right-handed frame.
void Across(Vec3 axis, Vec3& u, Vec3& v) {
    const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3::Up() : Vec3::Right();
    u = engine::Cross(helper, axis).Normalized();
    v = engine::Cross(axis, u);
}

}  // namespace

void ParticleEmitter::AddBurst(float time, int count) {
    if (burstCount >= int(bursts.size())) return;
    bursts[std::size_t(burstCount++)] = {time, count};
}

float ParticleSystem::NextFloat() {
    random_ = Mix(random_);
    return float(random_ >> 40) / float(1u << 24);
}

void ParticleSystem::Play() {
    particles_.clear();
    particles_.reserve(std::size_t(std::max(emitter.maxParticles, 0)));
    startTime_ = simulatedTo_ = engine::Time::time;
    endTime_ = emitter.looping ? kNever : startTime_ + emitter.duration + emitter.lifetimeMax;
    emitting_ = true;
    emitCarry_ = 0;
    nextBurst_ = 0;
    // Each play its own numbers, the same ones in every run of the game.
    random_ = Mix(std::uint64_t(seed) << 32 | ++plays_);
}

void ParticleSystem::Stop() {
    if (!emitting_) return;
    emitting_ = false;
    endTime_ = std::min(endTime_, engine::Time::time + emitter.lifetimeMax);
}

void ParticleSystem::Clear() {
    particles_.clear();
    emitting_ = false;
    endTime_ = -1;
}

bool ParticleSystem::IsPlaying() const {
    return engine::Time::time < endTime_;
}

void ParticleSystem::Simulate(double now, const Mat4& emitterWorld) {
    if (particles_.empty() && !emitting_) return;
    if (now >= endTime_) {
        Clear();
        return;
    }
    // A system not drawn for a while skips what nobody could see any more: what was emitted
    // before the longest lifetime is dead by now either way.
    const double keep = double(emitter.lifetimeMax) + kStep;
    if (now - simulatedTo_ > keep) {
        const double skipTo = now - keep;
        const double steps = std::floor((skipTo - simulatedTo_) / kStep);
        simulatedTo_ += steps * kStep;
        particles_.clear();
        emitCarry_ = 0;
        const float since = float(simulatedTo_ - startTime_);
        while (nextBurst_ < emitter.burstCount && emitter.bursts[std::size_t(nextBurst_)].time < since)
            ++nextBurst_;
        if (!emitter.looping && since >= emitter.duration) emitting_ = false;
    }
    // A hair of slack, so that float steps that add up to `now` are all taken.
    while (simulatedTo_ + kStep <= now + 1e-6) {
        Step(emitterWorld);
        simulatedTo_ += kStep;
    }
}

void ParticleSystem::Step(const Mat4& emitterWorld) {
    // New particles first, so that each has flown exactly its age at the end of the step.
    if (emitting_) {
        const float since = float(simulatedTo_ - startTime_);
        if (!emitter.looping && since >= emitter.duration) {
            emitting_ = false;
        } else {
            int count = 0;
            emitCarry_ += emitter.rate * density * kStep;
            if (emitCarry_ >= 1) {
                const float whole = std::floor(emitCarry_);
                count += int(whole);
                emitCarry_ -= whole;
            }
            while (nextBurst_ < emitter.burstCount &&
                   emitter.bursts[std::size_t(nextBurst_)].time < since + kStep) {
                const float scaled = float(emitter.bursts[std::size_t(nextBurst_)].count) * density;
                // A thinned burst keeps at least one particle, so it still shows where it happens.
                count += scaled > 0 ? std::max(1, int(std::lround(scaled))) : 0;
                ++nextBurst_;
            }
            Emit(count, emitterWorld);
        }
    }
    const float keepSpeed = std::max(0.0f, 1.0f - emitter.drag * kStep);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += kStep;
        if (p.age > p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += emitter.gravity * kStep;
        p.velocity *= keepSpeed;
        p.position += p.velocity * kStep;
        ++i;
    }
}

void ParticleSystem::Emit(int count, const Mat4& emitterWorld) {
    const ParticleEmitter& e = emitter;
    const int room = std::max(e.maxParticles, 0) - int(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    const Vec3 axis = e.axis.SqrLength() > 0 ? e.axis.Normalized() : Vec3::Up();
    Vec3 u, v;
    Across(axis, u, v);
    const float cosMax = std::cos(std::clamp(e.coneAngle, 0.0f, 180.0f) * kPi / 180.0f);
    const float inner2 = e.innerRadius * e.innerRadius, outer2 = e.radius * e.radius;
    for (int n = 0; n < count; ++n) {
        Vec3 direction, start;
        const float turn = Range(0, 2 * kPi);
        if (e.shape == EmitShape::cone) {
            // Uniform over the spherical cap around the axis.
            const float c = Range(cosMax, 1);
            const float s = std::sqrt(std::max(0.0f, 1 - c * c));
            direction = axis * c + (u * std::cos(turn) + v * std::sin(turn)) * s;
            const float r = std::sqrt(Range(std::min(inner2, outer2), outer2));
            const float at = Range(0, 2 * kPi);
            start = (u * std::cos(at) + v * std::sin(at)) * r;
        } else {
            const float z = Range(-1, 1);
            const float s = std::sqrt(std::max(0.0f, 1 - z * z));
            direction = u * (s * std::cos(turn)) + v * (s * std::sin(turn)) + axis * z;
            start = direction * Range(std::min(e.innerRadius, e.radius), e.radius);
        }
        Particle p;
        p.position = start;
        p.velocity = direction * Range(e.speedMin, e.speedMax);
        if (e.worldSpace) {
            p.position = emitterWorld.TransformPoint(p.position);
            p.velocity = emitterWorld.TransformVector(p.velocity);
        }
        p.age = 0;
        p.lifetime = std::max(Range(e.lifetimeMin, e.lifetimeMax), kStep);
        particles_.push_back(p);
    }
}

void ParticleSystem::AppendDrawItems(const Mat4& emitterWorld, const Mesh* gpuMesh, std::uint8_t layer,
                                     std::vector<DrawItem>& out) const {
    if (!gpuMesh || !material) return;
    const ParticleEmitter& e = emitter;
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float size = engine::Lerp(e.sizeStart, e.sizeEnd, t);
        const Vec3 center = e.worldSpace ? p.position : emitterWorld.TransformPoint(p.position);
        const Vec3 streak =
            e.stretch > 0 ? (e.worldSpace ? p.velocity : emitterWorld.TransformVector(p.velocity)) * e.stretch
                          : Vec3{};
        // The billboard layout the world shader reads (Material::billboard): width and height
        // on the diagonal, the streak (from its tail to the particle) in the bottom row, the
        // particle in the last column. The third diagonal entry only gives the batcher's depth
        // test the streak's reach.
        DrawItem item;
        item.mesh = gpuMesh;
        item.material = material.get();
        Mat4& m = item.world;
        m.m[0] = size;
        m.m[5] = size;
        m.m[10] = size + streak.Length();
        m.m[3] = streak.x;
        m.m[7] = streak.y;
        m.m[11] = streak.z;
        m.m[12] = center.x;
        m.m[13] = center.y;
        m.m[14] = center.z;
        item.tint = engine::Lerp(e.colorStart, e.colorEnd, t);
        item.layer = layer;
        item.sortKey = sortKey;
        out.push_back(item);
    }
}

MeshData ParticleDisc() {
    constexpr int kSides = 8;
    MeshData mesh;
    auto add = [&](Vec3 p, float alpha) {
        mesh.positions.push_back(p);
        mesh.normals.push_back({0, 0, -1});
        mesh.uvs.push_back({p.x + 0.5f, 0.5f - p.y});
        mesh.colors.push_back({1, 1, 1, alpha});
    };
    // The centre, a ring halfway out that is still fairly solid, and the rim that fades out.
    add({0, 0, 0}, 1);
    for (int i = 0; i < kSides; ++i) {
        const float a = 2 * kPi * float(i) / kSides;
        add({0.22f * std::cos(a), 0.22f * std::sin(a), 0}, 0.75f);
    }
    for (int i = 0; i < kSides; ++i) {
        const float a = 2 * kPi * float(i) / kSides;
        add({0.5f * std::cos(a), 0.5f * std::sin(a), 0}, 0);
    }
    for (std::uint32_t i = 0; i < kSides; ++i) {
        const std::uint32_t j = (i + 1) % kSides;
        for (std::uint32_t k : {0u, 1 + i, 1 + j})
            mesh.indices.push_back(k);
        for (std::uint32_t k : {1 + i, 1 + kSides + i, 1 + kSides + j, 1 + i, 1 + kSides + j, 1 + j})
            mesh.indices.push_back(k);
    }
    return mesh;
}

MaterialPtr MakeParticleMaterial(Color color) {
    auto material = std::make_shared<Material>();
    material->color = color;
    material->billboard = true;
    material->transparent = true;
    material->lit = false;
    material->doubleSided = true;
    return material;
}

}  // namespace render
