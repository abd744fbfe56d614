#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace ZELK {

class MapPanController;

// The screen-space input gallery: starts play (the pointer tracker shows only in play), asks the plane
// for the pointer's projection while the pointer is held, and writes what every input component holds.
// Logs when the hold first counts as pressed and where the pan rests at each release.
class InputGallery : public engine::Component {
public:
    engine::Ref<engine::Text> readout;
    engine::Ref<MapPanController> pan;

    template <class V>
    void Fields(V& v) {
        v("readout", readout);
        v("pan", pan);
    }

    void Start() override;
    void Update() override;

private:
    bool wasPressed_ = false;
    bool wasHeld_ = false;
};

}  // namespace ZELK
