#include "game/UIMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

ENGINE_COMPONENT(UIMotion);

namespace {
constexpr float kTwoPi = 6.2831853f;
// Fast at first, settling at the end.
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
}  // namespace

void UIMotion::Awake() {
    restScale_ = transform().localScale();
    if (engine::RectTransform* rt = GetComponent<engine::RectTransform>())
        restPosition_ = rt->anchoredPosition();
}

void UIMotion::OnEnable() {
    elapsed_ = 0.0f;
    Apply();
}

void UIMotion::Update() {
    float before = elapsed_;
    elapsed_ += engine::Time::unscaledDeltaTime();
    if (kind == Kind::RiseAndFade) {
        float span = duration > 0.0f ? duration : 1.0f;
        float moved = std::min(elapsed_, span) - std::min(before, span);
        transform().SetPosition(transform().position() + engine::Vector3(0, rise * moved / span, 0));
    }
    Apply();
}

void UIMotion::Apply() {
    float span = duration > 0.0f ? duration : 1.0f;
    float t = std::clamp(elapsed_ / span, 0.0f, 1.0f);
    switch (kind) {
        case Kind::Pop: {
            float s = fromScale + (1.0f - fromScale) * EaseOut(t);
            transform().SetLocalScale(restScale_ * s);
            break;
        }
        case Kind::Slide:
            if (engine::RectTransform* rt = GetComponent<engine::RectTransform>())
                rt->SetAnchoredPosition(restPosition_ + fromOffset * (1.0f - EaseOut(t)));
            break;
        case Kind::Pulse: {
            float s = 1.0f + amplitude * std::sin(elapsed_ / span * kTwoPi);
            transform().SetLocalScale(restScale_ * s);
            break;
        }
        case Kind::RiseAndFade:
            gameObject().GetComponentsInChildren(faded_, true);
            for (engine::Graphic* g : faded_) g->SetTint(engine::Color(1, 1, 1, 1.0f - t));
            break;
    }
}
