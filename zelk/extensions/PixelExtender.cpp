#include "zelk/extensions/PixelExtender.h"

#include <algorithm>
#include <cmath>

namespace ZELK {

namespace {
int EvenRound(float v) { return static_cast<int>(std::nearbyint(v)); }

// One pixel per index of `a`; b's missing pixels count as empty.
template <class Pick>
PixelExtender::Pixels Combine(const PixelExtender::Pixels& a, const PixelExtender::Pixels& b, Pick pick) {
    PixelExtender::Pixels out(a.size(), engine::Color::clear());
    for (std::size_t i = 0; i < a.size(); ++i)
        out[i] = pick(a[i], i < b.size() ? b[i] : engine::Color::clear());
    return out;
}
}  // namespace

int PixelExtender::SideOf(std::size_t length) {
    return static_cast<int>(std::nearbyint(std::sqrt(static_cast<double>(length))));
}

float PixelExtender::Channel(engine::Color c, TexChannel channel) {
    switch (channel) {
        case TexChannel::R:
            return c.r;
        case TexChannel::G:
            return c.g;
        case TexChannel::B:
            return c.b;
        case TexChannel::A:
            return c.a;
    }
    return 0;
}

PixelExtender::Pixels PixelExtender::CalcPixelSubstraction(const Pixels& full, const Pixels& inner, float t) {
    return Combine(full, inner, [t](engine::Color f, engine::Color in) {
        return f.a >= t && in.a < t ? f : engine::Color::clear();
    });
}

PixelExtender::Pixels PixelExtender::CalcPixelUnion(const Pixels& first, const Pixels& second, float t) {
    return Combine(first, second, [t](engine::Color a, engine::Color b) {
        return a.a >= t ? a : (b.a >= t ? b : engine::Color::clear());
    });
}

PixelExtender::Pixels PixelExtender::CalcPixelIntersect(const Pixels& first, const Pixels& second, float t) {
    return Combine(first, second, [t](engine::Color a, engine::Color b) {
        return a.a >= t && b.a >= t ? a : engine::Color::clear();
    });
}

bool PixelExtender::IsPixelSolid(const Pixels& pixels, engine::Vector2 texCoord, int N) {
    if (N < 0) N = SideOf(pixels.size());
    return IsPixelSolid(pixels, EvenRound(texCoord.y * N), EvenRound(texCoord.x * N), N);
}

bool PixelExtender::IsPixelSolid(const Pixels& pixels, int r, int c, int N) {
    if (r < 0 || c < 0 || r >= N || c >= N) return false;
    std::size_t i = static_cast<std::size_t>(c) + static_cast<std::size_t>(r) * N;
    return i < pixels.size() && pixels[i].a > 0.5f;
}

bool PixelExtender::IsPixelMaskIndexSolid(const std::vector<bool>& mask, engine::Vector2 texCoord, int N) {
    if (N < 0) N = SideOf(mask.size());
    return IsPixelMaskIndexSolid(mask, EvenRound(texCoord.y * N), EvenRound(texCoord.x * N), N);
}

bool PixelExtender::IsPixelMaskIndexSolid(const std::vector<bool>& mask, int r, int c, int N) {
    if (r < 0 || c < 0 || r >= N || c >= N) return false;
    std::size_t i = static_cast<std::size_t>(c) + static_cast<std::size_t>(r) * N;
    return i < mask.size() && mask[i];
}

bool PixelExtender::IsEquivalentTo(engine::Color c1, engine::Color c2, float tolleranace) {
    float limit = tolleranace / 255;
    return std::abs(c1.r - c2.r) <= limit && std::abs(c1.g - c2.g) <= limit && std::abs(c1.b - c2.b) <= limit;
}

PixelExtender::Pixels PixelExtender::ExtractUniqueColors(const Pixels& pixels, float alphaIgnoreThreshold,
                                                         float tolleranace) {
    Pixels unique;
    for (const engine::Color& p : pixels) {
        if (p.a < alphaIgnoreThreshold) continue;
        bool known = std::any_of(unique.begin(), unique.end(),
                                 [&](const engine::Color& u) { return IsEquivalentTo(p, u, tolleranace); });
        if (!known) unique.push_back(p);
    }
    return unique;
}

std::vector<bool> PixelExtender::MapChannelActivity(const Pixels& colors, TexChannel channel, float t) {
    std::vector<bool> map(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) map[i] = Channel(colors[i], channel) >= t;
    return map;
}

std::vector<int> PixelExtender::MapPixelExpositionLevels(const Pixels& target, const Pixels& locked,
                                                         float t) {
    int N = SideOf(target.size());
    std::vector<int> levels(target.size(), 0);
    auto outside = [&](int r, int c) {
        std::size_t i = static_cast<std::size_t>(c) + static_cast<std::size_t>(r) * N;
        return i < target.size() && target[i].a < t;
    };
    for (std::size_t i = 0; i < target.size(); ++i) {
        if (target[i].a < t) continue;
        if (i < locked.size() && locked[i].a >= t) {
            levels[i] = 2;
            continue;
        }
        int r = static_cast<int>(i) / std::max(N, 1), c = static_cast<int>(i) % std::max(N, 1);
        bool edge = (r > 0 && outside(r - 1, c)) || (r + 1 < N && outside(r + 1, c)) ||
                    (c > 0 && outside(r, c - 1)) || (c + 1 < N && outside(r, c + 1));
        levels[i] = edge ? 1 : 2;
    }
    return levels;
}

int PixelExtender::CountActivePixels(const std::vector<bool>& map) {
    return static_cast<int>(std::count(map.begin(), map.end(), true));
}

}  // namespace ZELK
