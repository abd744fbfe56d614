#include "engine/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace engine::internal {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kGravity = 9.81f;

std::uint32_t NextSeed() {
    static std::uint32_t counter = 0x9E3779B9u;
    counter += 0x6D2B79F5u;
    return counter;
}
}  // namespace

ParticleSimulation::ParticleSimulation(std::uint32_t seed) : rng_(seed ? seed : NextSeed()) {
    if (!rng_) rng_ = 1;
}

float ParticleSimulation::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSimulation::Play() {
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    rateCarry_ = 0.0f;
    cycle_ = -1;
}

void ParticleSimulation::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSimulation::Clear() { particles_.clear(); }

void ParticleSimulation::Spawn(glm::vec3 offset, const EmitterPose& pose, bool atWorld, glm::vec3 world,
                               std::vector<ParticleEvent>* events) {
    const ParticleSettings& s = settings;
    if (static_cast<int>(particles_.size()) >= std::max(s.maxParticles, 0)) return;
    // Direction in the emitter's frame.
    glm::vec3 dir;
    if (s.shape == ParticleShape::Cone) {
        float half = glm::radians(std::clamp(s.coneAngle, 0.0f, 90.0f));
        float cosMax = std::cos(half);
        float z = 1.0f - Random01() * (1.0f - cosMax);
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        float a = 2.0f * kPi * Random01();
        dir = {r * std::cos(a), r * std::sin(a), z};
    } else {
        float y = 2.0f * Random01() - 1.0f;
        if (s.shape == ParticleShape::Hemisphere) y = std::abs(y);
        float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        float a = 2.0f * kPi * Random01();
        dir = {r * std::cos(a), y, r * std::sin(a)};
    }
    glm::vec3 start = offset + dir * (s.shapeRadius * std::cbrt(Random01()));

    Particle p;
    p.age = 0.0f;
    p.lifetime = std::max(s.startLifetime * (1.0f - s.startLifetimeSpread * Random01()), 1e-3f);
    p.size = std::max(s.startSize * (1.0f - s.startSizeSpread * Random01()), 0.0f);
    p.rotation = s.randomRotation ? 2.0f * kPi * Random01() : 0.0f;
    float speed = s.startSpeed * (1.0f - s.startSpeedSpread * Random01());
    glm::vec3 worldPos =
        atWorld ? world + pose.rotation * (start - offset) : pose.position + pose.rotation * start;
    if (s.simulationSpace == ParticleSpace::World) {
        p.position = worldPos;
        p.velocity = pose.rotation * dir * speed;
    } else {
        p.position = atWorld ? glm::inverse(pose.rotation) * (worldPos - pose.position) : start;
        p.velocity = dir * speed;
    }
    // Room for the whole cap at once (a sane one), rather than growing step by step as a burst comes.
    if (particles_.capacity() == 0) particles_.reserve(static_cast<size_t>(std::min(s.maxParticles, 256)));
    particles_.push_back(p);
    if (events) events->push_back({SubEmitterTrigger::Birth, worldPos});
}

void ParticleSimulation::Emit(int count, const EmitterPose& pose, std::vector<ParticleEvent>* events) {
    for (int i = 0; i < count; ++i) Spawn({0, 0, 0}, pose, false, {}, events);
}

void ParticleSimulation::EmitAtWorld(int count, glm::vec3 worldPosition, const EmitterPose& pose,
                                     std::vector<ParticleEvent>* events) {
    for (int i = 0; i < count; ++i) Spawn({0, 0, 0}, pose, true, worldPosition, events);
}

void ParticleSimulation::Step(float dt, const EmitterPose& pose, std::vector<ParticleEvent>* events) {
    if (dt < 0.0f) dt = 0.0f;
    const ParticleSettings& s = settings;

    // Age and move what is alive first, so newborns start at their birth point this step.
    glm::vec3 gravity{0.0f, -kGravity * s.gravityModifier, 0.0f};
    if (s.simulationSpace == ParticleSpace::Local) gravity = glm::inverse(pose.rotation) * gravity;
    float keep = std::max(0.0f, 1.0f - s.drag * dt);
    size_t alive = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            if (events) events->push_back({SubEmitterTrigger::Death, WorldPosition(p, pose)});
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    if (emitting_) {
        float before = time_;
        time_ += dt;
        float duration = std::max(s.duration, 1e-3f);
        float active = time_ - s.startDelay;
        if (active >= 0.0f) {
            int lastCycle = s.looping ? static_cast<int>(std::floor(active / duration)) : 0;
            for (int c = cycle_ + 1; c <= lastCycle; ++c) Emit(s.burstCount, pose, events);
            cycle_ = std::max(cycle_, lastCycle);
            if (s.rateOverTime > 0.0f) {
                float from = std::max(before - s.startDelay, 0.0f);
                float to = s.looping ? active : std::min(active, duration);
                rateCarry_ += std::max(to - from, 0.0f) * s.rateOverTime;
                int n = static_cast<int>(rateCarry_);
                rateCarry_ -= static_cast<float>(n);
                Emit(n, pose, events);
            }
            if (!s.looping && active >= duration) emitting_ = false;
        }
    }
    if (!emitting_ && playing_ && particles_.empty()) playing_ = false;
}

glm::vec3 ParticleSimulation::WorldPosition(const Particle& p, const EmitterPose& pose) const {
    if (settings.simulationSpace == ParticleSpace::World) return p.position;
    return pose.position + pose.rotation * p.position;
}

glm::vec4 ParticleSimulation::ColorOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return settings.startColor + (settings.endColor - settings.startColor) * t;
}

float ParticleSimulation::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * (1.0f + (settings.endSizeScale - 1.0f) * t);
}

}  // namespace engine::internal
