#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureRef.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class CanvasScaler;
}

namespace ZELK {

// An on-screen marker of the pointer during play: it sits under the pointer and shows one picture
// while the primary button is held and another while it is not. One exists per run: the first keeps
// itself across scene loads, a later one destroys its own object on its first frame.
class InputTracker : public engine::Component {
public:
    engine::Ref<engine::CanvasScaler> canvasScaler;
    engine::Ref<engine::RectTransform> target;  // the marker element
    engine::Ref<engine::Image> targetImage;
    engine::PictureRef clickedSprite;
    engine::PictureRef releaasedSprite;  // spelled as stored data names it

    template <class V>
    void Fields(V& v) {
        v("canvasScaler", canvasScaler);
        v("target", target);
        v("targetImage", targetImage);
        v("clickedSprite", clickedSprite);
        v("releaasedSprite", releaasedSprite);
    }

    static InputTracker* Instance() { return _instance.get(); }

    // Screen pixels to canvas units relative to the screen centre; z is ignored.
    engine::Vector2 ConvertMouseSpaceToUISpace(engine::Vector3 v) const;

    void Start() override;
    void LateUpdate() override;

private:
    float scaleFactor_ = 1;
    engine::Vector2 centreOffset_;
    bool leaving_ = false;

    static engine::Ref<InputTracker> _instance;
    static const bool resetRegistered_;
};

}  // namespace ZELK
