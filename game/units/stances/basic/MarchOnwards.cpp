#include "game/units/stances/basic/MarchOnwards.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/GameController.h"
#include "game/TeamController.h"
#include "game/core/Platform.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/controllers/ai/ThreatDetector.h"
#include "zelk/extensions/DirectLog.h"

ENGINE_COMPONENT(MarchOnwards);

namespace {
constexpr float kSampleDistance = 10000.0f;
const engine::Color kCyan{0, 1, 1, 1};
}  // namespace

float MarchOnwards::GetOffPathDistance(const engine::Ray& ray) const {
    engine::Vector3 v = unit->transform().position() - ray.origin;
    return engine::Vector3::Cross(ray.direction, v).magnitude();
}

void MarchOnwards::SetTargetTowardsPath() {
    const engine::Ray& lane = unit->TeamCon()->nexusToNexusRay;
    engine::Vector3 pos = unit->transform().position();
    engine::Vector3 v = pos - lane.origin;
    engine::Vector3 f = lane.direction.sqrMagnitude() < engine::Mathf::Epsilon
                            ? engine::Vector3::zero()
                            : engine::Vector3::Project(v, lane.direction);
    engine::Vector3 w = (f - v).normalized();
    targetPosition = pos + w * leadDistance * 0.5f;
    if (Logging()) ZELK::DirectLog::Debug("target pos to path " + engine::ToString(targetPosition), kCyan);
}

void MarchOnwards::SetTargetTowardsEnemyNexus() {
    GameController* gc = GameController::Instance();
    UnitController* nexus = gc ? gc->GetNexusPositionForFirstEnemyOfTeam(unit->teamID()) : nullptr;
    if (!nexus) return;
    engine::Vector3 p = nexus->transform().position();
    engine::Vector3 sampled;
    if (platform::SampleNavMesh(p, kSampleDistance, sampled)) {
        targetPosition = sampled;
        if (Logging())
            ZELK::DirectLog::Debug(
                "target pos for marching set to " + engine::ToString(targetPosition) + " __ fromNV", kCyan);
    } else {
        targetPosition = p;
        if (Logging())
            ZELK::DirectLog::Debug("target pos for marching set to " + engine::ToString(targetPosition) +
                                       " __ NV Sampling failed",
                                   kCyan);
    }
}

bool MarchOnwards::CanBeExecuted() {
    if (!unit) return false;
    if (!unit->isHero()) return true;
    ThreatDetector* t = unit->threatDetector.get();
    return !t || static_cast<int>(t->threatLevel) <= static_cast<int>(ThreatLevel::Medium);
}

void MarchOnwards::OnExecute(int executionID) {
    StopAllRoutines();
    TeamController* tc = unit->TeamCon();
    if (tc && GetOffPathDistance(tc->nexusToNexusRay) > maxDeviationDistance)
        SetTargetTowardsPath();
    else
        SetTargetTowardsEnemyNexus();
    unit->SetDestination(targetPosition);
    StartRoutine(ArrivalCheck(executionID));
}

engine::Routine MarchOnwards::ArrivalCheck(int executionID) {
    while (true) {
        if (engine::Vector3::Distance(unit->transform().position(), targetPosition) < reachedThreshold) {
            Finish(executionID);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void MarchOnwards::OnFinish(int executionID) {
    StopAllRoutines();
    if (unit) unit->SetDestination(unit->transform().position());
}
