#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::internal {

// Left-handed, y up: a camera looks along its local +z with +x to its right.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float aspect = 1.0f;  // width / height
};

glm::mat4 CameraView(const CameraPose& pose);
// Maps view depth near..far to clip depth -1..1.
glm::mat4 CameraProjection(const CameraPose& pose);

// Pixels with the origin at the bottom left; z is the distance in front of the camera along its forward.
glm::vec3 WorldToScreen(const CameraPose& pose, glm::vec2 screenSize, glm::vec3 world);
// The point at distance z in front of the camera under the pixel.
glm::vec3 ScreenToWorld(const CameraPose& pose, glm::vec2 screenSize, glm::vec3 screen);

struct CameraRay {
    glm::vec3 origin;     // on the near plane
    glm::vec3 direction;  // unit length
};
CameraRay ScreenPointToRay(const CameraPose& pose, glm::vec2 screenSize, glm::vec2 screen);

}  // namespace engine::internal
