#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Image);

namespace {
Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Sweep {
    Vector2 centre;
    Vector2 middle;  // points into the filled area when full
    float span;      // degrees
};

Sweep SweepOf(Image::FillMethod method, int origin) {
    int o = ((origin % 4) + 4) % 4;
    switch (method) {
        case Image::FillMethod::Radial90: {
            static const Sweep corners[4] = {
                {{0, 0}, {1, 1}, 90}, {{0, 1}, {1, -1}, 90}, {{1, 1}, {-1, -1}, 90}, {{1, 0}, {-1, 1}, 90}};
            return corners[o];
        }
        case Image::FillMethod::Radial180: {
            static const Sweep edges[4] = {{{0.5f, 0}, {0, 1}, 180},
                                           {{0, 0.5f}, {1, 0}, 180},
                                           {{0.5f, 1}, {0, -1}, 180},
                                           {{1, 0.5f}, {-1, 0}, 180}};
            return edges[o];
        }
        default: {
            // The sweep starts at the origin's side, so the middle of a full turn is the opposite side.
            static const Sweep sides[4] = {{{0.5f, 0.5f}, {0, 1}, 360},
                                           {{0.5f, 0.5f}, {-1, 0}, 360},
                                           {{0.5f, 0.5f}, {0, -1}, 360},
                                           {{0.5f, 0.5f}, {1, 0}, 360}};
            return sides[o];
        }
    }
}
}  // namespace

float Image::shownFraction() const {
    if (imageType != Type::Filled) return 1.0f;
    // A fill of 0 / 0 shows nothing rather than garbage.
    return std::isnan(fillAmount) ? 0.0f : Mathf::Clamp01(fillAmount);
}

Rect Image::filledRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    if (imageType != Type::Filled) return r;
    float a = shownFraction();
    if (fillMethod == FillMethod::Horizontal) {
        float w = r.width * a;
        return {fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height};
    }
    if (fillMethod == FillMethod::Vertical) {
        float h = r.height * a;
        return {r.x, fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h};
    }
    return r;
}

bool Image::IsFilledAt(Vector2 p) const {
    if (p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1) return false;
    float a = shownFraction();
    if (a >= 1.0f) return true;
    if (a <= 0.0f) return false;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return fillOrigin == 1 ? p.x >= 1 - a : p.x <= a;
        case FillMethod::Vertical:
            return fillOrigin == 1 ? p.y >= 1 - a : p.y <= a;
        default:
            break;
    }
    Sweep s = SweepOf(fillMethod, fillOrigin);
    Vector2 v = p - s.centre;
    if (v.sqrMagnitude() == 0.0f) return true;
    Vector2 start = Rotate(s.middle.normalized(), fillClockwise ? s.span * 0.5f : -s.span * 0.5f);
    float ccw = std::atan2(start.x * v.y - start.y * v.x, start.x * v.x + start.y * v.y) * Mathf::Rad2Deg;
    float angle = fillClockwise ? -ccw : ccw;
    if (angle < 0) angle += 360.0f;
    return angle <= a * s.span + 1e-4f;
}

void Image::Draw(Canvas2D& canvas) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Canvas2D::Rect area{r.x, r.y, r.width, r.height};
    std::shared_ptr<Texture2D> texture = picture ? PictureCache::Get(picture.path()) : nullptr;
    if (imageType == Type::Filled)
        canvas.DrawFilledQuad(area, drawColor(), fillMethod, fillOrigin, shownFraction(), fillClockwise,
                              texture);
    else if (imageType == Type::Sliced && texture && sliceBorder > 0.0f)
        DrawSliced(canvas, r, texture);
    else
        canvas.DrawQuad(area, drawColor(), texture);
}

void Image::DrawSliced(Canvas2D& canvas, Rect r, const std::shared_ptr<Texture2D>& texture) const {
    float border = sliceSize > 0.0f ? sliceSize : sliceBorder;
    // A rectangle smaller than two borders shrinks the borders with it, so corners never overlap.
    float fit = std::min({1.0f, r.width * 0.5f / border, r.height * 0.5f / border});
    float b = border * std::max(fit, 0.0f);
    float u = std::min(sliceBorder / static_cast<float>(std::max(texture->width(), 1)), 0.5f);
    float v = std::min(sliceBorder / static_cast<float>(std::max(texture->height(), 1)), 0.5f);
    const float xs[4] = {r.x, r.x + b, r.xMax() - b, r.xMax()};
    const float ys[4] = {r.y, r.y + b, r.yMax() - b, r.yMax()};
    const float us[4] = {0.0f, u, 1.0f - u, 1.0f};
    const float vs[4] = {0.0f, v, 1.0f - v, 1.0f};
    Color c = drawColor();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Canvas2D::Rect area{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (area.width <= 0.0f || area.height <= 0.0f) continue;
            canvas.DrawQuad(area, c, texture,
                            {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]});
        }
}

}  // namespace engine
