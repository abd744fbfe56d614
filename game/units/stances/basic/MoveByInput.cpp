#include "game/units/stances/basic/MoveByInput.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/core/Platform.h"
#include "game/units/controllers/IPositionInput.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/stances/basic/AutoAttack.h"

ENGINE_COMPONENT(MoveByInput);

namespace {
constexpr float kArrivedWithoutTarget = 0.5f;
}

void MoveByInput::OnInit() {
    input_ = nullptr;
    if (!unit) return;
    for (const auto& c : unit->gameObject().components())
        if (auto* source = dynamic_cast<IPositionInput*>(c.get())) {
            input_ = source;
            break;
        }
}

float MoveByInput::ArrivalLimit(float noTargetLimit) const {
    if (!input_->TargetUnit()) return noTargetLimit;
    AutoAttack* attack = input_->attackControl();
    return attack ? attack->attackRange() : noTargetLimit;
}

bool MoveByInput::CanBeExecuted() {
    if (!input_ || !input_->IsInputting() || !unit) return false;
    float d = engine::Vector3::Distance(unit->transform().position(), input_->Position());
    return d > ArrivalLimit(minimumDistanceToStartMoving);
}

void MoveByInput::OnExecute(int executionID) {
    unit->SetDestination(input_->Position());
    StartRoutine(Movement(executionID));
}

// Not stopped when something else finishes the stance: it runs to its own end and resets the input point.
engine::Routine MoveByInput::Movement(int executionID) {
    float started = engine::Time::time();
    while (true) {
        UnitController* u = unit.get();
        if (!u || !input_) co_return;
        if (input_->IsInputting()) u->SetDestination(input_->Position());
        float d = engine::Vector3::Distance(u->transform().position(), input_->Position());
        bool ended = d <= ArrivalLimit(kArrivedWithoutTarget);
        if (!ended && engine::Time::time() - started > timeFromMoveStartToUseSpeedThreshold) {
            engine::NavMeshAgent* agent = u->agent.get();
            float speed = agent ? platform::AgentVelocity(*agent).magnitude() : 0.0f;
            ended = speed < speedThresholdToDeclareMovementEnded;
        }
        if (ended) {
            Finish(executionID);
            u->SetDestination(u->transform().position());
            input_->SetPosition(u->transform().position());
            co_return;
        }
        co_await engine::NextFrame();
    }
}
