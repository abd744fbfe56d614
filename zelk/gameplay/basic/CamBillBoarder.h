#pragma once
#include "engine/core/Component.h"

namespace ZELK {

// Keeps its node turned like the main camera, after everything else has moved in the frame.
class CamBillBoarder : public engine::Component {
public:
    template <class V>
    void Fields(V&) {}

    void LateUpdate() override;
};

}  // namespace ZELK
