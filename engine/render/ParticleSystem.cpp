#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RenderService.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

ENGINE_COMPONENT(ParticleSystem);

namespace {
glm::vec4 G(Color c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::SyncSettings() {
    internal::ParticleSettings& s = sim_.settings;
    s.duration = duration;
    s.looping = loop;
    s.startDelay = startDelay;
    s.startLifetime = startLifetime;
    s.startLifetimeSpread = std::clamp(startLifetimeSpread, 0.0f, 1.0f);
    s.startSpeed = startSpeed;
    s.startSpeedSpread = std::clamp(startSpeedSpread, 0.0f, 1.0f);
    s.startSize = startSize;
    s.startSizeSpread = std::clamp(startSizeSpread, 0.0f, 1.0f);
    s.endSizeScale = endSizeScale;
    s.startColor = G(startColor);
    s.endColor = G(endColor);
    s.gravityModifier = gravityModifier;
    s.drag = drag;
    s.burstCount = burstCount;
    s.rateOverTime = rateOverTime;
    s.shape = shape;
    s.shapeRadius = shapeRadius;
    s.coneAngle = coneAngle;
    s.simulationSpace = simulationSpace;
    s.randomRotation = randomRotation;
    s.maxParticles = maxParticles;
}

internal::EmitterPose ParticleSystem::Pose() const {
    internal::EmitterPose p;
    Vector3 pos = transform().position();
    Quaternion q = transform().rotation();
    p.position = {pos.x, pos.y, pos.z};
    p.rotation = glm::quat(q.w, q.x, q.y, q.z);
    return p;
}

const std::vector<ParticleSystem*>& ParticleSystem::Family(bool withChildren) {
    // One list for every system: effects start and stop all through a match.
    static std::vector<ParticleSystem*> out, children;
    out.assign(1, this);
    if (!withChildren) return out;
    children.clear();
    gameObject().GetComponentsInChildren(children);
    for (ParticleSystem* child : children) {
        if (child == this) continue;
        bool isSub = std::any_of(subEmitters.begin(), subEmitters.end(),
                                 [&](const SubEmitter& s) { return s.system.get() == child; });
        if (!isSub) out.push_back(child);
    }
    return out;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        ps->SyncSettings();
        ps->sim_.Play();
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->sim_.Stop();
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->sim_.Clear();
}

void ParticleSystem::Emit(int count) {
    SyncSettings();
    events_.clear();
    sim_.Emit(std::max(count, 0), Pose(), &events_);
    for (const auto& e : events_) EmitFromEvent(e);
    events_.clear();
}

void ParticleSystem::EmitFromEvent(const internal::ParticleEvent& e) {
    for (const SubEmitter& sub : subEmitters) {
        ParticleSystem* ps = sub.system.get();
        if (sub.trigger != e.trigger || !ps || ps == this) continue;
        ps->SyncSettings();
        ps->sim_.EmitAtWorld(ps->burstCount, e.position, ps->Pose());
    }
}

void ParticleSystem::TriggerSubEmitter(int index) {
    if (index < 0 || index >= static_cast<int>(subEmitters.size())) return;
    ParticleSystem* ps = subEmitters[static_cast<size_t>(index)].system.get();
    if (!ps || ps == this) return;
    ps->SyncSettings();
    internal::EmitterPose own = Pose(), theirs = ps->Pose();
    if (sim_.particles().empty()) {
        ps->sim_.EmitAtWorld(ps->burstCount, own.position, theirs);
        return;
    }
    for (const internal::Particle& p : sim_.particles())
        ps->sim_.EmitAtWorld(ps->burstCount, sim_.WorldPosition(p, own), theirs);
}

void ParticleSystem::OnEnable() {
    RenderService::Current().Register(this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    sim_.Stop();
    sim_.Clear();
    RenderService::Current().Unregister(this);
}

void ParticleSystem::Simulate(float dt) {
    SyncSettings();
    events_.clear();
    sim_.Step(dt, Pose(), subEmitters.empty() ? nullptr : &events_);
    for (const auto& e : events_) EmitFromEvent(e);
    events_.clear();
}

void ParticleSystem::CollectParticles(internal::ParticleDraw& out) const {
    out.blend = blendMode;
    out.texture = texture.empty() ? nullptr : PictureCache::Get(texture).get();
    internal::EmitterPose pose = Pose();
    out.sprites.reserve(out.sprites.size() + sim_.particles().size());
    for (const internal::Particle& p : sim_.particles())
        out.sprites.push_back({sim_.WorldPosition(p, pose), sim_.SizeOf(p), p.rotation, sim_.ColorOf(p)});
}

}  // namespace engine
