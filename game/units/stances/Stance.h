#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UnitController;
class BaseCommander;

// Base of a unit's stances. At most one stance of a unit runs; its commander picks it by priority.
class Stance : public engine::Component {
public:
    int basePriority = 10;  // higher wins; 0: never started by the commander
    bool isRunning = false;
    bool doNotDisturb = false;  // while set on the running stance the commander decides nothing
    engine::Ref<UnitController> unit;
    engine::Ref<BaseCommander> commander;
    int currentExecutionID = 0;

    template <class V>
    void Fields(V& v) {
        v("basePriority", basePriority);
    }

    int Priority() const { return basePriority; }

    void Init(UnitController& owner);
    void Execute(int executionID);
    // Ends the stance if this execution runs; -1 ends whatever runs.
    void Finish(int executionID);
    void Interrupt() { Finish(-1); }

    virtual void OnInit() {}
    virtual bool CanBeExecuted() { return false; }
    virtual void OnExecute(int executionID) {}
    virtual void OnFinish(int executionID) {}

protected:
    bool Logging() const;
};
