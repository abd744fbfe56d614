#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "zelk/gameplay/physics/VelocityKeeper.h"

namespace ZELK {

class CaptureScreenShot;
class InstantMeshMorf;

// The small behaviours gallery: pushes a ball with a VelocityKeeper now and then and lets it coast,
// throws a ball into the damping zone every few seconds, casts the camera ray where the pointer is
// released and names what it hit, blends the morph back and forth, and shows the bit-trick roots and
// the capture count.
class BehavioursGallery : public engine::Component {
public:
    engine::Ref<engine::Transform> keeperBall;
    VelocityKeeper keeper;
    engine::Ref<engine::Rigidbody> dampedBall;
    engine::Vector3 throwVelocity{2.5f, 0, 0};  // [world units/s]
    float throwPeriod = 3;                      // [s]
    engine::Ref<engine::Text> rayLabel;
    engine::Ref<engine::Text> speedMathLabel;
    engine::Ref<CaptureScreenShot> capture;
    engine::Ref<engine::Text> captureLabel;
    engine::Ref<InstantMeshMorf> morph;
    float morphPeriod = 4;  // [s] there and back

    template <class V>
    void Fields(V& v) {
        v("keeperBall", keeperBall);
        v("keeper", keeper);
        v("dampedBall", dampedBall);
        v("throwVelocity", throwVelocity);
        v("throwPeriod", throwPeriod);
        v("rayLabel", rayLabel);
        v("speedMathLabel", speedMathLabel);
        v("capture", capture);
        v("captureLabel", captureLabel);
        v("morph", morph);
        v("morphPeriod", morphPeriod);
    }

    void Start() override;
    void Update() override;

private:
    void MoveKeeperBall();
    void ThrowDampedBall();
    void CastOnRelease();
    void Morph();

    engine::Vector3 keeperStart_;
    engine::Vector3 dampedStart_;
    float nextThrow_ = 0;
};

}  // namespace ZELK
