#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

enum class ParticleShape { Sphere, Hemisphere, Cone };
enum class ParticleBlend { Additive, Alpha };
enum class ParticleSpace { Local, World };
enum class SubEmitterTrigger { Birth, Death, Manual };

namespace internal {

// Spreads are fractions 0..1: a particle's value is base * (1 - spread * r), r uniform in 0..1.
struct ParticleSettings {
    float duration = 1.0f;  // seconds of one emission cycle
    bool looping = false;
    float startDelay = 0.0f;
    float startLifetime = 1.0f;
    float startLifetimeSpread = 0.0f;
    float startSpeed = 5.0f;
    float startSpeedSpread = 0.0f;
    float startSize = 1.0f;
    float startSizeSpread = 0.0f;
    float endSizeScale = 1.0f;  // size at death relative to the start size
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};      // colour at death; colour blends from start to end over the life
    float gravityModifier = 0.0f;  // multiples of 9.81 units/s² downwards
    float drag = 0.0f;             // fraction of velocity lost per second
    int burstCount = 10;           // emitted at the start of every cycle
    float rateOverTime = 0.0f;     // particles per second during a cycle
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.0f;  // particles start this far out at most
    float coneAngle = 25.0f;   // degrees either side of the emitter's forward, for Cone
    ParticleSpace simulationSpace = ParticleSpace::World;
    bool randomRotation = true;
    int maxParticles = 1000;
};

struct Particle {
    glm::vec3 position;  // in the simulation space
    glm::vec3 velocity;
    float age;
    float lifetime;
    float size;
    float rotation;  // radians about the view axis
};

// A particle born or dying, for sub-emitters; the position is in world space.
struct ParticleEvent {
    SubEmitterTrigger trigger;
    glm::vec3 position;
};

struct EmitterPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class ParticleSimulation {
public:
    explicit ParticleSimulation(std::uint32_t seed = 0);

    ParticleSettings settings;

    void Play();
    // Ends emission; the particles alive live out their lives.
    void Stop();
    void Clear();
    // Emits at once, playing or not.
    void Emit(int count, const EmitterPose& pose, std::vector<ParticleEvent>* events = nullptr);
    void EmitAtWorld(int count, glm::vec3 worldPosition, const EmitterPose& pose,
                     std::vector<ParticleEvent>* events = nullptr);
    void Step(float dt, const EmitterPose& pose, std::vector<ParticleEvent>* events = nullptr);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    glm::vec3 WorldPosition(const Particle& p, const EmitterPose& pose) const;
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

private:
    float Random01();
    void Spawn(glm::vec3 localOffset, const EmitterPose& pose, bool atWorld, glm::vec3 world,
               std::vector<ParticleEvent>* events);

    std::vector<Particle> particles_;
    std::uint32_t rng_;
    float time_ = 0.0f;       // since Play, delay included
    float rateCarry_ = 0.0f;  // fraction of a particle owed by rate emission
    int cycle_ = -1;          // last cycle whose burst went out
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace internal
}  // namespace engine
