#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UiService.h"

namespace engine {

ENGINE_SERVICE(EventSystem, 60);

namespace {
template <class Handler>
bool Handles(const GameObject& go) {
    for (auto& c : go.components())
        if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// Calls every enabled handler on the object; a handler may change the object's components.
template <class Handler, class Call>
void Execute(GameObject* go, Call call) {
    if (!go) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<Handler*>(c.get())) targets.push_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (c && c->isActiveAndEnabled()) call(*dynamic_cast<Handler*>(c));
    }
}

template <class Handler>
GameObject* HandlerAbove(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (Handles<Handler>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// The graphic drawn last among those under the point: children from the last one back, then the
// object's own graphics from the last one back, as drawing goes parents first and in order.
Graphic* TopUnder(Transform& node, Vector2 point) {
    GameObject& go = node.gameObject();
    if (!go.activeInHierarchy()) return nullptr;
    const std::vector<Transform*>& children = node.children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (Graphic* g = TopUnder(**child, point)) return g;
    const auto& components = go.components();
    for (auto c = components.rbegin(); c != components.rend(); ++c) {
        auto* g = internal::ComponentAs<Graphic>(c->get());
        if (g && g->raycastTarget && g->isActiveAndEnabled() && g->Raycast(point)) return g;
    }
    return nullptr;
}
}  // namespace

EventSystem::EventSystem(Application&) {}

EventSystem& EventSystem::Current() { return *Application::Current().GetService<EventSystem>(); }

Graphic* EventSystem::RaycastTop(Vector2 screenPoint) {
    // The bars over units take no pointer; leaving them out keeps their sibling paths unsorted.
    canvases_ = UiService::Current().RootCanvases(true);
    // Front to back: the last canvas is drawn last, and within one the last graphic is drawn last.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
        if (Graphic* g = TopUnder((*it)->transform(), screenPoint)) return g;
    return nullptr;
}

void EventSystem::UpdateHover(GameObject* over) {
    std::vector<GameObject*> now;
    for (Transform* t = over ? &over->transform() : nullptr; t; t = t->parent())
        now.push_back(&t->gameObject());
    auto inNow = [&](GameObject* g) { return std::find(now.begin(), now.end(), g) != now.end(); };
    std::vector<GameObject*> before;
    for (auto& r : hovered_)
        if (GameObject* g = r.get()) before.push_back(g);
    auto inBefore = [&](GameObject* g) { return std::find(before.begin(), before.end(), g) != before.end(); };

    hovered_.clear();
    for (GameObject* g : now) hovered_.push_back(g);
    data_.pointerEnter = over;
    for (GameObject* g : before)
        if (!inNow(g))
            Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    for (GameObject* g : now)
        if (!inBefore(g))
            Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
}

void EventSystem::BeforeUpdate() {
    InputService& input = InputService::Current();
    Vector2 position = input.current().position;
    bool moved = !hasLast_ || position != lastPosition_;
    data_.delta = hasLast_ ? position - lastPosition_ : Vector2::zero();
    data_.position = position;
    lastPosition_ = position;
    hasLast_ = true;

    // Finding the element under a pointer that neither moved nor pressed is skipped: with a battle
    // full of world-space bars it is the dearest thing the interface does in a frame.
    bool active = moved || input.down() || input.up() || input.current().held;
    GameObject* over = hovered();
    if (active || !hoverChecked_) {
        Graphic* top = RaycastTop(position);
        over = top ? &top->gameObject() : nullptr;
        hoverChecked_ = true;
        if (over != hovered()) UpdateHover(over);
    }

    if (input.down()) {
        data_.pressPosition = position;
        GameObject* press = HandlerAbove<IPointerDownHandler>(over);
        data_.pointerPress = press ? press : HandlerAbove<IPointerClickHandler>(over);
        if (press)
            Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    }
    if (input.up()) {
        GameObject* press = data_.pointerPress.get();
        if (press) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            // A click needs the release over the element that took the press.
            if (HandlerAbove<IPointerClickHandler>(over) == press)
                Execute<IPointerClickHandler>(press,
                                              [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
        }
        data_.pointerPress = nullptr;
    }
}

}  // namespace engine
