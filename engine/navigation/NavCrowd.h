#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/SlotTable.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshQuery.h"
#include "engine/navigation/NeighbourGrid.h"

class dtObstacleAvoidanceQuery;

namespace engine::internal {

struct NavAgentSlot;
// An agent of a crowd: removing the agent makes its old handles stale, even when its slot is reused. The
// default handle is null.
using NavAgentHandle = SlotId<NavAgentSlot>;

// How carefully an agent steers around its neighbours: more samples of possible velocities each step
// cost more time. None walks straight through them (separation still pushes).
enum class NavAvoidance { None, Low, Medium, Good, High };

struct NavAgentParams {
    float radius = 0.5f;            // [m, > 0]
    float height = 2.0f;            // [m, > 0]
    float maxSpeed = 3.5f;          // [m/s, >= 0]
    float acceleration = 8.0f;      // [m/s^2, >= 0]
    float stoppingDistance = 0.0f;  // holds still this close to its destination [m, >= 0]
    float separationWeight = 2.0f;  // how hard it keeps clear of its neighbours [>= 0]
    NavAvoidance avoidance = NavAvoidance::Medium;
    // How far it looks for neighbours and walls to steer around [m, > 0; 0: twelve radii]. Cost grows
    // with the neighbours inside it.
    float avoidanceRange = 0.0f;
    bool operator==(const NavAgentParams&) const = default;
};

// Agents walking a Detour mesh: each follows a path corridor, steers for its next corners, keeps clear of
// its neighbours and walls and resolves overlaps. The costly parts of a step (finding the corners, the
// neighbours and an avoiding velocity) are done for each agent every few steps in turn, and at once when
// its orders change or it nears a corner; the rest every step. Agents live on even without a mesh (off
// the mesh, standing still) and are placed again whenever a mesh is set, keeping their destinations: a
// rebake does not interrupt them. Calls with a stale handle do nothing and return false / zero.
class NavCrowd {
public:
    NavCrowd();
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Swaps the mesh (null clears it). Live agents are re-sampled onto the new mesh at their current
    // positions and head for their destinations again. Cost: one placement and one path request per agent.
    void SetNavMesh(std::shared_ptr<const NavMeshData> mesh);
    const std::shared_ptr<const NavMeshData>& navMesh() const { return mesh_; }
    // The mesh had tiles baked again in place: agents stay, off-mesh ones try to land, and destinations
    // on replaced polygons are found again. Cost: one validity check per agent, a placement for those
    // off the mesh.
    void TilesReplaced();
    // Nearest-point queries on the current mesh; null without one.
    const NavMeshQuery* query() const { return query_.get(); }

    NavAgentHandle AddAgent(glm::vec3 position, const NavAgentParams& params);
    bool RemoveAgent(NavAgentHandle agent);
    bool IsValid(NavAgentHandle agent) const;
    int agentCount() const { return static_cast<int>(slots_.LiveCount()); }

    void SetParams(NavAgentHandle agent, const NavAgentParams& params);
    const NavAgentParams* Params(NavAgentHandle agent) const;

    // Heads for the nearest mesh point to target. False when the agent is off the mesh or no mesh point
    // lies near target; the agent then keeps its previous orders.
    bool SetDestination(NavAgentHandle agent, glm::vec3 target);
    void ResetPath(NavAgentHandle agent);
    // A stopped agent brakes and waits, keeping its destination for when it resumes.
    void SetStopped(NavAgentHandle agent, bool stopped);
    bool IsStopped(NavAgentHandle agent) const;
    // Moves the agent at once to the mesh point nearest to position, keeping its destination. False when
    // no mesh point is near: an agent on the mesh then stays put, one off the mesh stands at position.
    bool Warp(NavAgentHandle agent, glm::vec3 position);

    bool IsOnNavMesh(NavAgentHandle agent) const;
    glm::vec3 Position(NavAgentHandle agent) const;
    // Position and velocity of an agent on the mesh, with one lookup; false (leaving both) off it.
    bool Placement(NavAgentHandle agent, glm::vec3& position, glm::vec3& velocity) const;
    glm::vec3 Velocity(NavAgentHandle agent) const;
    glm::vec3 Destination(NavAgentHandle agent) const;
    bool HasPath(NavAgentHandle agent) const;
    bool PathPending(NavAgentHandle agent) const;
    // Along the path corners; infinity while the path is pending, 0 without a destination.
    float RemainingDistance(NavAgentHandle agent) const;

    // Steps every agent by dt seconds; dt <= 0 moves nothing.
    void Update(float dt);

private:
    struct Walker;
    struct Slot {
        int walker = -1;  // -1: off the mesh
        NavAgentParams params;
        glm::vec3 position{0.0f};
        bool hasTarget = false;
        glm::vec3 target{0.0f};      // as asked
        glm::vec3 meshTarget{0.0f};  // its nearest mesh point
        std::uint64_t targetPolygon = 0;
        glm::vec3 velocity{0.0f};  // carried over when the mesh is replaced
        bool stopped = false;
        bool holding = false;  // within stoppingDistance, braking
        bool arrived = false;  // at the destination
    };

    Slot* Find(NavAgentHandle agent);
    const Slot* Find(NavAgentHandle agent) const;
    void DetachAll();
    void Place(Slot& slot);
    void Unplace(Slot& slot);
    bool SampleTarget(glm::vec3 target, NavSample& out) const;
    // The destination's nearest point on the current mesh; none near drops the destination.
    void FindTargetAgain(Slot& slot) const;
    void ApplyOrders(Slot& slot);
    static bool Moving(const Slot& slot);
    float CornerDistance(const Slot& slot) const;

    // The step's parts, in order.
    void Plan(Walker& w);
    void OptimizeOneTopology(float dt);
    void Refresh(Walker& w, int self, bool forced);
    void Steer(Walker& w) const;
    void Avoid(Walker& w);
    static void Integrate(Walker& w, float dt);
    void ResolveOverlaps();
    bool SettleInFirstPolygon(Walker& w) const;
    void MoveAlongSurface(Walker& w, float dt);

    std::shared_ptr<const NavMeshData> mesh_;
    std::unique_ptr<NavMeshQuery> query_;
    dtObstacleAvoidanceQuery* avoidance_ = nullptr;
    std::vector<std::unique_ptr<Walker>> walkers_;  // kept for reuse once their agents leave
    std::vector<int> freeWalkers_;
    std::vector<Walker*> active_;  // this step's, in slot order
    std::vector<glm::vec2> ground_;
    NeighbourGrid grid_;
    unsigned steps_ = 0;
    SlotTable<Slot, NavAgentSlot> slots_;
};

}  // namespace engine::internal
