#include "game/units/stances/Stance.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/units/controllers/BaseCommander.h"
#include "game/units/controllers/UnitController.h"
#include "zelk/extensions/DirectLog.h"

namespace {
std::string TypeName(const Stance& s) { return s.type().name; }
}  // namespace

void Stance::Init(UnitController& owner) {
    unit = &owner;
    commander = owner.GetComponent<BaseCommander>();
    OnInit();
}

bool Stance::Logging() const {
    BaseCommander* c = commander.get();
    return c && c->log;
}

void Stance::Execute(int executionID) {
    currentExecutionID = executionID;
    UnitController* u = unit.get();
    if (!u || !u->CanAct()) {
        engine::Log::Error("Unit is busy or not functional");
        return;
    }
    if (Stance* running = u->currentStance.get(); running && running != this && running->isRunning)
        running->Finish(-1);
    if (Logging())
        ZELK::DirectLog::Debug("Executing " + TypeName(*this) + "-" + std::to_string(executionID),
                               engine::Color::blue());
    u->currentStance = this;
    isRunning = true;
    OnExecute(executionID);
}

void Stance::Finish(int executionID) {
    if (!isRunning) return;
    if (executionID != -1 && executionID != currentExecutionID) return;
    if (UnitController* u = unit.get(); u && u->currentStance.get() == this) u->currentStance = nullptr;
    isRunning = false;
    OnFinish(executionID);
    if (Logging())
        ZELK::DirectLog::Debug("Stopping " + TypeName(*this) + "-" + std::to_string(executionID),
                               engine::Color::red());
}
