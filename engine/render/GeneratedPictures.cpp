#include "engine/render/GeneratedPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {
namespace {
constexpr int kSize = 128;

// Coverage of a pixel by a shape given as a signed distance in pixels (negative inside).
std::uint8_t Coverage(float distance) {
    float a = std::clamp(0.5f - distance, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(a * 255.0f));
}

using Shape = std::function<float(float x, float y)>;  // pixel centre -> alpha 0..255

// Signed distances in pixels on a 128-pixel canvas, y up.
float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}
float Disc(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// Convex polygon, points counter-clockwise.
float Polygon(float x, float y, std::initializer_list<std::pair<float, float>> points) {
    const std::pair<float, float>* p = points.begin();
    float inside = -1e9f, nearestEdge = 1e9f;
    for (size_t i = 0; i < points.size(); ++i) {
        auto [ax, ay] = p[i];
        auto [bx, by] = p[(i + 1) % points.size()];
        float ex = bx - ax, ey = by - ay;
        inside = std::max(inside, ((x - ax) * ey - (y - ay) * ex) / std::hypot(ex, ey));  // > 0: outside
        nearestEdge = std::min(nearestEdge, Segment(x, y, ax, ay, bx, by, 0.0f));
    }
    return inside > 0 ? nearestEdge : inside;
}

struct Icon {
    Texture2D::Pixel colour;
    std::function<float(float x, float y)> distance;
};

const std::map<std::string, Icon>& Icons() {
    static const std::map<std::string, Icon> icons = {
        {"icon_damage",  // a sword, point up
         {{255, 120, 60, 255},
          [](float x, float y) {
              float blade = Segment(x, y, 64, 40, 64, 112, 9);
              float guard = Segment(x, y, 40, 40, 88, 40, 7);
              float grip = Segment(x, y, 64, 14, 64, 40, 6);
              return std::min({blade, guard, grip});
          }}},
        {"icon_attack_speed",  // two chevrons
         {{245, 245, 245, 255},
          [](float x, float y) {
              float a = std::min(Segment(x, y, 30, 96, 58, 64, 8), Segment(x, y, 58, 64, 30, 32, 8));
              float b = std::min(Segment(x, y, 66, 96, 94, 64, 8), Segment(x, y, 94, 64, 66, 32, 8));
              return std::min(a, b);
          }}},
        {"icon_health",  // a cross
         {{90, 220, 110, 255},
          [](float x, float y) {
              return std::min(Segment(x, y, 64, 24, 64, 104, 14), Segment(x, y, 24, 64, 104, 64, 14));
          }}},
        {"icon_movement_speed",  // an arrow to the right with speed lines
         {{245, 245, 245, 255},
          [](float x, float y) {
              float head = Polygon(x, y, {{78, 36}, {112, 64}, {78, 92}});
              float shaft = Segment(x, y, 44, 64, 84, 64, 9);
              float lines = std::min(Segment(x, y, 16, 84, 36, 84, 5), Segment(x, y, 16, 44, 36, 44, 5));
              return std::min({head, shaft, lines});
          }}},
        {"icon_fireball",  // a flame: a ball with a point above it
         {{255, 140, 30, 255},
          [](float x, float y) {
              return std::min(Disc(x, y, 64, 50, 30), Polygon(x, y, {{38, 60}, {90, 60}, {64, 116}}));
          }}},
        {"icon_chain_lightning",  // a zig-zag bolt
         {{180, 110, 255, 255},
          [](float x, float y) {
              return std::min({Segment(x, y, 78, 114, 50, 70, 8), Segment(x, y, 50, 70, 80, 60, 8),
                               Segment(x, y, 80, 60, 52, 14, 8)});
          }}},
        {"icon_frost_slow",  // a six-armed snowflake
         {{120, 200, 255, 255},
          [](float x, float y) {
              float d = 1e9f;
              for (int i = 0; i < 3; ++i) {
                  float a = 3.14159265f / 3.0f * static_cast<float>(i) + 3.14159265f / 2.0f;
                  float cx = std::cos(a) * 46, cy = std::sin(a) * 46;
                  d = std::min(d, Segment(x, y, 64 - cx, 64 - cy, 64 + cx, 64 + cy, 6));
              }
              return std::min(d, Disc(x, y, 64, 64, 10));
          }}},
        {"icon_shield",  // a shield
         {{110, 170, 255, 255},
          [](float x, float y) {
              float top = Polygon(x, y, {{28, 60}, {100, 60}, {100, 108}, {28, 108}});
              float point = Polygon(x, y, {{28, 62}, {64, 14}, {100, 62}});
              return std::min(top, point);
          }}},
        {"icon_life_steal",  // a drop
         {{80, 210, 120, 255},
          [](float x, float y) {
              return std::min(Disc(x, y, 64, 48, 30), Polygon(x, y, {{35, 56}, {93, 56}, {64, 112}}));
          }}},
    };
    return icons;
}

std::shared_ptr<Texture2D> Draw(const std::string& name, const Shape& alpha) {
    auto t = std::make_shared<Texture2D>(kSize, kSize, Texture2D::Pixel{255, 255, 255, 0});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            t->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(alpha(x + 0.5f, y + 0.5f))});
    t->name = name;
    return t;
}

float FromCentre(float x, float y) { return std::hypot(x - kSize * 0.5f, y - kSize * 0.5f); }

const std::map<std::string, Shape>& Shapes() {
    static const std::map<std::string, Shape> shapes = {
        {"circle",
         [](float x, float y) {
             return static_cast<float>(Coverage(FromCentre(x, y) - (kSize * 0.5f - 1)));
         }},
        {"ring",
         [](float x, float y) {
             float d = FromCentre(x, y);
             float outer = kSize * 0.5f - 1, inner = outer - kSize * 0.09f;
             return static_cast<float>(Coverage(std::max(d - outer, inner - d)));
         }},
        {"rounded",
         [](float x, float y) {
             float r = kSize * 0.25f, h = kSize * 0.5f;
             float qx = std::abs(x - h) - (h - r - 1), qy = std::abs(y - h) - (h - r - 1);
             float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
             return static_cast<float>(Coverage(outside + std::min(std::max(qx, qy), 0.0f) - r));
         }},
        {"padlock",  // a shackle over a body with a keyhole
         [](float x, float y) {
             float h = kSize * 0.5f;
             float bodyX = std::abs(x - h) - 34, bodyY = std::abs(y - 44) - 28;
             float body = std::hypot(std::max(bodyX, 0.0f), std::max(bodyY, 0.0f)) +
                          std::min(std::max(bodyX, bodyY), 0.0f) - 8;
             float arc = std::abs(std::hypot(x - h, y - 80) - 24) - 8;
             float shackle = y >= 80 ? arc : std::abs(std::abs(x - h) - 24) - 8;
             shackle = std::max(shackle, 62 - y);
             float keyhole = std::min(Disc(x, y, h, 50, 8), Segment(x, y, h, 50, h, 32, 4));
             return static_cast<float>(Coverage(std::max(std::min(body, shackle), -keyhole)));
         }},
        {"glow",
         [](float x, float y) {
             float t = std::clamp(1.0f - FromCentre(x, y) / (kSize * 0.5f), 0.0f, 1.0f);
             return 255.0f * t * t;
         }},
    };
    return shapes;
}

std::string ShapeName(const std::string& name) {
    const std::string prefix = GeneratedPictures::kPrefix;
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : std::string();
}
}  // namespace

bool GeneratedPictures::Knows(const std::string& name) {
    std::string shape = ShapeName(name);
    return Shapes().count(shape) > 0 || Icons().count(shape) > 0;
}

std::shared_ptr<Texture2D> GeneratedPictures::Make(const std::string& name) {
    std::string shape = ShapeName(name);
    if (auto it = Shapes().find(shape); it != Shapes().end()) return Draw(name, it->second);
    auto icon = Icons().find(shape);
    if (icon == Icons().end()) return nullptr;
    std::shared_ptr<Texture2D> t = Draw(
        name, [&](float x, float y) { return static_cast<float>(Coverage(icon->second.distance(x, y))); });
    Texture2D::Pixel c = icon->second.colour;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) t->SetPixel(x, y, {c.r, c.g, c.b, t->GetPixel(x, y).a});
    return t;
}

}  // namespace engine
