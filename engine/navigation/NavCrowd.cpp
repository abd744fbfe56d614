#include "engine/navigation/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>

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

// An agent looks again for its neighbours, walls and avoiding velocity once in this many steps, the agents
// taking turns: at walking speed the picture changes little in a twentieth of a second, and those looks and
// the corners are nearly all of a step's cost.
constexpr unsigned kRefreshEvery = 3;
// The corners stay put while an agent walks for them (it looks again as it nears one, or when its path
// changes), so they are found on every other refresh; a shortcut past the next corner, a raycast along
// the path, on every fourth.
constexpr unsigned kCornersEvery = 2;
constexpr unsigned kShortcutEvery = 4;
// A partial path (its end short of the destination) is planned again this often while the agent nears
// its end, in case the way has opened. [s]
constexpr float kReplanPartial = 1.0f;
// Near its end: this few polygons of the corridor left.
constexpr int kReplanNearEnd = 10;
// Each step the agent that waited longest past this has its corridor shortened by a local search. [s]
constexpr float kTopologyEvery = 0.5f;
// Overlap resolution: passes per step, and how much of an overlap a pass removes.
constexpr int kOverlapPasses = 4;
constexpr float kOverlapResolve = 0.7f;

constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 4;
constexpr int kMaxNeighbours = 6;
constexpr int kMaxWalls = 8;
// Neighbours are bucketed in cells this wide [m]: about the minions' search range.
constexpr float kGridCell = 2.0f;

float PlacementDistance(const NavAgentParams& p) { return std::max(p.height, 2.0f * p.radius); }

float SearchRange(const NavAgentParams& p) {
    return p.avoidanceRange > 0 ? p.avoidanceRange : p.radius * 12.0f;
}

// The avoidance settings by quality, Low to High: velocity samples in rings of divisions, refined
// `depth` times around the best.
struct AvoidanceSamples {
    unsigned char divisions, rings, depth;
};
constexpr AvoidanceSamples kAvoidance[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

dtObstacleAvoidanceParams AvoidanceParams(NavAvoidance quality) {
    const AvoidanceSamples& s = kAvoidance[static_cast<int>(quality) - 1];
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = s.divisions;
    p.adaptiveRings = s.rings;
    p.adaptiveDepth = s.depth;
    return p;
}

const dtQueryFilter& Filter() {
    static const dtQueryFilter filter;
    return filter;
}

glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

// The height of a polygon whose outline and detail points are all level, NaN for any other. Any point
// inside such a polygon gets exactly that height from the mesh's own query. A level -0 is left to the
// query: adding its zero terms could give +0.
float LevelHeight(const dtMeshTile& tile, const dtPoly& poly, const float* verts) {
    const float y = verts[1];
    if (y == 0.0f && std::signbit(y)) return std::numeric_limits<float>::quiet_NaN();
    for (int i = 1; i < poly.vertCount; ++i)
        if (verts[i * 3 + 1] != y) return std::numeric_limits<float>::quiet_NaN();
    const dtPolyDetail& detail = tile.detailMeshes[&poly - tile.polys];
    for (unsigned k = 0; k < detail.vertCount; ++k)
        if (tile.detailVerts[(detail.vertBase + k) * 3 + 1] != y)
            return std::numeric_limits<float>::quiet_NaN();
    return y;
}

float Distance2D(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

struct NavCrowd::Walker {
    Walker() { corridor.init(kMaxPath); }
    void Reset(dtPolyRef polygon, glm::vec3 at) {
        corridor.reset(polygon, &at.x);
        settled = at;
        corridorBehind = false;
    }
    // Brings a lagging corridor to where the walker settled: a move that ends inside its first polygon,
    // as every lagging step did, puts it there at once.
    void CatchUp(dtNavMeshQuery* nav) {
        if (!corridorBehind) return;
        corridor.movePosition(&settled.x, nav, &Filter());
        corridorBehind = false;
    }
    enum class Orders { None, Hold, Target };
    enum class Path { None, Requested, Valid, Failed };

    bool active = false;
    NavAgentParams params;
    Orders orders = Orders::None;
    Path path = Path::None;
    bool moving = false;
    glm::vec3 target{0.0f};
    dtPolyRef targetPolygon = 0;

    dtPathCorridor corridor;
    dtLocalBoundary walls;
    bool wallsStale = true;
    float corners[kMaxCorners * 3] = {};
    unsigned char cornerFlags[kMaxCorners] = {};
    dtPolyRef cornerPolygons[kMaxCorners] = {};
    int cornerCount = 0;
    int neighbours[kMaxNeighbours] = {};  // walker indices
    int neighbourCount = 0;
    int index = 0;  // in walkers_
    bool refreshDue = true;
    bool refreshed = false;  // this step
    unsigned refreshes = 0;
    float replanTime = 0.0f;
    float topologyTime = 0.0f;

    glm::vec3 position{0.0f};
    // Where the mesh last had it. A step that stays inside the corridor's first polygon is settled here
    // without the corridor, which then lags until it is next read (`corridorBehind`).
    glm::vec3 settled{0.0f};
    bool corridorBehind = false;
    // The first polygon last settled in: its outline, and its height when all of it is level (else NaN).
    // Forgotten whenever polygons may have changed.
    dtPolyRef standingPolygon = 0;
    float standingOutline[DT_VERTS_PER_POLYGON * 3] = {};
    int standingCorners = 0;
    float standingHeight = 0.0f;
    glm::vec3 velocity{0.0f};
    glm::vec3 desired{0.0f};  // steering's wish, before avoidance
    glm::vec3 planned{0.0f};  // after avoidance
    glm::vec3 avoided{0.0f};  // the last avoidance answer, kept between refreshes
    bool hasAvoided = false;
    glm::vec3 push{0.0f};  // overlap resolution of the current pass
};

NavCrowd::NavCrowd() {
    avoidance_ = dtAllocObstacleAvoidanceQuery();
    const bool ok = avoidance_ && avoidance_->init(kMaxNeighbours, kMaxWalls);
    assert(ok && "avoidance query init failed");
    (void)ok;
}

NavCrowd::~NavCrowd() { dtFreeObstacleAvoidanceQuery(avoidance_); }

NavCrowd::Slot* NavCrowd::Find(NavAgentHandle agent) { return slots_.Find(agent); }

const NavCrowd::Slot* NavCrowd::Find(NavAgentHandle agent) const { return slots_.Find(agent); }

bool NavCrowd::IsValid(NavAgentHandle agent) const { return Find(agent) != nullptr; }

void NavCrowd::SetNavMesh(std::shared_ptr<const NavMeshData> mesh) {
    DetachAll();
    mesh_ = std::move(mesh);
    query_ = mesh_ ? std::make_unique<NavMeshQuery>(mesh_) : nullptr;
    slots_.ForEach([&](NavAgentHandle, Slot& s) { Place(s); });
}

void NavCrowd::DetachAll() {
    slots_.ForEach([&](NavAgentHandle, Slot& s) { Unplace(s); });
}

void NavCrowd::TilesReplaced() {
    if (!query_) return;
    query_->ForgetSamples();
    const dtNavMesh& nav = *mesh_->detour();
    slots_.ForEach([&](NavAgentHandle, Slot& s) {
        if (s.walker < 0) {
            Place(s);
            return;
        }
        Walker& w = *walkers_[s.walker];
        w.wallsStale = true;
        w.refreshDue = true;
        w.standingPolygon = 0;
        if (!nav.isValidPolyRef(w.corridor.getFirstPoly())) {
            // The ground under it was baked again: stand it on the nearest new polygon.
            Unplace(s);
            Place(s);
            return;
        }
        if (s.hasTarget && !nav.isValidPolyRef(static_cast<dtPolyRef>(s.targetPolygon))) {
            FindTargetAgain(s);
            ApplyOrders(s);
            return;
        }
        if (w.orders == Walker::Orders::Target && !w.corridor.isValid(kMaxPath, query_->detour(), &Filter()))
            w.path = Walker::Path::Requested;
    });
}

bool NavCrowd::SampleTarget(glm::vec3 target, NavSample& out) const {
    if (!query_) return false;
    for (float r : kTargetSearch)
        if (query_->SamplePosition(target, r, kAllAreas, out)) return true;
    return false;
}

void NavCrowd::FindTargetAgain(Slot& slot) const {
    NavSample goal;
    if (SampleTarget(slot.target, goal)) {
        slot.meshTarget = goal.position;
        slot.targetPolygon = goal.polygon;
    } else {
        slot.hasTarget = false;
    }
}

void NavCrowd::Place(Slot& slot) {
    slot.walker = -1;
    NavSample at;
    if (!query_ || !query_->SamplePosition(slot.position, PlacementDistance(slot.params), kAllAreas, at))
        return;
    if (freeWalkers_.empty()) {
        freeWalkers_.push_back(static_cast<int>(walkers_.size()));
        walkers_.push_back(std::make_unique<Walker>());
        walkers_.back()->index = freeWalkers_.back();
    }
    slot.walker = freeWalkers_.back();
    freeWalkers_.pop_back();
    Walker& w = *walkers_[slot.walker];
    w.active = true;
    w.params = slot.params;
    w.orders = Walker::Orders::None;
    w.path = Walker::Path::None;
    w.Reset(static_cast<dtPolyRef>(at.polygon), at.position);
    w.standingPolygon = 0;
    w.walls.reset();
    w.wallsStale = true;
    w.cornerCount = 0;
    w.neighbourCount = 0;
    w.refreshDue = true;
    w.refreshes = 0;
    w.replanTime = 0;
    w.topologyTime = 0;
    w.position = at.position;
    w.velocity = slot.velocity;
    w.desired = w.planned = w.avoided = glm::vec3(0.0f);
    w.hasAvoided = false;
    slot.position = at.position;
    if (slot.hasTarget) FindTargetAgain(slot);
    ApplyOrders(slot);
}

void NavCrowd::Unplace(Slot& slot) {
    if (slot.walker < 0) return;
    Walker& w = *walkers_[slot.walker];
    slot.position = w.position;
    slot.velocity = w.velocity;
    w.active = false;
    freeWalkers_.push_back(slot.walker);
    slot.walker = -1;
}

bool NavCrowd::Moving(const Slot& slot) {
    return slot.hasTarget && !slot.stopped && !slot.holding && !slot.arrived;
}

void NavCrowd::ApplyOrders(Slot& slot) {
    if (slot.walker < 0) return;
    Walker& w = *walkers_[slot.walker];
    w.refreshDue = true;
    if (slot.hasTarget && !slot.stopped && !slot.holding) {
        w.orders = Walker::Orders::Target;
        w.path = Walker::Path::Requested;
        w.target = slot.meshTarget;
        w.targetPolygon = static_cast<dtPolyRef>(slot.targetPolygon);
        return;
    }
    w.orders = slot.hasTarget ? Walker::Orders::Hold : Walker::Orders::None;
    w.path = Walker::Path::None;
    w.cornerCount = 0;
    w.Reset(w.corridor.getFirstPoly(), w.position);
}

NavAgentHandle NavCrowd::AddAgent(glm::vec3 position, const NavAgentParams& params) {
    Slot added;
    added.params = params;
    added.position = position;
    const NavAgentHandle agent = slots_.Add(added);
    Place(*Find(agent));
    return agent;
}

bool NavCrowd::RemoveAgent(NavAgentHandle agent) {
    Slot* s = Find(agent);
    if (!s) return false;
    Unplace(*s);
    slots_.Remove(agent);
    return true;
}

void NavCrowd::SetParams(NavAgentHandle agent, const NavAgentParams& params) {
    Slot* s = Find(agent);
    if (!s) return;
    s->params = params;
    if (s->walker >= 0) {
        walkers_[s->walker]->params = params;
        walkers_[s->walker]->wallsStale = true;
    }
}

const NavAgentParams* NavCrowd::Params(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    return s ? &s->params : nullptr;
}

bool NavCrowd::SetDestination(NavAgentHandle agent, glm::vec3 target) {
    Slot* s = Find(agent);
    if (!s || s->walker < 0) return false;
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
    if (!query_ || !query_->SamplePosition(position, PlacementDistance(s->params), kAllAreas, at)) {
        if (s->walker < 0) s->position = position;
        return false;
    }
    Unplace(*s);
    s->position = at.position;
    s->velocity = glm::vec3(0.0f);
    s->holding = false;
    s->arrived = false;
    Place(*s);
    return s->walker >= 0;
}

bool NavCrowd::IsOnNavMesh(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    return s && s->walker >= 0;
}

glm::vec3 NavCrowd::Position(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    if (!s) return glm::vec3(0.0f);
    return s->walker >= 0 ? walkers_[s->walker]->position : s->position;
}

bool NavCrowd::Placement(NavAgentHandle agent, glm::vec3& position, glm::vec3& velocity) const {
    const Slot* s = Find(agent);
    if (!s || s->walker < 0) return false;
    const Walker& w = *walkers_[s->walker];
    position = w.position;
    velocity = w.velocity;
    return true;
}

glm::vec3 NavCrowd::Velocity(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    if (!s || s->walker < 0) return glm::vec3(0.0f);
    return walkers_[s->walker]->velocity;
}

glm::vec3 NavCrowd::Destination(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    if (!s) return glm::vec3(0.0f);
    return s->hasTarget ? s->meshTarget : Position(agent);
}

bool NavCrowd::PathPending(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    return s && s->walker >= 0 && s->hasTarget && walkers_[s->walker]->path == Walker::Path::Requested;
}

bool NavCrowd::HasPath(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    if (!s || s->walker < 0 || !s->hasTarget) return false;
    const Walker::Path path = walkers_[s->walker]->path;
    return path != Walker::Path::Requested && path != Walker::Path::Failed;
}

float NavCrowd::CornerDistance(const Slot& slot) const {
    const Walker& w = *walkers_[slot.walker];
    if (w.path == Walker::Path::Requested) return std::numeric_limits<float>::infinity();
    if (w.path != Walker::Path::Valid || w.cornerCount == 0)
        return glm::distance(w.position, slot.meshTarget);
    float d = 0.0f;
    glm::vec3 from = w.position;
    for (int i = 0; i < w.cornerCount; ++i) {
        const glm::vec3 corner = V(&w.corners[i * 3]);
        d += glm::distance(from, corner);
        from = corner;
    }
    if (!(w.cornerFlags[w.cornerCount - 1] & DT_STRAIGHTPATH_END))
        d += glm::distance(from, V(w.corridor.getTarget()));
    return d;
}

float NavCrowd::RemainingDistance(NavAgentHandle agent) const {
    const Slot* s = Find(agent);
    if (!s || !s->hasTarget) return 0.0f;
    if (s->walker < 0) return std::numeric_limits<float>::infinity();
    return CornerDistance(*s);
}

void NavCrowd::Plan(Walker& w) {
    dtNavMeshQuery& nav = *query_->detour();
    dtPolyRef path[kMaxPath];
    int count = 0;
    const dtPolyRef start = w.corridor.getFirstPoly();
    w.path = Walker::Path::Failed;
    w.cornerCount = 0;
    w.replanTime = 0;
    w.refreshDue = true;
    if (dtStatusFailed(nav.findPath(start, w.targetPolygon, &w.position.x, &w.target.x, &Filter(), path,
                                    &count, kMaxPath)) ||
        count == 0) {
        w.Reset(start, w.position);
        return;
    }
    glm::vec3 end = w.target;
    // Short of the destination (walled off, or a path longer than the corridor holds): walk to the
    // nearest point of the last polygon reached.
    if (path[count - 1] != w.targetPolygon)
        nav.closestPointOnPoly(path[count - 1], &w.target.x, &end.x, nullptr);
    w.CatchUp(&nav);
    w.corridor.setCorridor(&end.x, path, count);
    w.path = Walker::Path::Valid;
}

void NavCrowd::OptimizeOneTopology(float dt) {
    Walker* longest = nullptr;
    for (Walker* w : active_) {
        if (w->orders != Walker::Orders::Target || w->path != Walker::Path::Valid) continue;
        w->topologyTime += dt;
        if (w->topologyTime >= kTopologyEvery && (!longest || w->topologyTime > longest->topologyTime))
            longest = w;
    }
    if (!longest) return;
    longest->CatchUp(query_->detour());
    longest->corridor.optimizePathTopology(query_->detour(), &Filter());
    longest->topologyTime = 0;
    longest->refreshDue = true;
}

void NavCrowd::Refresh(Walker& w, int self, bool forced) {
    const float range = SearchRange(w.params);
    int found[kMaxNeighbours];
    w.neighbourCount = grid_.Nearest({w.position.x, w.position.z}, range, self, found);
    for (int i = 0; i < w.neighbourCount; ++i) w.neighbours[i] = active_[found[i]]->index;

    dtNavMeshQuery* nav = query_->detour();
    // The walls nearby, found again once it has moved a quarter of its range from where they were.
    if (w.wallsStale ||
        dtVdist2DSqr(&w.position.x, w.walls.getCenter()) > (range * 0.25f) * (range * 0.25f)) {
        w.walls.update(w.corridor.getFirstPoly(), &w.position.x, range, nav, &Filter());
        w.wallsStale = false;
    }

    if (w.orders == Walker::Orders::Target && w.path == Walker::Path::Valid &&
        (forced || w.refreshes % kCornersEvery == 0)) {
        w.CatchUp(nav);
        if (w.refreshes % kShortcutEvery == 0 && w.cornerCount > 0) {
            const float* next = &w.corners[std::min(1, w.cornerCount - 1) * 3];
            w.corridor.optimizePathVisibility(next, w.params.radius * 30.0f, nav, &Filter());
        }
        w.cornerCount =
            w.corridor.findCorners(w.corners, w.cornerFlags, w.cornerPolygons, kMaxCorners, nav, &Filter());
    }
    ++w.refreshes;
    w.refreshDue = false;
}

// Towards the next corner, turning early for the one after; slowing within two radii of the end.
void NavCrowd::Steer(Walker& w) const {
    w.desired = glm::vec3(0.0f);
    if (w.orders != Walker::Orders::Target || w.path != Walker::Path::Valid || w.cornerCount == 0) return;
    const glm::vec3 first = V(&w.corners[0]);
    const glm::vec3 second = V(&w.corners[std::min(1, w.cornerCount - 1) * 3]);
    glm::vec3 toFirst = first - w.position, toSecond = second - w.position;
    toFirst.y = toSecond.y = 0;
    const float firstDistance = glm::length(toFirst), secondDistance = glm::length(toSecond);
    if (secondDistance > 0.001f) toSecond /= secondDistance;
    glm::vec3 dir = toFirst - toSecond * (firstDistance * 0.5f);
    dir.y = 0;
    const float dirLength = glm::length(dir);
    if (dirLength > 1e-6f) dir /= dirLength;
    const float slowDown = w.params.radius * 2.0f;
    float scale = 1.0f;
    if (w.cornerFlags[w.cornerCount - 1] & DT_STRAIGHTPATH_END)
        scale = std::min(Distance2D(w.position, V(&w.corners[(w.cornerCount - 1) * 3])), slowDown) / slowDown;
    w.desired = dir * (w.params.maxSpeed * scale);
}

void NavCrowd::Avoid(Walker& w) {
    // Keep clear of neighbours, harder the closer they are.
    if (w.params.separationWeight > 0 && w.neighbourCount > 0) {
        const float range = SearchRange(w.params);
        glm::vec3 away(0.0f);
        float weights = 0;
        for (int i = 0; i < w.neighbourCount; ++i) {
            const Walker& other = *walkers_[w.neighbours[i]];
            if (!other.active) continue;
            glm::vec3 diff = w.position - other.position;
            diff.y = 0;
            const float distSqr = glm::dot(diff, diff);
            if (distSqr < 1e-5f || distSqr > range * range) continue;
            const float dist = std::sqrt(distSqr);
            const float k = dist / range;
            away += diff * (w.params.separationWeight * (1.0f - k * k) / dist);
            weights += 1.0f;
        }
        if (weights > 0) {
            w.desired += away / weights;
            const float speed = glm::length(w.desired);
            if (speed > w.params.maxSpeed) w.desired *= w.params.maxSpeed / speed;
        }
    }
    w.planned = w.desired;
    if (!w.moving || w.params.avoidance == NavAvoidance::None) {
        w.hasAvoided = false;
        return;
    }
    if (!w.refreshed && w.hasAvoided) {
        // Between refreshes the last answer stands, never faster than steering now wants.
        const float want = glm::length(w.desired), kept = glm::length(w.avoided);
        w.planned = kept > want && kept > 0 ? w.avoided * (want / kept) : w.avoided;
        return;
    }
    avoidance_->reset();
    for (int i = 0; i < w.neighbourCount; ++i) {
        const Walker& other = *walkers_[w.neighbours[i]];
        if (other.active)
            avoidance_->addCircle(&other.position.x, other.params.radius, &other.velocity.x,
                                  &other.desired.x);
    }
    for (int i = 0; i < w.walls.getSegmentCount(); ++i) {
        const float* wall = w.walls.getSegment(i);
        // Only walls it faces.
        if (dtTriArea2D(&w.position.x, wall, wall + 3) < 0.0f) continue;
        avoidance_->addSegment(wall, wall + 3);
    }
    const dtObstacleAvoidanceParams params = AvoidanceParams(w.params.avoidance);
    avoidance_->sampleVelocityAdaptive(&w.position.x, w.params.radius, w.params.maxSpeed, &w.velocity.x,
                                       &w.desired.x, &w.planned.x, &params);
    w.avoided = w.planned;
    w.hasAvoided = true;
}

void NavCrowd::Integrate(Walker& w, float dt) {
    glm::vec3 change = w.planned - w.velocity;
    const float size = glm::length(change), most = w.params.acceleration * dt;
    if (size > most) change *= most / size;
    w.velocity += change;
    if (glm::length(w.velocity) > 1e-4f)
        w.position += w.velocity * dt;
    else
        w.velocity = glm::vec3(0.0f);
}

void NavCrowd::ResolveOverlaps() {
    for (int pass = 0; pass < kOverlapPasses; ++pass) {
        bool overlapping = false;
        for (Walker* w : active_) {
            w->push = glm::vec3(0.0f);
            float weights = 0;
            for (int i = 0; i < w->neighbourCount; ++i) {
                const Walker& other = *walkers_[w->neighbours[i]];
                if (!other.active) continue;
                glm::vec3 diff = w->position - other.position;
                diff.y = 0;
                const float reach = w->params.radius + other.params.radius;
                const float distSqr = glm::dot(diff, diff);
                if (distSqr > reach * reach) continue;
                const float dist = std::sqrt(distSqr);
                float push;
                if (dist < 1e-4f) {
                    // On top of each other: step sideways, the two to opposite sides.
                    diff = w->index > other.index ? glm::vec3(-w->desired.z, 0, w->desired.x)
                                                  : glm::vec3(w->desired.z, 0, -w->desired.x);
                    push = 0.01f;
                } else {
                    push = (reach - dist) * 0.5f * kOverlapResolve / dist;
                }
                w->push += diff * push;
                weights += 1.0f;
            }
            if (weights > 0) {
                w->push /= weights;
                overlapping = true;
            }
        }
        // Nobody touching: the passes left would find the same.
        if (!overlapping) return;
        for (Walker* w : active_) w->position += w->push;
    }
}

// Most steps end inside the polygon the walker stands on. Then the corridor's move would keep its path
// and only set the height there; this does the same without the corridor's search, and on level
// ground without the height query either.
bool NavCrowd::SettleInFirstPolygon(Walker& w) const {
    const dtPolyRef ref = w.corridor.getFirstPoly();
    if (w.standingPolygon != ref) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh_->detour()->getTileAndPolyByRef(ref, &tile, &poly)) ||
            poly->getType() != DT_POLYTYPE_GROUND)
            return false;
        w.standingPolygon = ref;
        w.standingCorners = poly->vertCount;
        for (int i = 0; i < poly->vertCount; ++i)
            dtVcopy(&w.standingOutline[i * 3], &tile->verts[poly->verts[i] * 3]);
        w.standingHeight = LevelHeight(*tile, *poly, w.standingOutline);
    }
    if (!dtPointInPolygon(&w.position.x, w.standingOutline, w.standingCorners)) return false;
    float height = w.standingHeight;
    if (std::isnan(height)) {
        height = w.settled.y;
        query_->detour()->getPolyHeight(ref, &w.position.x, &height);
    }
    w.settled = {w.position.x, height, w.position.z};
    w.corridorBehind = true;
    return true;
}

void NavCrowd::MoveAlongSurface(Walker& w, float dt) {
    // Standing still (a fighter holding its ground) it stays where the mesh has it.
    if (w.position != w.settled && !SettleInFirstPolygon(w)) {
        dtNavMeshQuery* nav = query_->detour();
        w.CatchUp(nav);
        w.corridor.movePosition(&w.position.x, nav, &Filter());
        w.settled = V(w.corridor.getPos());
    }
    w.position = w.settled;
    if (w.orders != Walker::Orders::Target) w.Reset(w.corridor.getFirstPoly(), w.position);
    // About to pass its next corner: look again next step rather than steer back for it.
    if (w.orders == Walker::Orders::Target && w.cornerCount > 0 &&
        !(w.cornerFlags[0] & DT_STRAIGHTPATH_END)) {
        const float soon = glm::length(w.velocity) * dt * (kRefreshEvery + 1) + w.params.radius * 0.5f;
        if (Distance2D(w.position, V(&w.corners[0])) < soon) w.refreshDue = true;
    }
}

void NavCrowd::Update(float dt) {
    if (!(dt > 0) || !query_) return;
    ++steps_;
    active_.clear();
    slots_.ForEach([&](NavAgentHandle, Slot& s) {
        if (s.walker < 0) return;
        Walker& w = *walkers_[s.walker];
        w.moving = Moving(s);
        active_.push_back(&w);
    });

    for (Walker* w : active_) {
        if (w->orders != Walker::Orders::Target) continue;
        if (w->path == Walker::Path::Valid && w->corridor.getLastPoly() != w->targetPolygon) {
            w->replanTime += dt;
            if (w->replanTime >= kReplanPartial && w->corridor.getPathCount() < kReplanNearEnd)
                w->path = Walker::Path::Requested;
        }
        if (w->path == Walker::Path::Requested) Plan(*w);
    }
    OptimizeOneTopology(dt);

    ground_.clear();
    for (Walker* w : active_) ground_.push_back({w->position.x, w->position.z});
    grid_.Build(ground_, kGridCell);
    for (int i = 0; i < static_cast<int>(active_.size()); ++i) {
        Walker& w = *active_[i];
        w.refreshed = w.refreshDue || (steps_ + static_cast<unsigned>(w.index)) % kRefreshEvery == 0;
        if (w.refreshed) Refresh(w, i, w.refreshDue);
    }
    for (Walker* w : active_) Steer(*w);
    for (Walker* w : active_) Avoid(*w);
    for (Walker* w : active_) Integrate(*w, dt);
    ResolveOverlaps();
    for (Walker* w : active_) MoveAlongSurface(*w, dt);

    slots_.ForEach([&](NavAgentHandle, Slot& s) {
        if (s.walker < 0 || !s.hasTarget || s.stopped) return;
        const float remaining = CornerDistance(s);
        s.arrived = remaining <= kArrived;
        if (s.params.stoppingDistance > 0) {
            // Brake early enough to come to rest at the stopping distance rather than inside it.
            const float speed = glm::length(walkers_[s.walker]->velocity);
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
