#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "zelk/gameplay/input_recognition/Drag.h"
#include "zelk/gameplay/input_recognition/MarkedEvent.h"

namespace ZELK {

// Turns the primary pointer into drag events, sampled every physics step. A press becomes a drag once it
// has moved minimalPixelCount from where it began; a press that never does is a tap.
class DragReporter : public engine::Component {
public:
    static constexpr float defWidth = 900;
    float defPixCount = 15;       // the threshold in pixels of a 900-pixel-wide screen
    float minimalPixelCount = 0;  // in real pixels, set on the first frame
    bool limitToTriggerAreaOnly = false;

    MarkedEvent<engine::Vector2> onDragStart;     // the press position, once the drag is confirmed
    engine::Event<engine::Vector2> onDrag_total;  // current position - press position
    engine::Event<engine::Vector2> onDrag_delta;  // current position - previous sample
    engine::Event<engine::Vector2> onDragEnd;     // the release position of a confirmed drag
    engine::Event<engine::Vector3> onTap;         // the release position of an unconfirmed press (z = 0)

    std::unique_ptr<Drag> currentDrag;

    // The reporter whose first frame came last.
    static DragReporter* instance() { return _instance.get(); }

    void Start() override;
    void FixedUpdate() override;

    template <class V>
    void Fields(V& v) {
        v("defPixCount", defPixCount);
        v("limitToTriggerAreaOnly", limitToTriggerAreaOnly);
    }

private:
    void StartDrag(engine::Vector2 position);
    void Sample(engine::Vector2 position);
    void EndDrag(engine::Vector2 position);

    static engine::Ref<DragReporter> _instance;
    static const bool resetRegistered_;
};

}  // namespace ZELK
