#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Keeps the player's hero in view: from behind and above it, gliding after it, with about a third of
// the lane ahead in the picture. Without a living player's hero (before spawn, while it is dead, in
// lessons without one) it glides back to the whole-field view the scene placed the camera at.
class HeroCamera : public engine::Component {
public:
    float distance = 30.0f;   // [m] from the focus point to the camera
    float pitch = 55.0f;      // [degrees] down from the horizon
    float ahead = 6.0f;       // [m] the focus point leads the hero along the view
    float followRate = 4.0f;  // [1/s] how fast the camera closes the gap; higher is stiffer

    template <class V>
    void Fields(V& v) {
        v("distance", distance);
        v("pitch", pitch);
        v("ahead", ahead);
        v("followRate", followRate);
    }

    // Where the camera would stand and look now, without smoothing.
    bool FollowPose(engine::Vector3& position, engine::Quaternion& rotation) const;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Vector3 overviewPosition_;
    engine::Quaternion overviewRotation_;
    bool snapped_ = false;
};
