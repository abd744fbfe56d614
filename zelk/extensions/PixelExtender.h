#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "zelk/gameplay/manipulation/TexChannel.h"

namespace ZELK {

// Operations on square pixel arrays stored row by row (row 0 first). The side is the nearest integer
// to √length, halves to even. Colours are four floats in 0..1; an empty result pixel is all zeros.
// Addresses outside the square read as not solid.
class PixelExtender {
public:
    using Pixels = std::vector<engine::Color>;

    static engine::Vector3 ToVector3(engine::Color c) { return {c.r, c.g, c.b}; }
    static engine::Color ToPixel(engine::Vector3 v, float alpha) { return {v.x, v.y, v.z, alpha}; }
    static int SideOf(std::size_t length);

    // full's pixel where its alpha >= t and inner's alpha < t.
    static Pixels CalcPixelSubstraction(const Pixels& full, const Pixels& inner, float t);
    // first's pixel where its alpha >= t, else second's where its alpha >= t.
    static Pixels CalcPixelUnion(const Pixels& first, const Pixels& second, float t);
    // first's pixel where both alphas >= t.
    static Pixels CalcPixelIntersect(const Pixels& first, const Pixels& second, float t);

    // At column evenround(u × N), row evenround(v × N); a negative N is derived from the length.
    static bool IsPixelSolid(const Pixels& pixels, engine::Vector2 texCoord, int N);
    // Alpha of pixel c + r × N above 0.5.
    static bool IsPixelSolid(const Pixels& pixels, int r, int c, int N);
    static bool IsPixelMaskIndexSolid(const std::vector<bool>& mask, engine::Vector2 texCoord, int N);
    static bool IsPixelMaskIndexSolid(const std::vector<bool>& mask, int r, int c, int N);

    // Red, green and blue each within tolleranace / 255; alpha is ignored.
    static bool IsEquivalentTo(engine::Color c1, engine::Color c2, float tolleranace);
    // In order of first appearance, the colours of pixels with alpha >= the threshold, each unlike every
    // colour already listed.
    static Pixels ExtractUniqueColors(const Pixels& pixels, float alphaIgnoreThreshold, float tolleranace);
    // Per pixel: the channel >= t.
    static std::vector<bool> MapChannelActivity(const Pixels& colors, TexChannel channel, float t);
    // Per pixel: 0 outside target (alpha < t); 2 where locked (alpha >= t); 1 on the target's edge (a
    // direct neighbour inside the square is outside target); 2 inside.
    static std::vector<int> MapPixelExpositionLevels(const Pixels& target, const Pixels& locked, float t);
    static int CountActivePixels(const std::vector<bool>& map);

    static float Channel(engine::Color c, TexChannel channel);
};

}  // namespace ZELK
