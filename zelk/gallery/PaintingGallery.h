#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Text.h"

namespace ZELK {

class MeshPainter;

// The painting gallery: readies its painter with paint mode on, shows the coverage of the target area
// as text, logs every 5 per cent of it, and moves the contact markers with the brush.
class PaintingGallery : public engine::Component {
public:
    engine::Ref<MeshPainter> painter;
    engine::Ref<engine::Text> coverageLabel;

    template <class V>
    void Fields(V& v) {
        v("painter", painter);
        v("coverageLabel", coverageLabel);
    }

    void Start() override;
    void OnDestroy() override;

private:
    void OnProgress(float progress);
    void OnBrush(bool active, engine::RaycastHit hit);
    void ShowCoverage();

    int loggedSteps_ = 0;  // fives of per cent logged so far
    bool listening_ = false;
};

}  // namespace ZELK
