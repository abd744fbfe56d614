#include "engine/ui/HorizontalLayoutGroup.h"

#include <vector>

#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(HorizontalLayoutGroup);

namespace {
float AlongX(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}
float AlongY(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 1.0f;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        default:
            return 0.0f;
    }
}
}  // namespace

void HorizontalLayoutGroup::SetLayout(const Rect& r) {
    std::vector<RectTransform*>& items = items_;
    items.clear();
    for (Transform* child : transform().children())
        if (child->gameObject().activeSelf())
            if (auto* rt = child->gameObject().GetComponent<RectTransform>()) items.push_back(rt);
    if (items.empty()) return;

    Rect inner(r.x + padding.left, r.y + padding.bottom, r.width - padding.left - padding.right,
               r.height - padding.top - padding.bottom);
    float gaps = spacing * static_cast<float>(items.size() - 1);
    float shared = (inner.width - gaps) / static_cast<float>(items.size());

    std::vector<Vector2>& sizes = sizes_;
    sizes.clear();
    float total = gaps;
    for (RectTransform* rt : items) {
        Vector2 s = rt->RectWithin(r.size()).size();
        if (childControlWidth) s.x = shared;
        if (childControlHeight) s.y = inner.height;
        sizes.push_back(s);
        total += s.x;
    }

    float x = inner.x + (inner.width - total) * AlongX(childAlignment);
    float ay = AlongY(childAlignment);
    // Anchored to the top-left corner of this rectangle, as the row is laid from there.
    Vector2 corner(r.xMin(), r.yMax());
    for (size_t i = 0; i < items.size(); ++i) {
        RectTransform* rt = items[i];
        Vector2 s = sizes[i];
        float y = inner.y + (inner.height - s.y) * ay;
        rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rt->SetSizeDelta(s);
        rt->SetAnchoredPosition(Vector2(x + rt->pivot().x * s.x, y + rt->pivot().y * s.y) - corner);
        x += s.x + spacing;
    }
}

}  // namespace engine
