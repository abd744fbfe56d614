#include "zelk/gameplay/navigation/AgentMover.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "zelk/extensions/TransformExtender.h"
#include "zelk/game_type_management/BuildSpecManager.h"
#include "zelk/gameplay/input_recognition/DragReporter.h"

namespace ZELK {

namespace {
engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0;
    return v.magnitude() < 1e-5f ? engine::Vector3::zero() : v / v.magnitude();
}
}  // namespace

void AgentMover::Awake() {
    nvAgent_ = GetComponent<engine::NavMeshAgent>();
    dr_ = GetComponent<DragReporter>();
    if (!dr_) engine::Log::Error("AgentMover on \"" + gameObject().name + "\": no DragReporter beside it");
    RegisterToInput();
    if (!camTransform)
        if (engine::Camera* cam = engine::Camera::main()) camTransform = &cam->transform();
}

DragReporter* AgentMover::dr() const { return dr_.get(); }

void AgentMover::OnDestroy() { DeregisterFromInput(); }

float AgentMover::AnimSpeed() const {
    if (!registered_) return externallyAssignedSpeed;
    engine::NavMeshAgent* agent = nvAgent_.get();
    return agent && agent->isActiveAndEnabled() ? agent->velocity().magnitude() : 0;
}

void AgentMover::Update() {
    if (engine::Animator* a = anim.get()) a->SetFloat("speed", AnimSpeed());
}

void AgentMover::RegisterToInput() {
    DragReporter* reporter = dr_.get();
    if (registered_ || !reporter) return;
    reporter->onDragStart.Add(this, &AgentMover::OnDragStart);
    reporter->onDrag_total.Add(this, &AgentMover::OnDrag);
    reporter->onDragEnd.Add(this, &AgentMover::OnDragEnd);
    registered_ = true;
}

void AgentMover::DeregisterFromInput() {
    if (!registered_) return;
    registered_ = false;
    DragReporter* reporter = dr_.get();
    if (!reporter) return;
    reporter->onDragStart.Remove(this, &AgentMover::OnDragStart);
    reporter->onDrag_total.Remove(this, &AgentMover::OnDrag);
    reporter->onDragEnd.Remove(this, &AgentMover::OnDragEnd);
}

void AgentMover::OnDragStart(engine::Vector2) {
    if (BuildSpecManager::isCreative()) return;
    if (engine::NavMeshAgent* agent = nvAgent_.get()) agent->SetStopped(false);
}

void AgentMover::OnDrag(engine::Vector2 total) {
    if (BuildSpecManager::isCreative()) return;
    engine::Transform* cam = camTransform.get();
    engine::Vector3 right = cam ? Flat(cam->right()) : engine::Vector3::right();
    engine::Vector3 forward = cam ? Flat(cam->forward()) : engine::Vector3::forward();
    engine::Vector3 target =
        transform().position() +
        (right * (inputMultiplier.x * total.x) + forward * (inputMultiplier.y * total.y)) * speedM;
    if (engine::Transform* marker = tracker.get()) marker->SetPosition(target);
    if (engine::NavMeshAgent* agent = nvAgent_.get()) agent->SetDestination(target);
}

void AgentMover::OnDragEnd(engine::Vector2) {
    if (BuildSpecManager::isCreative()) return;
    if (engine::NavMeshAgent* agent = nvAgent_.get()) agent->SetStopped(true);
}

void AgentMover::ForceDestination(engine::Vector3 position, std::function<void()> onComplete, float speed,
                                  bool idle) {
    DeregisterFromInput();
    engine::NavMeshAgent* agent = nvAgent_.get();
    if (agent) {
        agent->SetStopped(true);
        agent->SetEnabled(false);
    }
    if (speed == 0 && agent) speed = agent->speed;
    externallyAssignedSpeed = idle ? 0 : speed;
    forced_ = true;
    engine::Ref<AgentMover> self = this;
    auto arrived = [self, onComplete = std::move(onComplete)] {
        AgentMover* mover = self.get();
        if (!mover) return;
        mover->externallyAssignedSpeed = 0;
        mover->forced_ = false;
        if (engine::NavMeshAgent* a = mover->nvAgent_.get()) a->SetEnabled(true);
        if (onComplete) onComplete();
    };
    StartRoutine(TransformExtender::MoveToPoint(&transform(), position, speed, 0, 1000, -1,
                                                std::move(arrived), nullptr));
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::AgentMover);
