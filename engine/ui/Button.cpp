#include "engine/ui/Button.h"

#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(Button);

Graphic* Button::target() const { return targetGraphic ? targetGraphic.get() : GetComponent<Graphic>(); }

void Button::ApplyTint() {
    Graphic* g = target();
    if (!g) return;
    g->SetTint(!interactable ? disabledColor : (isPressed() ? pressedColor : normalColor));
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
    pressed_ = false;
    over_ = false;
    if (Graphic* g = target()) g->SetTint(interactable ? normalColor : disabledColor);
}

void Button::OnPointerDown(PointerEventData&) {
    if (!interactable) return;
    pressed_ = true;
    over_ = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerEnter(PointerEventData&) {
    over_ = true;
    ApplyTint();
}

void Button::OnPointerExit(PointerEventData&) {
    over_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

}  // namespace engine
