#include "engine/render/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using Polygon = std::vector<glm::vec2>;

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Keeps the part of a convex polygon where Cross(dir, p - pivot) >= 0 (left of the line).
Polygon ClipLeftOf(const Polygon& poly, glm::vec2 pivot, glm::vec2 dir) {
    Polygon out;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 a = poly[i], b = poly[(i + 1) % n];
        float da = Cross(dir, a - pivot), db = Cross(dir, b - pivot);
        if (da >= 0.0f) out.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

template <class Out>
void Fan(const Polygon& poly, Out& out) {
    for (size_t i = 1; i + 1 < poly.size(); ++i) out.insert(out.end(), {poly[0], poly[i], poly[i + 1]});
}

// The rectangle [x0, x1] x [y0, y1] as two triangles, in the order Fan gives them.
template <class Out>
void Rectangle(float x0, float y0, float x1, float y1, Out& out) {
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

glm::vec2 Direction(float angle) { return {std::cos(angle), std::sin(angle)}; }

// The part of the unit square seen from pivot between angles from and from + sweep (counter-clockwise,
// radians, sweep <= pi): a convex wedge, the intersection of two half-planes.
template <class Out>
void Wedge(glm::vec2 pivot, float from, float sweep, Out& out) {
    if (sweep <= 0.0f) return;
    Polygon square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Polygon p = ClipLeftOf(square, pivot, Direction(from));
    p = ClipLeftOf(p, pivot, -Direction(from + sweep));
    Fan(p, out);
}

template <class Out>
void Radial(glm::vec2 pivot, float startAngle, float range, float amount, bool clockwise, Out& out) {
    float sweep = range * amount;
    // Clockwise from the start is counter-clockwise from the far end back to the start.
    float from = clockwise ? startAngle - sweep : startAngle;
    while (sweep > 0.0f) {
        float part = std::min(sweep, kPi);
        Wedge(pivot, from, part, out);
        from += part;
        sweep -= part;
    }
}

template <class Out>
void Fill(FillMethod method, int origin, float amount, bool clockwise, Out& out) {
    if (!(amount > 0.0f)) return;
    amount = std::min(amount, 1.0f);
    if (amount >= 1.0f) {
        Rectangle(0, 0, 1, 1, out);
        return;
    }
    origin =
        std::clamp(origin, 0, method == FillMethod::Horizontal || method == FillMethod::Vertical ? 1 : 3);
    switch (method) {
        case FillMethod::Horizontal: {
            float x0 = origin == 0 ? 0.0f : 1.0f - amount, x1 = x0 + amount;
            Rectangle(x0, 0, x1, 1, out);
            break;
        }
        case FillMethod::Vertical: {
            float y0 = origin == 0 ? 0.0f : 1.0f - amount, y1 = y0 + amount;
            Rectangle(0, y0, 1, y1, out);
            break;
        }
        case FillMethod::Radial90: {
            // Corner, and the edge direction a clockwise sweep starts along.
            static const glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float cwStart[4] = {kPi / 2, 0.0f, -kPi / 2, kPi};
            float start = clockwise ? cwStart[origin] : cwStart[origin] - kPi / 2;
            Radial(corners[origin], start, kPi / 2, amount, clockwise, out);
            break;
        }
        case FillMethod::Radial180: {
            static const glm::vec2 middles[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float cwStart[4] = {kPi, kPi / 2, 0.0f, -kPi / 2};
            float start = clockwise ? cwStart[origin] : cwStart[origin] - kPi;
            Radial(middles[origin], start, kPi, amount, clockwise, out);
            break;
        }
        case FillMethod::Radial360: {
            static const float starts[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
            Radial({0.5f, 0.5f}, starts[origin], 2.0f * kPi, amount, clockwise, out);
            break;
        }
    }
}

// Takes glm points into a list of engine vectors.
struct Vector2Sink {
    std::vector<Vector2>& out;
    std::vector<Vector2>::iterator end() { return out.end(); }
    void insert(std::vector<Vector2>::iterator, std::initializer_list<glm::vec2> points) {
        for (glm::vec2 p : points) out.emplace_back(p.x, p.y);
    }
};
}  // namespace

std::vector<Vector2> ComputeFillTriangles(FillMethod method, int origin, float amount, bool clockwise) {
    std::vector<Vector2> out;
    AppendFillTriangles(method, origin, amount, clockwise, out);
    return out;
}

void AppendFillTriangles(FillMethod method, int origin, float amount, bool clockwise,
                         std::vector<Vector2>& out) {
    Vector2Sink sink{out};
    Fill(method, origin, amount, clockwise, sink);
}

}  // namespace engine
