#include "engine/navigation/NavCrowd.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <limits>

#include <glm/geometric.hpp>

namespace engine::internal {
namespace {

// Nearest mesh point to a destination: most lie on the mesh, some inside a carved-out obstacle or off the
// edge.
constexpr float kTargetSearch[] = {1.0f, 4.0f, 16.0f, 64.0f};
// Resuming after holding at the stopping distance needs this much more, so a nudged agent does not dither.
constexpr float kHoldMargin = 0.1f;
// Closer than this to its destination an agent counts as arrived and stops planning avoidance.
constexpr float kArrived = 0.05f;

float PlacementDistance(const NavAgentParams& p) { return std::max(p.height, 2.0f * p.radius); }

// The crowd's avoidance settings by quality, Low to High: velocity samples in rings of divisions,
// refined `depth` times around the best.
struct AvoidanceSamples {
    unsigned char divisions, rings, depth;
};
constexpr AvoidanceSamples kAvoidance[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

// Looking for a shortcut past the next corner is a raycast along the path; once in this many steps is
// soon enough at walking speed, and the agents take turns.
constexpr unsigned kShortcutEvery = 4;

// An agent standing still plans no avoiding velocity: sampling costs the most of a crowd step and a
// fighter holding its ground does not step aside; the moving ones steer round it.
unsigned char UpdateFlags(const NavAgentParams& p, bool moving, bool shortcut) {
    unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
    if (shortcut) flags |= DT_CROWD_OPTIMIZE_VIS;
    if (moving && p.avoidance != NavAvoidance::None) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    return flags;
}

// The flags are set again before every step (see Update).
dtCrowdAgentParams ToDetour(const NavAgentParams& p) {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = p.maxSpeed;
    d.collisionQueryRange = p.avoidanceRange > 0 ? p.avoidanceRange : p.radius * 12.0f;
    d.pathOptimizationRange = p.radius * 30.0f;
    d.separationWeight = p.separationWeight;
    d.updateFlags = UpdateFlags(p, true, true);
    d.obstacleAvoidanceType =
        p.avoidance == NavAvoidance::None ? 0 : static_cast<unsigned char>(static_cast<int>(p.avoidance) - 1);
    d.queryFilterType = 0;
    d.userData = nullptr;
    return d;
}

glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

bool Pending(const dtCrowdAgent& a) {
    return a.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

int NextPowerOfTwo(int n) {
    int p = 64;
    while (p < n) p *= 2;
    return p;
}

}  // namespace

NavCrowd::NavCrowd() = default;

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

NavCrowd::Slot* NavCrowd::Find(NavAgentHandle agent) { return slots_.Find(agent); }

const NavCrowd::Slot* NavCrowd::Find(NavAgentHandle agent) const { return slots_.Find(agent); }

bool NavCrowd::IsValid(NavAgentHandle agent) const { return Find(agent) != nullptr; }

void NavCrowd::SetNavMesh(std::shared_ptr<const NavMeshData> mesh) {
    DetachAll();
    mesh_ = std::move(mesh);
    query_ = mesh_ ? std::make_unique<NavMeshQuery>(mesh_) : nullptr;
    RebuildCrowd(capacity_, maxRadius_);
}

void NavCrowd::DetachAll() {
    slots_.ForEach([&](NavAgentHandle, Slot& s) {
        if (s.crowdIndex < 0) return;
        const dtCrowdAgent* a = crowd_->getAgent(s.crowdIndex);
        s.position = V(a->npos);
        s.velocity = V(a->vel);
        s.crowdIndex = -1;
    });
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
}

void NavCrowd::RebuildCrowd(int capacity, float maxRadius) {
    DetachAll();
    capacity_ = capacity;
    maxRadius_ = maxRadius;
    if (!mesh_) return;
    crowd_ = dtAllocCrowd();
    const bool ok = crowd_ && crowd_->init(capacity_, maxRadius_, mesh_->detour());
    assert(ok && "dtCrowd init failed");
    if (!ok) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    for (int i = 0; i < static_cast<int>(std::size(kAvoidance)); ++i) {
        dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(i);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = kAvoidance[i].divisions;
        avoid.adaptiveRings = kAvoidance[i].rings;
        avoid.adaptiveDepth = kAvoidance[i].depth;
        crowd_->setObstacleAvoidanceParams(i, &avoid);
    }
    slots_.ForEach([&](NavAgentHandle, Slot& s) { Place(s); });
}

void NavCrowd::TilesReplaced() {
    if (!crowd_ || !mesh_) return;
    query_->ForgetSamples();
    slots_.ForEach([&](NavAgentHandle, Slot& s) {
        if (s.crowdIndex < 0) {
            Place(s);
            return;
        }
        if (!s.hasTarget || mesh_->detour()->isValidPolyRef(static_cast<dtPolyRef>(s.targetPolygon))) return;
        NavSample goal;
        if (SampleTarget(s.target, goal)) {
            s.meshTarget = goal.position;
            s.targetPolygon = goal.polygon;
        } else {
            s.hasTarget = false;
        }
        ApplyOrders(s);
    });
}

bool NavCrowd::SampleTarget(glm::vec3 target, NavSample& out) const {
    if (!query_) return false;
    for (float r : kTargetSearch)
        if (query_->SamplePosition(target, r, kAllAreas, out)) return true;
    return false;
}

void NavCrowd::Place(Slot& slot) {
    slot.crowdIndex = -1;
    NavSample at;
    if (!crowd_ || !query_->SamplePosition(slot.position, PlacementDistance(slot.params), kAllAreas, at))
        return;
    const dtCrowdAgentParams params = ToDetour(slot.params);
    const int index = crowd_->addAgent(&at.position.x, &params);
    if (index < 0) return;
    slot.crowdIndex = index;
    slot.position = at.position;
    dtCrowdAgent* a = crowd_->getEditableAgent(index);
    a->vel[0] = slot.velocity.x;
    a->vel[1] = slot.velocity.y;
    a->vel[2] = slot.velocity.z;
    if (slot.hasTarget) {
        NavSample goal;
        if (SampleTarget(slot.target, goal)) {
            slot.meshTarget = goal.position;
            slot.targetPolygon = goal.polygon;
        } else {
            slot.hasTarget = false;
        }
    }
    ApplyOrders(slot);
}

void NavCrowd::Unplace(Slot& slot) {
    if (slot.crowdIndex < 0) return;
    const dtCrowdAgent* a = crowd_->getAgent(slot.crowdIndex);
    slot.position = V(a->npos);
    slot.velocity = V(a->vel);
    crowd_->removeAgent(slot.crowdIndex);
    slot.crowdIndex = -1;
}

bool NavCrowd::Moving(const Slot& slot) {
    return slot.hasTarget && !slot.stopped && !slot.holding && !slot.arrived;
}

void NavCrowd::ApplyOrders(Slot& slot) {
    if (slot.crowdIndex < 0) return;
    if (!slot.hasTarget) {
        crowd_->resetMoveTarget(slot.crowdIndex);
    } else if (slot.stopped || slot.holding) {
        const float zero[3] = {0, 0, 0};
        crowd_->requestMoveVelocity(slot.crowdIndex, zero);
    } else {
        crowd_->requestMoveTarget(slot.crowdIndex, static_cast<dtPolyRef>(slot.targetPolygon),
                                  &slot.meshTarget.x);
    }
}

NavAgentHandle NavCrowd::AddAgent(glm::vec3 position, const NavAgentParams& params) {
    Slot added;
    added.params = params;
    added.position = position;
    const NavAgentHandle agent = slots_.Add(added);
    const int live = agentCount();
    if (live > capacity_ || params.radius > maxRadius_)
        RebuildCrowd(NextPowerOfTwo(live), std::max(maxRadius_, params.radius));
    else
        Place(*Find(agent));
    return agent;
}

bool NavCrowd::RemoveAgent(NavAgentHandle agent) {
    Slot* s = Find(agent);
    if (!s) return false;
    if (s->crowdIndex >= 0) crowd_->removeAgent(s->crowdIndex);
    slots_.Remove(agent);
    return true;
}

void NavCrowd::SetParams(NavAgentHandle agent, const NavAgentParams& params) {
    Slot* s = Find(agent);
    if (!s) return;
    s->params = params;
    if (params.radius > maxRadius_) {
        RebuildCrowd(capacity_, params.radius);
        return;
    }
    if (s->crowdIndex >= 0) {
        const dtCrowdAgentParams p = ToDetour(params);
        crowd_->updateAgentParameters(s->crowdIndex, &p);
    }
}

const NavAgentParams* NavCrowd::Params(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    return s ? &s->params : nullptr;
}

bool NavCrowd::SetDestination(NavAgentHandle agent, glm::vec3 target) {
    Slot* s = Find(agent);
    if (!s || s->crowdIndex < 0) return false;
    NavSample goal;
    if (!SampleTarget(target, goal)) return false;
    s->hasTarget = true;
    s->target = target;
    s->meshTarget = goal.position;
    s->targetPolygon = goal.polygon;
    s->holding = false;
    s->arrived = false;
    ApplyOrders(*s);
    return true;
}

void NavCrowd::ResetPath(NavAgentHandle agent) {
    Slot* s = Find(agent);
    if (!s) return;
    s->hasTarget = false;
    s->holding = false;
    s->arrived = false;
    ApplyOrders(*s);
}

void NavCrowd::SetStopped(NavAgentHandle agent, bool stopped) {
    Slot* s = Find(agent);
    if (!s || s->stopped == stopped) return;
    s->stopped = stopped;
    ApplyOrders(*s);
}

bool NavCrowd::IsStopped(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    return s && s->stopped;
}

bool NavCrowd::Warp(NavAgentHandle agent, glm::vec3 position) {
    Slot* s = Find(agent);
    if (!s) return false;
    NavSample at;
    if (!crowd_ || !query_->SamplePosition(position, PlacementDistance(s->params), kAllAreas, at)) {
        if (s->crowdIndex < 0) s->position = position;
        return false;
    }
    Unplace(*s);
    s->position = at.position;
    s->velocity = glm::vec3(0.0f);
    s->holding = false;
    s->arrived = false;
    Place(*s);
    return s->crowdIndex >= 0;
}

bool NavCrowd::IsOnNavMesh(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    return s && s->crowdIndex >= 0;
}

glm::vec3 NavCrowd::Position(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    if (!s) return glm::vec3(0.0f);
    return s->crowdIndex >= 0 ? V(crowd_->getAgent(s->crowdIndex)->npos) : s->position;
}

glm::vec3 NavCrowd::Velocity(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    if (!s || s->crowdIndex < 0) return glm::vec3(0.0f);
    return V(crowd_->getAgent(s->crowdIndex)->vel);
}

glm::vec3 NavCrowd::Destination(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    if (!s) return glm::vec3(0.0f);
    return s->hasTarget ? s->meshTarget : Position(agent);
}

bool NavCrowd::PathPending(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    return s && s->crowdIndex >= 0 && s->hasTarget && Pending(*crowd_->getAgent(s->crowdIndex));
}

bool NavCrowd::HasPath(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    if (!s || s->crowdIndex < 0 || !s->hasTarget) return false;
    const dtCrowdAgent& a = *crowd_->getAgent(s->crowdIndex);
    return !Pending(a) && a.targetState != DT_CROWDAGENT_TARGET_FAILED;
}

float NavCrowd::CornerDistance(const Slot& slot) const {
    const dtCrowdAgent& a = *crowd_->getAgent(slot.crowdIndex);
    if (Pending(a)) return std::numeric_limits<float>::infinity();
    const glm::vec3 pos = V(a.npos);
    if (a.targetState != DT_CROWDAGENT_TARGET_VALID || a.ncorners == 0)
        return glm::distance(pos, slot.meshTarget);
    float d = 0.0f;
    glm::vec3 from = pos;
    for (int i = 0; i < a.ncorners; ++i) {
        const glm::vec3 corner = V(&a.cornerVerts[i * 3]);
        d += glm::distance(from, corner);
        from = corner;
    }
    if (!(a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END))
        d += glm::distance(from, V(a.corridor.getTarget()));
    return d;
}

float NavCrowd::RemainingDistance(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    if (!s || !s->hasTarget) return 0.0f;
    if (s->crowdIndex < 0) return std::numeric_limits<float>::infinity();
    return CornerDistance(*s);
}

void NavCrowd::Update(float dt) {
    if (!(dt > 0) || !crowd_) return;
    ++steps_;
    slots_.ForEach([&](NavAgentHandle, Slot& s) {
        if (s.crowdIndex < 0) return;
        const bool shortcut = (steps_ + static_cast<unsigned>(s.crowdIndex)) % kShortcutEvery == 0;
        crowd_->getEditableAgent(s.crowdIndex)->params.updateFlags =
            UpdateFlags(s.params, Moving(s), shortcut);
    });
    crowd_->update(dt, nullptr);
    slots_.ForEach([&](NavAgentHandle, Slot& s) {
        if (s.crowdIndex < 0 || !s.hasTarget || s.stopped) return;
        const float remaining = CornerDistance(s);
        s.arrived = remaining <= kArrived;
        if (s.params.stoppingDistance > 0) {
            // Brake early enough to come to rest at the stopping distance rather than inside it.
            const float speed = glm::length(V(crowd_->getAgent(s.crowdIndex)->vel));
            const float braking =
                s.params.acceleration > 0 ? speed * speed / (2.0f * s.params.acceleration) : 0.0f;
            const float stopAt = s.params.stoppingDistance + braking;
            const bool hold = s.holding ? remaining <= stopAt + kHoldMargin : remaining <= stopAt;
            if (hold != s.holding) {
                s.holding = hold;
                ApplyOrders(s);
            }
        }
    });
}

}  // namespace engine::internal
