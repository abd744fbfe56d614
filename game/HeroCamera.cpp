#include "game/HeroCamera.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/units/controllers/PlayerHeroInput.h"
#include "game/units/controllers/UnitController.h"

ENGINE_COMPONENT(HeroCamera);

void HeroCamera::Start() {
    overviewPosition_ = transform().position();
    overviewRotation_ = transform().rotation();
}

bool HeroCamera::FollowPose(engine::Vector3& position, engine::Quaternion& rotation) const {
    PlayerHeroInput* input = PlayerHeroInput::Instance();
    UnitController* hero = input ? input->unit.get() : nullptr;
    if (!hero || !hero->isAlive) return false;
    float yaw = overviewRotation_.eulerAngles().y;
    rotation = engine::Quaternion::Euler(pitch, yaw, 0.0f);
    engine::Vector3 flatForward = engine::Quaternion::Euler(0.0f, yaw, 0.0f) * engine::Vector3::forward();
    engine::Vector3 focus = hero->transform().position() + flatForward * ahead;
    position = focus - (rotation * engine::Vector3::forward()) * distance;
    return true;
}

void HeroCamera::LateUpdate() {
    engine::Vector3 position = overviewPosition_;
    engine::Quaternion rotation = overviewRotation_;
    bool following = FollowPose(position, rotation);
    // The first view of the hero is a cut, not a long glide from the overview.
    if (following && !snapped_) {
        snapped_ = true;
        transform().SetPositionAndRotation(position, rotation);
        return;
    }
    float t = 1.0f - std::exp(-followRate * engine::Time::unscaledDeltaTime());
    transform().SetPositionAndRotation(engine::Vector3::Lerp(transform().position(), position, t),
                                       engine::Quaternion::Slerp(transform().rotation(), rotation, t));
}
