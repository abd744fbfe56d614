#include "engine/navigation/NavMeshAgent.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationService.h"

namespace engine {

ENGINE_COMPONENT(NavMeshAgent);

namespace {

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }

// A script moved the object further than this since the agent last wrote it: teleport the agent.
constexpr float kMovedBy = 1e-4f;
// Below this speed the agent keeps its facing.
constexpr float kTurnSpeed = 0.1f;

}  // namespace

internal::NavCrowd* NavMeshAgent::Crowd() const {
    internal::NavigationService* nav = internal::NavigationService::Current();
    return nav ? &nav->crowd() : nullptr;
}

internal::NavAgentParams NavMeshAgent::Params() const {
    internal::NavAgentParams p;
    p.radius = std::max(radius, 0.01f);
    p.height = std::max(height, 0.01f);
    p.maxSpeed = std::max(speed, 0.0f);
    p.acceleration = std::max(acceleration, 0.0f);
    p.stoppingDistance = std::max(stoppingDistance, 0.0f);
    p.avoidance = obstacleAvoidanceType;
    p.avoidanceRange = std::max(avoidanceRange, 0.0f);
    return p;
}

void NavMeshAgent::OnEnable() {
    internal::NavigationService* nav = internal::NavigationService::Current();
    if (!nav) return;
    const Vector3 at = transform().position() - Vector3::up() * baseOffset;
    handle_ = nav->crowd().AddAgent(ToGlm(at), Params());
    nav->crowd().SetStopped(handle_, stopped_);
    nav->AddAgent(*this);
    Wrote(transform().position());
}

void NavMeshAgent::OnDisable() {
    if (internal::NavigationService* nav = internal::NavigationService::Current()) {
        nav->crowd().RemoveAgent(handle_);
        nav->RemoveAgent(*this);
    }
    handle_ = {};
}

void NavMeshAgent::Wrote(Vector3 position) {
    written_ = position;
    writtenVersion_ = transform().version();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    internal::NavCrowd* crowd = Crowd();
    return crowd && crowd->SetDestination(handle_, ToGlm(target));
}

Vector3 NavMeshAgent::destination() const {
    internal::NavCrowd* crowd = Crowd();
    if (!crowd || !crowd->IsValid(handle_)) return transform().position();
    return FromGlm(crowd->Destination(handle_));
}

void NavMeshAgent::ResetPath() {
    if (internal::NavCrowd* crowd = Crowd()) crowd->ResetPath(handle_);
}

void NavMeshAgent::SetStopped(bool stopped) {
    stopped_ = stopped;
    if (internal::NavCrowd* crowd = Crowd()) crowd->SetStopped(handle_, stopped);
}

bool NavMeshAgent::Warp(Vector3 position) {
    internal::NavCrowd* crowd = Crowd();
    if (!crowd || !crowd->Warp(handle_, ToGlm(position))) return false;
    if (updatePosition) {
        transform().SetPosition(FromGlm(crowd->Position(handle_)) + Vector3::up() * baseOffset);
        Wrote(transform().position());
    }
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    internal::NavCrowd* crowd = Crowd();
    return crowd && crowd->IsOnNavMesh(handle_);
}

Vector3 NavMeshAgent::velocity() const {
    internal::NavCrowd* crowd = Crowd();
    return crowd ? FromGlm(crowd->Velocity(handle_)) : Vector3::zero();
}

float NavMeshAgent::remainingDistance() const {
    internal::NavCrowd* crowd = Crowd();
    if (!crowd || !crowd->IsValid(handle_)) return std::numeric_limits<float>::infinity();
    return crowd->RemainingDistance(handle_);
}

bool NavMeshAgent::hasPath() const {
    internal::NavCrowd* crowd = Crowd();
    return crowd && crowd->HasPath(handle_);
}

bool NavMeshAgent::pathPending() const {
    internal::NavCrowd* crowd = Crowd();
    return crowd && crowd->PathPending(handle_);
}

void NavMeshAgent::BeforeStep(internal::NavCrowd& crowd) {
    if (!crowd.IsValid(handle_)) return;
    const internal::NavAgentParams p = Params();
    const internal::NavAgentParams* current = crowd.Params(handle_);
    if (!(*current == p)) crowd.SetParams(handle_, p);
    if (transform().version() == writtenVersion_) return;
    const Vector3 now = transform().position();
    if (Vector3::Distance(now, written_) > kMovedBy) {
        const Vector3 feet = now - Vector3::up() * baseOffset;
        // Off the mesh or not, the agent stands where the script put it.
        if (!crowd.Warp(handle_, ToGlm(feet)) && crowd.IsOnNavMesh(handle_)) {
            crowd.RemoveAgent(handle_);
            handle_ = crowd.AddAgent(ToGlm(feet), p);
            crowd.SetStopped(handle_, stopped_);
        }
    }
    Wrote(now);
}

void NavMeshAgent::AfterStep(internal::NavCrowd& crowd, float dt) {
    glm::vec3 at, velocity;
    if (!updatePosition || !crowd.Placement(handle_, at, velocity)) return;
    const Vector3 position = FromGlm(at) + Vector3::up() * baseOffset;
    if (updateRotation && dt > 0 && angularSpeed > 0) {
        Vector3 heading = FromGlm(velocity);
        heading.y = 0;
        if (heading.magnitude() > kTurnSpeed) {
            heading = heading.normalized();
            // Compared bit for bit: -0 is not +0 here.
            if (std::memcmp(&heading, &lastHeading_, sizeof heading) != 0) {
                lastHeading_ = heading;
                lastFacing_ = Quaternion::LookRotation(heading);
            }
            const Quaternion want = lastFacing_;
            const Quaternion now = transform().rotation();
            // Already facing it: turning towards it would give it back unchanged.
            transform().SetPositionAndRotation(
                position, now == want ? want : Quaternion::RotateTowards(now, want, angularSpeed * dt));
            Wrote(transform().position());
            return;
        }
    }
    if (Vector3::Distance(position, transform().position()) > 0) transform().SetPosition(position);
    Wrote(transform().position());
}

}  // namespace engine
