#include "engine/core/Component.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (gameObject_ && Application::CurrentOrNull())
        Application::Current().world().OnComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Application::Current().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Application::Current().routines().Stop(handle); }

void Component::StopAllRoutines() {
    if (routineCount_ > 0) Application::Current().routines().StopAll(*this);
}

}  // namespace engine
