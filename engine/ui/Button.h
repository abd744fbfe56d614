#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

// Raises onClick when a press on it is released over it, while interactable. Its target graphic
// (by default a graphic on the same object) is tinted pressedColor while held down with the pointer
// over it, and disabledColor while not interactable.
class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerClickHandler {
public:
    Event<> onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};

    template <class V>
    void Fields(V& v) {
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("normalColor", normalColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
    }

    bool isPressed() const { return pressed_ && over_; }
    Graphic* target() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override { ApplyTint(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    void ApplyTint();
    bool pressed_ = false;
    bool over_ = false;
};

}  // namespace engine
