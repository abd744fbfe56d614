#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavCrowd.h"

namespace engine {

namespace internal {
class NavigationService;
}

// Walks its object over the navmesh as one agent of the crowd. The navigation service steps the
// crowd before every Update (by the scaled frame time) and writes the object's position; moving the
// object from script teleports the agent there.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;             // top speed [units/s]
    float angularSpeed = 120.0f;    // how fast it turns towards its motion [degrees/s]
    float acceleration = 8.0f;      // [units/s^2]
    float stoppingDistance = 0.0f;  // holds still this close to its destination
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // the object's pivot stands this high above the navmesh
    bool updatePosition = true;
    bool updateRotation = true;
    // How carefully it steers around its neighbours, and how far it looks for them [m; 0: twelve
    // radii]. A crowd of minions does with less than a hero.
    internal::NavAvoidance obstacleAvoidanceType = internal::NavAvoidance::Medium;
    float avoidanceRange = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("angularSpeed", angularSpeed);
        v("acceleration", acceleration);
        v("stoppingDistance", stoppingDistance);
        v("radius", radius);
        v("height", height);
        v("baseOffset", baseOffset);
        v("updatePosition", updatePosition);
        v("updateRotation", updateRotation);
        v("obstacleAvoidanceType", obstacleAvoidanceType);
        v("avoidanceRange", avoidanceRange);
    }

    // Heads for the navmesh point nearest to target. False (orders unchanged) when the agent is not on
    // the navmesh or nothing of the mesh lies near target.
    bool SetDestination(Vector3 target);
    // The navmesh point it heads for; its own position without a destination.
    Vector3 destination() const;
    void ResetPath();
    // A stopped agent brakes and waits, keeping its destination for when it resumes.
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    // Teleports onto the navmesh point nearest to position, keeping the destination. False when no
    // navmesh point is near; the agent then stays where it was.
    bool Warp(Vector3 position);

    bool isOnNavMesh() const;
    Vector3 velocity() const;
    // Along the path; infinity while it is being planned or off the navmesh, 0 without a destination.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class internal::NavigationService;
    internal::NavAgentParams Params() const;
    void BeforeStep(internal::NavCrowd& crowd);
    void AfterStep(internal::NavCrowd& crowd, float dt);
    void Wrote(Vector3 position);
    internal::NavCrowd* Crowd() const;

    internal::NavAgentHandle handle_;
    bool stopped_ = false;
    Vector3 written_;
    uint64_t writtenVersion_ = 0;
    // The last heading turned towards and the facing it asks for: a unit walking straight keeps the
    // same heading, step after step.
    Vector3 lastHeading_;
    Quaternion lastFacing_;
};

}  // namespace engine

#include "engine/core/Enum.h"
ENGINE_ENUM(engine::internal::NavAvoidance, {"NoObstacleAvoidance", engine::internal::NavAvoidance::None},
            {"LowQualityObstacleAvoidance", engine::internal::NavAvoidance::Low},
            {"MedQualityObstacleAvoidance", engine::internal::NavAvoidance::Medium},
            {"GoodQualityObstacleAvoidance", engine::internal::NavAvoidance::Good},
            {"HighQualityObstacleAvoidance", engine::internal::NavAvoidance::High});
