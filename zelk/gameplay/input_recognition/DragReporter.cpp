#include "zelk/gameplay/input_recognition/DragReporter.h"

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "zelk/gameplay/input_recognition/TriggerAreaDetector.h"

namespace ZELK {

engine::Ref<DragReporter> DragReporter::_instance;

const bool DragReporter::resetRegistered_ = [] {
    engine::Application::AddResetHook([] { _instance.reset(); });
    return true;
}();

namespace {
engine::Vector2 PointerPosition() {
    engine::Vector3 p = engine::Input::mousePosition();
    return {p.x, p.y};
}
}  // namespace

void DragReporter::Start() {
    minimalPixelCount = defPixCount / defWidth * static_cast<float>(engine::Screen::width());
    _instance = this;
}

// The went-down and went-up flags belong to the frame, so several steps of one frame all see them.
void DragReporter::FixedUpdate() {
    bool areaAllowed = TriggerAreaDetector::pressedOn() || !limitToTriggerAreaOnly;
    engine::Vector2 position = PointerPosition();
    if (engine::Input::GetMouseButtonDown(0) && areaAllowed) {
        StartDrag(position);
    } else if (engine::Input::GetMouseButton(0) && areaAllowed) {
        if (currentDrag)
            Sample(position);
        else
            StartDrag(position);  // the press was not seen going down
    } else if (currentDrag) {
        EndDrag(position);
    }
}

void DragReporter::StartDrag(engine::Vector2 position) {
    // Only the listeners present at the press hear its confirmation.
    MarkedEvent<engine::Vector2>::Token mark = onDragStart.Mark();
    currentDrag = std::make_unique<Drag>(position, minimalPixelCount, [this, mark](engine::Vector2 start) {
        onDragStart.InvokeUpTo(mark, start);
    });
}

void DragReporter::Sample(engine::Vector2 position) {
    engine::Vector2 total, delta;
    if (!currentDrag->GetDragAmount(position, total, delta)) return;
    onDrag_total.Invoke(total);
    onDrag_delta.Invoke(delta);
}

void DragReporter::EndDrag(engine::Vector2 position) {
    engine::Ref<DragReporter> self = this;
    if (currentDrag->dragConfrimed())
        onDragEnd.Invoke(position);
    else
        onTap.Invoke(engine::Vector3(position.x, position.y, 0));
    if (self) currentDrag.reset();
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::DragReporter);
