#include "engine/core/Random.h"

namespace engine {
namespace {
Random::State g_state{1, 1812433254u, 3713081631u, 1196125575u};
}

void Random::InitState(uint32_t seed) {
    g_state.x = seed;
    g_state.y = g_state.x * 1812433253u + 1u;
    g_state.z = g_state.y * 1812433253u + 1u;
    g_state.w = g_state.z * 1812433253u + 1u;
}

uint32_t Random::NextUInt() {
    uint32_t t = g_state.x ^ (g_state.x << 11);
    g_state.x = g_state.y;
    g_state.y = g_state.z;
    g_state.z = g_state.w;
    g_state.w = g_state.w ^ (g_state.w >> 19) ^ t ^ (t >> 8);
    return g_state.w;
}

float Random::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + NextUInt() % span);
}

Vector2 Random::insideUnitCircle() {
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(value());
    return {std::cos(angle) * r, std::sin(angle) * r};
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Random::State Random::state() { return g_state; }
void Random::SetState(State s) { g_state = s; }

}  // namespace engine
