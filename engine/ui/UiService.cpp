#include "engine/ui/UiService.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_SERVICE(UiService, 50);

namespace {
// The caller has checked that the root is active; below it, inactive branches are skipped. Parents go
// first, so each element's rectangle is worked out once and handed down (`parent` is the node's
// parentRect(), `parentRect` its rectangle).
void LayOut(Transform& node, RectTransform* parent, const Rect& parentRect) {
    GameObject& go = node.gameObject();
    RectTransform* rt = go.GetComponent<RectTransform>();
    Rect own;
    if (rt) own = rt->ApplyLayoutWithin(parent, parentRect);
    // A group sizes and places the children only, so its own rectangle is the one just worked out.
    if (auto* group = go.GetComponent<HorizontalLayoutGroup>(); rt && group && group->isActiveAndEnabled())
        group->SetLayout(own);
    for (Transform* child : node.children())
        if (child->gameObject().activeSelf()) LayOut(*child, rt, own);
}

void LayOut(Transform& root) {
    RectTransform* parent = nullptr;
    if (Transform* p = root.parent()) parent = p->gameObject().GetComponent<RectTransform>();
    LayOut(root, parent, parent ? parent->rect() : Rect());
}

Matrix4x4 Scale(float x, float y) {
    Matrix4x4 m;
    m.m[0][0] = x;
    m.m[1][1] = y;
    return m;
}

// Draws a canvas's tree, parents before children, each graphic under its own transform.
void DrawTree(Transform& node, const Matrix4x4& worldToScreen, Canvas2D& canvas) {
    GameObject& go = node.gameObject();
    if (!go.activeInHierarchy()) return;
    bool placed = false;
    for (const auto& component : go.components()) {
        auto* g = dynamic_cast<Graphic*>(component.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        if (!placed) {
            canvas.SetTransform(worldToScreen * node.localToWorldMatrix());
            placed = true;
        }
        g->Draw(canvas);
    }
    for (Transform* child : node.children()) DrawTree(*child, worldToScreen, canvas);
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

const std::vector<Canvas*>& UiService::RootCanvases(bool pointerOnly) {
    SortRootCanvases(pointerOnly);
    return rootOrder_;
}

void UiService::SortRootCanvases(bool pointerOnly) {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    // The keys keep their sibling paths' storage from frame to frame.
    size_t n = 0;
    for (auto& ref : canvases_) {
        Canvas* c = ref.get();
        if ((pointerOnly && !c->takesPointer) || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (n == rootKeys_.size()) rootKeys_.emplace_back();
        RootKey& key = rootKeys_[n++];
        key.canvas = c;
        key.registered = n;
        key.path.clear();
        for (const Transform* p = &c->transform(); p; p = p->parent())
            key.path.push_back(p->GetSiblingIndex());
        std::reverse(key.path.begin(), key.path.end());
    }
    std::sort(rootKeys_.begin(), rootKeys_.begin() + static_cast<std::ptrdiff_t>(n),
              [](const RootKey& a, const RootKey& b) {
                  bool aOverlay = a.canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
                  bool bOverlay = b.canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
                  if (aOverlay != bOverlay) return bOverlay;
                  if (a.canvas->sortingOrder != b.canvas->sortingOrder)
                      return a.canvas->sortingOrder < b.canvas->sortingOrder;
                  if (a.path != b.path) return a.path < b.path;
                  return a.registered < b.registered;
              });
    rootOrder_.clear();
    for (size_t i = 0; i < n; ++i) rootOrder_.push_back(rootKeys_[i].canvas);
}

void UiService::LayOutTree(Transform& root) {
    if (root.gameObject().activeInHierarchy()) LayOut(root);
}

bool UiService::laysOutEveryFrame() const {
    RenderService* render = RenderService::CurrentOrNull();
    return render && render->hasWindow();
}

void UiService::UpdateLayout() {
    // Root canvases lay out independently, so their drawing order does not matter here.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    if (!laysOutEveryFrame()) return;
    for (auto& ref : canvases_) {
        Canvas* c = ref.get();
        if (c->isActiveAndEnabled() && c->isRootCanvas()) LayOut(c->transform());
    }
}

bool UiService::ProjectWorldPoint(Vector3 world, Vector2& screen) const {
    if (worldToScreen_) return worldToScreen_(world, screen);
    const Camera* camera = Camera::main();
    if (!camera) return false;
    Vector3 p = camera->WorldToScreenPoint(world);
    if (p.z <= 0) return false;  // behind the camera
    screen = {p.x, p.y};
    return true;
}

void UiService::FrameBegin() {
    // The renderer is made after this service, so the drawing is hooked on the first frame.
    if (drawHooked_) return;
    if (RenderService* render = RenderService::CurrentOrNull()) {
        render->AddOverlay([this](Canvas2D& canvas) { Draw(canvas); });
        drawHooked_ = true;
    }
}

void UiService::Draw(Canvas2D& canvas) {
    if (Screen::width() <= 0 || Screen::height() <= 0) return;
    // Layout works in the screen's pixels; the drawable may have more of them.
    Matrix4x4 toDrawable = Scale(static_cast<float>(canvas.width()) / static_cast<float>(Screen::width()),
                                 static_cast<float>(canvas.height()) / static_cast<float>(Screen::height()));
    const Camera* camera = Camera::main();
    SortRootCanvases(false);
    for (Canvas* c : rootOrder_) {
        if (c->renderMode == Canvas::RenderMode::WorldSpace) {
            if (!camera) continue;
            DrawTree(c->transform(), toDrawable * camera->worldToScreenMatrix(), canvas);
        } else {
            DrawTree(c->transform(), toDrawable, canvas);
        }
    }
    canvas.ResetTransform();
}

}  // namespace engine
