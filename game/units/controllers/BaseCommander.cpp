#include "game/units/controllers/BaseCommander.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/stances/Stance.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

ENGINE_COMPONENT(BaseCommander);

void BaseCommander::Start() { unitController = GetComponent<UnitController>(); }

void BaseCommander::Update() {
    if (!ZELK::GameStateManager::inGame()) return;
    Decide();
}

void BaseCommander::Decide() {
    UnitController* u = unitController.get();
    if (!u || !u->CanAct()) return;
    Stance* running = u->currentStance.get();
    if (running && !running->isRunning) running = nullptr;
    if (running && running->doNotDisturb) return;
    for (const auto& ref : u->stances) {
        Stance* s = ref.get();
        if (!s || s->basePriority == 0) continue;
        if (running && s->basePriority <= running->basePriority) continue;
        if (!s->CanBeExecuted()) continue;
        if (running) running->Finish(-1);
        int id = commandIndex++;
        s->Execute(id);
        return;
    }
}
