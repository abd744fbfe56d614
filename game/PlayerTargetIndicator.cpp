#include "game/PlayerTargetIndicator.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/units/controllers/UnitController.h"

ENGINE_COMPONENT(PlayerTargetIndicator);

namespace {
engine::Ref<PlayerTargetIndicator> g_instance;
}

PlayerTargetIndicator* PlayerTargetIndicator::instance() { return g_instance.get(); }

void PlayerTargetIndicator::Awake() {
    g_instance = this;
    if (!current) gameObject().SetActive(false);
}

void PlayerTargetIndicator::SetTarget(UnitController* target) {
    current = target;
    if (!target) {
        transform().SetParent(nullptr, true);
        gameObject().SetActive(false);
        return;
    }
    transform().SetParent(&target->transform(), true);
    transform().SetPosition(target->transform().position() + engine::Vector3(0, kHeight, 0));
    gameObject().SetActive(true);
}

void PlayerTargetIndicator::ClearFromTarget(UnitController* target) {
    if (!target || current.get() != target) return;
    current = nullptr;
    transform().SetParent(nullptr, true);
    gameObject().SetActive(false);
}
