#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

namespace internal {
struct CameraPose;
}

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// A perspective view from its object's placement, looking along its forward (+z). Every enabled camera
// draws, lowest depth first. Screen coordinates are pixels from the bottom-left corner.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("backgroundColor", backgroundColor);
        v("clearFlags", clearFlags);
        v("depth", depth);
    }

    // The first enabled camera on an object tagged "MainCamera", else the first enabled camera; null
    // when none is enabled.
    static Camera* main();
    static std::vector<Camera*> allCameras();  // enabled, in the order they were enabled

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // z of a screen point is the distance in front of the camera along its forward.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    // Viewport points run 0..1 across the screen.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // World points to screen pixels (homogeneous: divide by w), e.g. for Canvas2D::SetTransform.
    Matrix4x4 worldToScreenMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

    internal::CameraPose Pose() const;
};

}  // namespace engine

ENGINE_ENUM(engine::CameraClearFlags, {"SolidColor", engine::CameraClearFlags::SolidColor},
            {"Depth", engine::CameraClearFlags::Depth}, {"Nothing", engine::CameraClearFlags::Nothing});
