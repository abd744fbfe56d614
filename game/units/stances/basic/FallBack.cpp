#include "game/units/stances/basic/FallBack.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/TeamController.h"
#include "game/core/Platform.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/controllers/ai/ThreatDetector.h"
#include "game/units/stances/basic/MarchOnwards.h"

ENGINE_COMPONENT(FallBack);

namespace {
constexpr float kSampleDistance = 10000.0f;

bool AboveMedium(const UnitController& u) {
    ThreatDetector* t = u.threatDetector.get();
    return t && static_cast<int>(t->threatLevel) > static_cast<int>(ThreatLevel::Medium);
}
}  // namespace

void FallBack::OnInit() { marchOnwards = GetComponent<MarchOnwards>(); }

void FallBack::SetTargetTowardsSafety() {
    TeamController* tc = unit->TeamCon();
    if (!tc) return;
    UnitController* shelter = tc->GetClosestFriendlyStructure(unit->transform().position());
    if (!shelter) return;
    engine::Vector3 p = shelter->transform().position() - tc->nexusToNexusRay.direction * defaultBackOffset;
    engine::Vector3 sampled;
    targetPosition = platform::SampleNavMesh(p, kSampleDistance, sampled) ? sampled : p;
}

bool FallBack::IsInSafety() const {
    return std::fabs(targetPosition.z - unit->transform().position().z) < safetyRadius;
}

bool FallBack::IsInTargetSafetyPoint() const {
    return std::fabs(targetPosition.z - unit->transform().position().z) < targetSafetyRadius;
}

bool FallBack::CanBeExecuted() {
    // The point of safety is looked for only under threat: it is asked every frame, and nothing reads
    // it before this stance runs.
    if (!unit || !AboveMedium(*unit)) return false;
    SetTargetTowardsSafety();
    return !IsInSafety();
}

void FallBack::OnExecute(int executionID) {
    StopAllRoutines();
    StartRoutine(Retreat(executionID));
}

engine::Routine FallBack::Retreat(int executionID) {
    while (true) {
        if (IsInTargetSafetyPoint() || !AboveMedium(*unit)) {
            Finish(executionID);
            co_return;
        }
        SetTargetTowardsSafety();
        unit->SetDestination(targetPosition);
        co_await engine::NextFrame();
    }
}

void FallBack::OnFinish(int executionID) {
    StopAllRoutines();
    if (unit) unit->SetDestination(unit->transform().position());
}
