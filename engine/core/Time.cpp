/*
 * Answers clock queries from the TimeState of the current Application, narrowing the clocks kept
 * as double to float.
 */
#include "engine/core/Time.h"

#include "engine/core/Application.h"

namespace engine {
namespace {
internal::TimeState& T() { return Application::Current().time(); }
}  // namespace

float Time::time() { return static_cast<float>(T().time); }
float Time::deltaTime() {
    // A time scale of 0.5 still gives the full 0.02 default here; only a scale of 0 makes it 0.
    return T().inFixedStep ? T().fixedDeltaTime * (T().timeScale > 0 ? 1.0f : 0.0f) : T().deltaTime;
}
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
int Time::frameCount() { return T().frameCount; }

}  // namespace engine
