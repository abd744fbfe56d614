#pragma once
#include "engine/core/Component.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace ZELK {

// Marks an interface element as a region where presses count. One flag serves every detector: it is
// set by a press on an area, or by entering one while the primary button is held, and cleared by a
// release, by leaving, and by any detector waking or being disabled.
class TriggerAreaDetector : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler,
                            public engine::IPointerEnterHandler,
                            public engine::IPointerExitHandler {
public:
    static bool pressedOn() { return _pressedOn; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

private:
    static bool _pressedOn;
    static const bool resetRegistered_;
};

}  // namespace ZELK
