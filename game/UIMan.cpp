#include "game/UIMan.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

ENGINE_COMPONENT(UIMan);

namespace {
engine::Ref<UIMan> g_instance;
}

UIMan* UIMan::Instance() { return g_instance.get(); }

engine::CanvasScaler* UIMan::canvasScaler() const { return GetComponent<engine::CanvasScaler>(); }

void UIMan::Awake() {
    g_instance = this;
    if (engine::RectTransform* knob = analogstick.get())
        if (engine::Transform* base = knob->transform().parent()) base->gameObject().SetActive(false);
}
