#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace ZELK {

// One tracked press of the primary pointer, in screen pixels. Pending until it has moved `minPixel`
// from where it began, then confirmed for good.
class Drag {
public:
    // A negative minPixel confirms the drag at once, running `onConfirmed` with the start position.
    Drag(engine::Vector2 position, float minPixel, engine::Event<engine::Vector2>::Handler onConfirmed);

    // Whether move events are to be sent for this sample; the travel since the press and since the
    // previous sample are written back. The sample that confirms the drag sends none.
    bool GetDragAmount(engine::Vector2 currentPosition, engine::Vector2& totalTravel,
                       engine::Vector2& deltaTravel);

    bool dragConfrimed() const { return dragConfrimed_; }
    engine::Vector2 travelVec() const { return lastPos - startPos; }
    bool didntDragFarEnough() const { return (lastPos - startPos).magnitude() < minPixel; }

    engine::Event<engine::Vector2> onDragConfirmed;  // runs once, with startPos
    engine::Vector2 startPos;
    engine::Vector2 lastPos;
    float minPixel = 0;

private:
    void Confirm();
    bool dragConfrimed_ = false;
};

}  // namespace ZELK
