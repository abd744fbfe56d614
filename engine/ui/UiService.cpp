#include "engine/ui/UiService.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_SERVICE(UiService, 50);

namespace {
std::vector<int> SiblingPath(const Transform& t) {
    std::vector<int> path;
    for (const Transform* p = &t; p; p = p->parent()) path.push_back(p->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

void LayOut(Transform& node) {
    GameObject& go = node.gameObject();
    if (!go.activeInHierarchy()) return;
    if (auto* group = go.GetComponent<HorizontalLayoutGroup>(); group && group->isActiveAndEnabled())
        group->SetLayout();
    if (auto* rt = go.GetComponent<RectTransform>()) rt->ApplyLayout();
    for (Transform* child : node.children()) LayOut(*child);
}
}  // namespace

UiService::UiService(Application&) {}

UiService& UiService::Current() { return *Application::Current().GetService<UiService>(); }

void UiService::Register(Canvas& canvas) {
    for (auto& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.push_back(&canvas);
}

void UiService::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UiService::RootCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<std::pair<Canvas*, std::vector<int>>> roots;
    for (auto& ref : canvases_) {
        Canvas* c = ref.get();
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back({c, SiblingPath(c->transform())});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        bool aOverlay = a.first->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        bool bOverlay = b.first->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        if (aOverlay != bOverlay) return bOverlay;
        if (a.first->sortingOrder != b.first->sortingOrder)
            return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    out.reserve(roots.size());
    for (auto& r : roots) out.push_back(r.first);
    return out;
}

void UiService::UpdateLayout() {
    for (Canvas* c : RootCanvases()) LayOut(c->transform());
}

bool UiService::ProjectWorldPoint(Vector3 world, Vector2& screen) const {
    return worldToScreen_ && worldToScreen_(world, screen);
}

}  // namespace engine
