#include "engine/render/Camera.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/CameraMath.h"
#include "engine/render/RenderService.h"

namespace engine {

ENGINE_COMPONENT(Camera);

namespace {
glm::vec3 G(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 V(glm::vec3 v) { return {v.x, v.y, v.z}; }
Matrix4x4 M(const glm::mat4& g) {
    Matrix4x4 m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) m.m[c][r] = g[c][r];
    return m;
}
glm::vec2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }
}  // namespace

Camera* Camera::main() {
    RenderService* r = RenderService::CurrentOrNull();
    return r ? r->mainCamera() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    RenderService* r = RenderService::CurrentOrNull();
    return r ? r->cameras() : std::vector<Camera*>{};
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

internal::CameraPose Camera::Pose() const {
    internal::CameraPose p;
    p.position = G(transform().position());
    Quaternion q = transform().rotation();
    p.rotation = glm::quat(q.w, q.x, q.y, q.z);
    p.fieldOfView = fieldOfView;
    p.nearClip = nearClipPlane;
    p.farClip = farClipPlane;
    p.aspect = aspect();
    return p;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return V(internal::WorldToScreen(Pose(), ScreenSize(), G(world)));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return V(internal::ScreenToWorld(Pose(), ScreenSize(), G(screen)));
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    internal::CameraRay r = internal::ScreenPointToRay(Pose(), ScreenSize(), {screen.x, screen.y});
    return Ray(V(r.origin), V(r.direction));
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 s = WorldToScreenPoint(world);
    glm::vec2 size = ScreenSize();
    return {size.x > 0 ? s.x / size.x : 0.0f, size.y > 0 ? s.y / size.y : 0.0f, s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    glm::vec2 size = ScreenSize();
    return ScreenToWorldPoint({viewport.x * size.x, viewport.y * size.y, viewport.z});
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    glm::vec2 size = ScreenSize();
    return ScreenPointToRay({viewport.x * size.x, viewport.y * size.y, 0.0f});
}

Matrix4x4 Camera::worldToCameraMatrix() const { return M(internal::CameraView(Pose())); }
Matrix4x4 Camera::projectionMatrix() const { return M(internal::CameraProjection(Pose())); }

Matrix4x4 Camera::worldToScreenMatrix() const {
    internal::CameraPose pose = Pose();
    glm::vec2 size = ScreenSize();
    // Clip space to pixels: x' = (x + w) * W / 2, y' = (y + w) * H / 2.
    glm::mat4 toPixels(1.0f);
    toPixels[0][0] = size.x * 0.5f;
    toPixels[1][1] = size.y * 0.5f;
    toPixels[3][0] = size.x * 0.5f;
    toPixels[3][1] = size.y * 0.5f;
    return M(toPixels * internal::CameraProjection(pose) * internal::CameraView(pose));
}

void Camera::OnEnable() { RenderService::Current().Register(this); }
void Camera::OnDisable() { RenderService::Current().Unregister(this); }

}  // namespace engine
