#pragma once
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ZELK {

using Action = std::function<void()>;

// A periodic action owned by a component; runs only while the owner exists, is enabled and active.
struct UpdateableAction {
    engine::Ref<engine::GameObject> go;  // looked up from mono on first use
    engine::Ref<engine::Component> mono;
    Action act;
    float timeGap = 0;
    float lastTime = 0;
};

// A one-shot action, due when its clock reaches `time`.
struct DelayedAct {
    DelayedAct(Action act, float time, bool useRealTime, engine::Component* owner);
    Action act;
    float time = 0;
    bool useRealTime = false;
    bool needsMono = false;
    engine::Ref<engine::Component> monoRef;
};

// The one scheduler of the run: each frame it runs the due periodic actions, then the due one-shot ones.
class Centralizer : public engine::Component {
public:
    static Centralizer* instance();
    static Centralizer& Init();

    // Returns the key of the periodic action, or -1 when refused.
    static int Add_Update(engine::Component* mono, Action act, float timeGap, float initialGap);
    static bool Remove_Update(int key);
    static void Add_DelayedMonoAct(engine::Component* mono, Action act, float delay, bool useRealTime);
    static void Add_DelayedAct(Action act, float delay, bool useRealTime);

    void Start() override;
    void Update() override;

    int actCount = 0;
    std::map<int, UpdateableAction> updateableActionDictionary;
    std::vector<int> trashList;
    std::vector<DelayedAct> delayedActions;

private:
    void PeriodicPass();
    void DelayedPass();
    void NoteEarliest();
    static void AddDelayed(DelayedAct record);
    // The earliest due time of the pending actions on each clock, valid while the list holds
    // dueCount_ records (a change made to the list from outside makes the next pass look at all).
    float earliestGame_ = std::numeric_limits<float>::infinity();
    float earliestReal_ = std::numeric_limits<float>::infinity();
    size_t dueCount_ = 0;
};

}  // namespace ZELK
