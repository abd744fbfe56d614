#include "zelk/gameplay/input_recognition/Drag.h"

#include <utility>

namespace ZELK {

Drag::Drag(engine::Vector2 position, float minPixel_, engine::Event<engine::Vector2>::Handler onConfirmed)
    : startPos(position), lastPos(position), minPixel(minPixel_) {
    onDragConfirmed.Add(std::move(onConfirmed));
    if (minPixel < 0) Confirm();
}

bool Drag::GetDragAmount(engine::Vector2 currentPosition, engine::Vector2& totalTravel,
                         engine::Vector2& deltaTravel) {
    deltaTravel = currentPosition - lastPos;
    lastPos = currentPosition;
    totalTravel = currentPosition - startPos;
    if ((lastPos - startPos).magnitude() < minPixel) return false;
    if (dragConfrimed_) return true;
    Confirm();
    return false;
}

void Drag::Confirm() {
    dragConfrimed_ = true;
    onDragConfirmed.Invoke(startPos);
}

}  // namespace ZELK
