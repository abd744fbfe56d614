#include "engine/render/CameraMath.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::internal {

glm::mat4 CameraView(const CameraPose& pose) {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation);
    return glm::inverse(world);
}

glm::mat4 CameraProjection(const CameraPose& pose) {
    float fov = glm::radians(std::clamp(pose.fieldOfView, 0.01f, 179.0f));
    float nearClip = std::max(pose.nearClip, 1e-4f);
    float farClip = std::max(pose.farClip, nearClip * 1.001f);
    return glm::perspectiveLH_NO(fov, std::max(pose.aspect, 1e-4f), nearClip, farClip);
}

glm::vec3 WorldToScreen(const CameraPose& pose, glm::vec2 screenSize, glm::vec3 world) {
    glm::vec4 view = CameraView(pose) * glm::vec4(world, 1.0f);
    glm::vec4 clip = CameraProjection(pose) * view;
    if (std::abs(clip.w) < 1e-8f) return {0.0f, 0.0f, view.z};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, view.z};
}

namespace {
// Direction in view space through the pixel, with z = 1.
glm::vec3 ViewDirection(const CameraPose& pose, glm::vec2 screenSize, glm::vec2 screen) {
    glm::vec2 ndc{screen.x / std::max(screenSize.x, 1.0f) * 2.0f - 1.0f,
                  screen.y / std::max(screenSize.y, 1.0f) * 2.0f - 1.0f};
    float t = std::tan(glm::radians(std::clamp(pose.fieldOfView, 0.01f, 179.0f)) * 0.5f);
    return {ndc.x * t * pose.aspect, ndc.y * t, 1.0f};
}
}  // namespace

glm::vec3 ScreenToWorld(const CameraPose& pose, glm::vec2 screenSize, glm::vec3 screen) {
    glm::vec3 view = ViewDirection(pose, screenSize, glm::vec2(screen)) * screen.z;
    return pose.position + pose.rotation * view;
}

CameraRay ScreenPointToRay(const CameraPose& pose, glm::vec2 screenSize, glm::vec2 screen) {
    glm::vec3 view = ViewDirection(pose, screenSize, screen);
    glm::vec3 dir = glm::normalize(pose.rotation * view);
    return {pose.position + pose.rotation * (view * pose.nearClip), dir};
}

}  // namespace engine::internal
