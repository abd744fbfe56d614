#include "game/units/controllers/ArcherVisualManagement.h"

#include "engine/core/Fields.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/stances/basic/AutoAttack.h"
#include "zelk/extensions/ComponentExtender.h"

ENGINE_COMPONENT(ArcherVisualManagement);

void ArcherVisualManagement::Start() {
    unit = ZELK::ComponentExtender::GetHigherComponent<UnitController>(this);
    if (UnitController* u = unit.get()) {
        if (AutoAttack* attack = u->GetStanceOfType<AutoAttack>()) {
            attack->onAttackStart.Add(this, &ArcherVisualManagement::EnableArrow);
            attack->onAttackRelease.Add(this, &ArcherVisualManagement::DisableArrow);
            subscribedStance_ = attack;
        }
    }
    DisableArrow();
}

void ArcherVisualManagement::OnDestroy() {
    if (auto* attack = dynamic_cast<AutoAttack*>(subscribedStance_.get())) {
        attack->onAttackStart.Remove(this, &ArcherVisualManagement::EnableArrow);
        attack->onAttackRelease.Remove(this, &ArcherVisualManagement::DisableArrow);
    }
}

void ArcherVisualManagement::OnDisable() { DisableArrow(); }

void ArcherVisualManagement::EnableArrow() {
    int hidesBefore = hides_;
    ZELK::ComponentExtender::Add_DelayedAct(
        this,
        [this, hidesBefore] {
            if (hidesBefore != hides_ || !isActiveAndEnabled()) return;
            if (engine::GameObject* arrow = arrowObject.get()) arrow->SetActive(true);
        },
        arrowCoreEnableDelay);
}

void ArcherVisualManagement::DisableArrow() {
    ++hides_;
    if (engine::GameObject* arrow = arrowObject.get()) arrow->SetActive(false);
}
