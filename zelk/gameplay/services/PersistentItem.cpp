#include "zelk/gameplay/services/PersistentItem.h"

#include <map>

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "zelk/gameplay/utility/DateTime.h"

namespace ZELK {
namespace {
std::map<std::string, engine::Ref<PersistentItem>>& dic() {
    static std::map<std::string, engine::Ref<PersistentItem>> d;
    return d;
}
const bool kResetRegistered = [] {
    engine::Application::AddResetHook([] { dic().clear(); });
    return true;
}();
}  // namespace

PersistentItem::PersistentItem() : persistenceID(std::to_string(DateTime::Now().ticks)) {
    (void)kResetRegistered;
}

void PersistentItem::Awake() {
    auto it = dic().find(persistenceID);
    if (it != dic().end() && it->second) {
        // Out of play at once; freed at the end of the frame, since an object must not be freed inside its
        // own Awake.
        gameObject().SetActive(false);
        engine::Destroy(&gameObject());
        return;
    }
    engine::DontDestroyOnLoad(&gameObject());
    dic()[persistenceID] = this;
}

PersistentItem* PersistentItem::Find(const std::string& id) {
    auto it = dic().find(id);
    return it == dic().end() ? nullptr : it->second.get();
}

void PersistentItem::ActivateChildren(const std::string& id, bool active, bool warning) {
    PersistentItem* item = Find(id);
    if (!item) {
        if (warning) engine::Log::Error("Item NotFound");
        return;
    }
    engine::Transform& t = item->transform();
    std::vector<engine::Transform*> children = t.children();
    for (engine::Transform* child : children) child->gameObject().SetActive(active);
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::PersistentItem);
