#pragma once
#include <cstdint>

namespace engine {

// Clocks of the running Application. Scaled values stop while the time scale is 0.
class Time {
public:
    static float time();       // scaled seconds since start
    static float deltaTime();  // scaled frame duration (fixedDeltaTime inside FixedUpdate)
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();  // headless: the sum of frame steps, so runs stay deterministic
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static int frameCount();

    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
};

namespace internal {
struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    int frameCount = 0;
    bool inFixedStep = false;
};
}  // namespace internal

}  // namespace engine
