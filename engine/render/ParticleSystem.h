#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Limit.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSimulation.h"

namespace engine {

class ParticleSystem;
class Texture2D;

namespace internal {
struct ParticleDraw;
}

// Another particle system that emits its burst where this one's particles are born or die, or when
// triggered from code.
struct SubEmitter {
    Ref<ParticleSystem> system;
    SubEmitterTrigger trigger = SubEmitterTrigger::Death;

    template <class V>
    void Fields(V& v) {
        v("system", system);
        v("trigger", trigger);
    }
};

// Camera-facing particles simulated on the CPU in scaled time. A cycle lasts `duration`: it starts with
// `burstCount` particles and adds `rateOverTime` per second; `loop` repeats cycles. Spreads (0..1) take
// up to that fraction off a particle's start value at random. Particle randomness is the system's own,
// so effects never disturb the game's random sequence. Simulates with and without a window.
class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    bool playOnAwake = true;  // plays whenever the object becomes active
    float duration = 1.0f;
    bool loop = false;
    float startDelay = 0.0f;
    float startLifetime = 1.0f;
    float startLifetimeSpread = 0.0f;
    float startSpeed = 5.0f;
    float startSpeedSpread = 0.0f;
    float startSize = 1.0f;
    float startSizeSpread = 0.0f;
    float endSizeScale = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    float gravityModifier = 0.0f;  // multiples of 9.81 units/s² down
    float drag = 0.0f;             // share of the velocity lost per second
    int burstCount = 10;
    float rateOverTime = 0.0f;
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.0f;
    float coneAngle = 25.0f;  // Cone: degrees either side of the object's forward
    ParticleSpace simulationSpace = ParticleSpace::World;
    bool randomRotation = true;
    int maxParticles = 1000;
    ParticleBlend blendMode = ParticleBlend::Additive;
    std::string texture;  // picture under assets/ (or a PictureCache name); none: a soft dot
    std::vector<SubEmitter> subEmitters;

    template <class V>
    void Fields(V& v) {
        v("playOnAwake", playOnAwake);
        v("duration", duration);
        v("loop", loop);
        v("startDelay", startDelay);
        v("startLifetime", startLifetime);
        v("startLifetimeSpread", startLifetimeSpread);
        v("startSpeed", startSpeed);
        v("startSpeedSpread", startSpeedSpread);
        v("startSize", startSize);
        v("startSizeSpread", startSizeSpread);
        v("endSizeScale", endSizeScale);
        v("startColor", startColor);
        v("endColor", endColor);
        v("gravityModifier", gravityModifier);
        v("drag", drag);
        v("burstCount", burstCount, engine::Limit(0, 100000));
        v("rateOverTime", rateOverTime, engine::Limit(0, 100000));
        v("shape", shape);
        v("shapeRadius", shapeRadius);
        v("coneAngle", coneAngle);
        v("simulationSpace", simulationSpace);
        v("randomRotation", randomRotation);
        v("maxParticles", maxParticles, engine::Limit(0, 100000));
        v("blendMode", blendMode);
        v("texture", texture);
        v("subEmitters", subEmitters);
    }

    // Restarts the cycle; withChildren also plays the systems below this object that are not this
    // system's sub-emitters.
    void Play(bool withChildren = true);
    // Ends emission; particles alive live out their lives.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not.
    void Emit(int count);
    // Makes sub-emitter `index` emit at every live particle (at this object when there are none).
    void TriggerSubEmitter(int index);
    // True from Play until emission has ended and the last particle has died (or Stop).
    bool isPlaying() const { return sim_.isPlaying(); }
    bool isEmitting() const { return sim_.isEmitting(); }
    int particleCount() const { return sim_.particleCount(); }

    void OnEnable() override;
    void OnDisable() override;

    // Advances the particles; the renderer calls this once a frame after LateUpdate.
    void Simulate(float dt);
    void CollectParticles(internal::ParticleDraw& out) const;
    internal::EmitterPose Pose() const;

private:
    void SyncSettings();
    void EmitFromEvent(const internal::ParticleEvent& e);
    // This system and, when asked, those below it that are not its sub-emitters; valid until the next call.
    const std::vector<ParticleSystem*>& Family(bool withChildren);
    internal::ParticleSimulation sim_;
    std::vector<internal::ParticleEvent> events_;
};

}  // namespace engine

ENGINE_ENUM(engine::ParticleShape, {"Sphere", engine::ParticleShape::Sphere},
            {"Hemisphere", engine::ParticleShape::Hemisphere}, {"Cone", engine::ParticleShape::Cone});
ENGINE_ENUM(engine::ParticleBlend, {"Additive", engine::ParticleBlend::Additive},
            {"Alpha", engine::ParticleBlend::Alpha});
ENGINE_ENUM(engine::ParticleSpace, {"Local", engine::ParticleSpace::Local},
            {"World", engine::ParticleSpace::World});
ENGINE_ENUM(engine::SubEmitterTrigger, {"Birth", engine::SubEmitterTrigger::Birth},
            {"Death", engine::SubEmitterTrigger::Death}, {"Manual", engine::SubEmitterTrigger::Manual});
