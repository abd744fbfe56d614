#include "zelk/gameplay/physics/VelocityKeeper.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace ZELK {

namespace {
std::string VectorText(engine::Vector3 v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buffer;
}
}  // namespace

engine::Vector3 VelocityKeeper::UpdateWithoutAcceleration() {
    float speed = velocity.magnitude();
    float loss = decceleration * engine::Time::deltaTime();
    velocity = speed > loss ? velocity / speed * (speed - loss) : engine::Vector3::zero();
    return velocity;
}

engine::Vector3 VelocityKeeper::UpdateWithAcceleration(engine::Vector3 travelInput) {
    float length = travelInput.magnitude();
    engine::Vector3 direction = length > 1e-5f ? travelInput / length : engine::Vector3::zero();
    float amount = engine::Mathf::Clamp01(length / maxInput);
    UpdateWithoutAcceleration();
    engine::Vector3 change = direction * amount * inputGain * engine::Time::deltaTime();
    engine::Log::Info("Inside " + VectorText(direction * amount) + " => " + VectorText(change) + ", " +
                      VectorText(velocity));
    velocity = engine::Vector3::ClampMagnitude(velocity + change, maxSpeed);
    return velocity;
}

}  // namespace ZELK
