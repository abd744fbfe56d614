#include "zelk/gameplay/basic/BasicBouncy.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"

namespace ZELK {

void BasicBouncy::Start() { startPosition_ = transform().localPosition(); }

void BasicBouncy::Update() {
    float s = offset + std::sin(engine::Time::time() * frequency * 2 * engine::Mathf::PI);
    transform().SetLocalPosition(startPosition_ + amplitude * s * 0.5f);
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::BasicBouncy);
