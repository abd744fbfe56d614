#include "zelk/extensions/Centralizer.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

ENGINE_COMPONENT(ZELK::Centralizer);

namespace ZELK {
namespace {
engine::Ref<Centralizer> g_instance;

std::string FailureText(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown failure";
    }
}
}  // namespace

DelayedAct::DelayedAct(Action a, float t, bool realTime, engine::Component* owner)
    : act(std::move(a)), time(t), useRealTime(realTime), needsMono(owner != nullptr), monoRef(owner) {
    if (!act) engine::Log::Error("act is null!");
}

Centralizer* Centralizer::instance() { return g_instance.get(); }

Centralizer& Centralizer::Init() {
    if (!g_instance) {
        auto* go = engine::GameObject::Create("Centralization Manager");
        g_instance = go->AddComponent<Centralizer>();
    }
    return *g_instance;
}

int Centralizer::Add_Update(engine::Component* mono, Action act, float timeGap, float initialGap) {
    if (!mono) {
        engine::Log::Error("Tried to add null mono behaviour on unified update manager!");
        return -1;
    }
    if (!act) {
        engine::Log::Error("Tried to add null action on unified update manager!");
        return -1;
    }
    Centralizer& c = Init();
    UpdateableAction record;
    record.mono = mono;
    record.act = act;
    record.timeGap = timeGap;
    float now = engine::Time::time();
    if (initialGap <= 0) {
        record.lastTime = now;
        act();  // a failure here leaves the registration call, storing nothing
    } else {
        record.lastTime = now - timeGap + initialGap;
    }
    int key = c.actCount;
    c.updateableActionDictionary[key] = std::move(record);
    ++c.actCount;
    return key;
}

bool Centralizer::Remove_Update(int key) {
    Centralizer* c = instance();
    return c && c->updateableActionDictionary.erase(key) > 0;
}

void Centralizer::AddDelayed(DelayedAct record) {
    Centralizer& c = Init();
    const bool counted = c.delayedActions.size() == c.dueCount_;
    float& earliest = record.useRealTime ? c.earliestReal_ : c.earliestGame_;
    earliest = std::min(earliest, record.time);
    c.delayedActions.push_back(std::move(record));
    if (counted) c.dueCount_ = c.delayedActions.size();
}

void Centralizer::Add_DelayedMonoAct(engine::Component* mono, Action act, float delay, bool useRealTime) {
    if (!act) {
        engine::Log::Error("Tried to add null action on delayed act manager!");
        return;
    }
    Init();
    float clock = useRealTime ? engine::Time::realtimeSinceStartup() : engine::Time::time();
    DelayedAct record(std::move(act), clock + delay, useRealTime, mono);
    // An owned action keeps needing its owner even when that owner is already gone.
    record.needsMono = true;
    AddDelayed(std::move(record));
}

void Centralizer::Add_DelayedAct(Action act, float delay, bool useRealTime) {
    if (!act) {
        engine::Log::Error("Tried to add null action on delayed act manager!");
        return;
    }
    Init();
    float clock = useRealTime ? engine::Time::realtimeSinceStartup() : engine::Time::time();
    AddDelayed(DelayedAct(std::move(act), clock + delay, useRealTime, nullptr));
}

void Centralizer::Start() { engine::DontDestroyOnLoad(&gameObject()); }

void Centralizer::Update() {
    PeriodicPass();
    DelayedPass();
}

void Centralizer::PeriodicPass() {
    trashList.clear();
    for (auto& [key, record] : updateableActionDictionary) {
        engine::Component* mono = record.mono.get();
        if (!mono) {
            trashList.push_back(key);
            continue;
        }
        if (!record.go) record.go = &mono->gameObject();
        engine::GameObject* go = record.go.get();
        float now = engine::Time::time();
        if (mono->enabled() && go && go->activeInHierarchy() && record.act &&
            now >= record.lastTime + record.timeGap) {
            record.lastTime = now;
            try {
                record.act();
            } catch (...) {
                engine::Log::Error(FailureText(std::current_exception()));
                trashList.push_back(key);
            }
        }
    }
    for (int key : trashList) updateableActionDictionary.erase(key);
}

void Centralizer::DelayedPass() {
    if (delayedActions.empty()) return;
    // Nothing is due before the earliest time on either clock: the pass would only look.
    if (delayedActions.size() == dueCount_ && engine::Time::time() < earliestGame_ &&
        engine::Time::realtimeSinceStartup() < earliestReal_)
        return;
    // In place, by index: records appended while this pass runs land behind `visiting` and wait for
    // the next frame; the running record is moved out first, so the list may grow under it.
    const size_t visiting = delayedActions.size();
    size_t kept = 0;
    engine::Ref<Centralizer> self(this);
    for (size_t i = 0; i < visiting; ++i) {
        DelayedAct& record = delayedActions[i];
        if (record.needsMono && !record.monoRef) continue;
        float clock = record.useRealTime ? engine::Time::realtimeSinceStartup() : engine::Time::time();
        if (clock >= record.time && record.act) {
            DelayedAct running = std::move(record);
            try {
                running.act();
            } catch (...) {
                std::string message = FailureText(std::current_exception());
                if (running.needsMono) {
                    engine::Component* owner = running.monoRef.get();
                    engine::Log::Error(owner ? owner->type().name + " (" + owner->gameObject().name + ")"
                                             : "null");
                    engine::Log::Error(owner ? owner->gameObject().name : "null");
                }
                engine::Log::Error(message);
            }
            if (!self) return;  // the action destroyed the scheduler, and its pending actions with it
        } else {
            if (kept != i) delayedActions[kept] = std::move(record);
            ++kept;
        }
    }
    for (size_t i = visiting; i < delayedActions.size(); ++i)
        delayedActions[kept++] = std::move(delayedActions[i]);
    delayedActions.erase(delayedActions.begin() + static_cast<std::ptrdiff_t>(kept), delayedActions.end());
    NoteEarliest();
}

void Centralizer::NoteEarliest() {
    earliestGame_ = earliestReal_ = std::numeric_limits<float>::infinity();
    for (const DelayedAct& record : delayedActions) {
        // A dropped owner or an empty action is looked at on the next pass that runs anything.
        float& earliest = record.useRealTime ? earliestReal_ : earliestGame_;
        earliest = std::min(earliest, record.time);
    }
    dueCount_ = delayedActions.size();
}

}  // namespace ZELK
