#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiService.h"

namespace engine {

ENGINE_COMPONENT(RectTransform);
namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// A screen overlay root canvas covers the screen: its own fields say nothing about its place.
Canvas* DrivingCanvas(const RectTransform& rt) {
    Canvas* c = rt.GetComponent<Canvas>();
    if (!c || c->renderMode != Canvas::RenderMode::ScreenSpaceOverlay || !c->isRootCanvas()) return nullptr;
    return c;
}

Rect BoundsOf(const Vector2* points, int n) {
    Vector2 lo = points[0], hi = points[0];
    for (int i = 1; i < n; ++i) {
        lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y)};
        hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::rect() {
    if (Canvas* c = DrivingCanvas(*this)) return RectFor(c, Vector2::zero());
    RectTransform* parent = parentRect();
    return RectFor(nullptr, parent ? parent->rect().size() : Vector2::zero());
}

Rect RectTransform::RectWithin(Vector2 parentSize) {
    if (Canvas* c = DrivingCanvas(*this)) return RectFor(c, Vector2::zero());
    return RectFor(nullptr, parentSize);
}

Rect RectTransform::RectFor(Canvas* driving, Vector2 parentSize) {
    Vector2 size;
    if (driving) {
        float s = driving->scaleFactor();
        size = Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s;
        pivot_ = {0.5f, 0.5f};
        anchorMin_ = anchorMax_ = Vector2::zero();
        sizeDelta_ = size;
    } else {
        size = Mul(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSize(Vector2 size) {
    RectTransform* parent = parentRect();
    Vector2 parentSize = parent ? parent->rect().size() : Vector2::zero();
    sizeDelta_ = size - Mul(anchorMax_ - anchorMin_, parentSize);
}

Vector2 RectTransform::PivotPlaceIn(const Rect& pr) const {
    Vector2 aMin = pr.min() + Mul(anchorMin_, pr.size());
    Vector2 aMax = pr.min() + Mul(anchorMax_, pr.size());
    return aMin + Mul(aMax - aMin, pivot_) + anchoredPosition_;
}

void RectTransform::TakeOverTransformMove(RectTransform* parent) {
    Vector3 local = transform().localPosition();
    if (!parent) {
        anchoredPosition_ = {local.x, local.y};
        return;
    }
    Vector2 now(local.x, local.y);
    if (applied_ && now != appliedLocal_) {
        anchoredPosition_ += now - appliedLocal_;
        appliedLocal_ = now;
    }
}

Vector2 RectTransform::anchoredPosition() {
    if (!DrivingCanvas(*this)) TakeOverTransformMove(parentRect());
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    if (DrivingCanvas(*this)) return;
    RectTransform* parent = parentRect();
    Transform& t = transform();
    Vector3 local = t.localPosition();
    Vector2 want = parent ? PivotPlaceIn(parent->rect()) : v;
    if (want.x != local.x || want.y != local.y) t.SetLocalPosition({want.x, want.y, local.z});
    if (parent) {
        appliedLocal_ = want;
        applied_ = true;
    }
}

void RectTransform::ApplyLayout() {
    if (Canvas* c = DrivingCanvas(*this)) {
        PlaceAsCanvas(*c);
        return;
    }
    RectTransform* parent = parentRect();
    TakeOverTransformMove(parent);
    if (parent) PlaceWithin(parent->rect());
}

Rect RectTransform::ApplyLayoutWithin(RectTransform* parent, const Rect& parentRect) {
    if (Canvas* c = DrivingCanvas(*this)) {
        PlaceAsCanvas(*c);
        return RectFor(c, Vector2::zero());
    }
    TakeOverTransformMove(parent);
    if (!parent) return RectFor(nullptr, Vector2::zero());
    PlaceWithin(parentRect);
    return RectFor(nullptr, parentRect.size());
}

void RectTransform::PlaceAsCanvas(Canvas& c) {
    Transform& t = transform();
    RectFor(&c, Vector2::zero());
    float s = c.scaleFactor();
    Vector3 centre(Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f);
    // Written only when different, so that the Transform's version moves only on real change.
    if (t.position() != centre) t.SetPosition(centre);
    if (t.rotation() != Quaternion::identity()) t.SetRotation(Quaternion::identity());
    Vector3 scale(s, s, s);
    if (t.lossyScale() != scale) {
        Vector3 ps = t.parent() ? t.parent()->lossyScale() : Vector3::one();
        t.SetLocalScale({ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? s / ps.z : s});
    }
}

void RectTransform::PlaceWithin(const Rect& parentRect) {
    Transform& t = transform();
    Vector3 local = t.localPosition();
    Vector2 want = PivotPlaceIn(parentRect);
    if (want.x != local.x || want.y != local.y) t.SetLocalPosition({want.x, want.y, local.z});
    appliedLocal_ = want;
    applied_ = true;
}

void RectTransform::ApplyChain() {
    // A canvas that nothing draws is laid out only when asked, as a whole: its layout groups too.
    if (Canvas* root = rootCanvas(); root && !UiService::Current().laysOutEveryFrame())
        UiService::LayOutTree(root->transform());
    ApplyFromTop();
}

void RectTransform::ApplyFromTop() {
    if (RectTransform* parent = parentRect()) parent->ApplyFromTop();
    ApplyLayout();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    ApplyChain();
    Rect r = rect();
    Matrix4x4 m = transform().localToWorldMatrix();
    return {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
            m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::canvasRect() {
    auto corners = GetWorldCorners();
    Canvas* canvas = rootCanvas();
    Vector2 local[4];
    for (int i = 0; i < 4; ++i) {
        Vector3 p = canvas ? canvas->transform().InverseTransformPoint(corners[i]) : corners[i];
        local[i] = {p.x, p.y};
    }
    return BoundsOf(local, 4);
}

bool RectTransform::TryScreenCorners(std::array<Vector2, 4>& out) {
    Canvas* canvas = rootCanvas();
    if (!canvas) return false;
    auto corners = GetWorldCorners();
    if (canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) {
        for (int i = 0; i < 4; ++i) out[i] = {corners[i].x, corners[i].y};
        return true;
    }
    UiService& ui = UiService::Current();
    for (int i = 0; i < 4; ++i)
        if (!ui.ProjectWorldPoint(corners[i], out[i])) return false;
    return true;
}

bool RectTransform::TryGetScreenRect(Rect& out) {
    std::array<Vector2, 4> c;
    if (!TryScreenCorners(c)) return false;
    out = BoundsOf(c.data(), 4);
    return true;
}

Rect RectTransform::screenRect() {
    Rect r;
    return TryGetScreenRect(r) ? r : Rect();
}

bool RectTransform::ContainsScreenPoint(Vector2 point) {
    std::array<Vector2, 4> c;
    if (!TryScreenCorners(c)) return false;
    // Inside a convex quad when the point is on the same side of all four edges (either winding).
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        Vector2 a = c[i], b = c[(i + 1) % 4];
        float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        if (cross == 0.0f) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return sign != 0;
}

}  // namespace engine
