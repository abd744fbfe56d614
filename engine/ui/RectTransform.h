#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// The rectangle of an interface element, beside its Transform. Anchors are fractions of the parent's
// rectangle; the pivot is a fraction of the element's own. The element's Transform follows: its local
// x, y is the pivot's place relative to the parent's pivot, so moving the Transform moves
// anchoredPosition, and its rotation and scale turn and scale the rectangle about the pivot.
// An element whose parent has no RectTransform (a world-space canvas under a unit) is placed by its
// Transform alone; a screen overlay root canvas is sized and placed to cover the screen.
class RectTransform final : public Component {
public:
    template <class V>
    void Fields(V& v) {
        v("anchorMin", anchorMin_);
        v("anchorMax", anchorMax_);
        v("pivot", pivot_);
        v("anchoredPosition", anchoredPosition_);
        v("sizeDelta", sizeDelta_);
    }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetPivot(Vector2 v) { pivot_ = v; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
    // The pivot's offset from the anchors' reference point, taking over moves made through the Transform.
    Vector2 anchoredPosition();
    // Places the pivot at once; it wins over any earlier move made through the Transform.
    void SetAnchoredPosition(Vector2 v);

    // The rectangle in the element's own units, relative to its pivot.
    Rect rect();
    // rect() once the parent's size is known.
    Rect RectWithin(Vector2 parentSize);
    Vector2 size() { return rect().size(); }
    // Keeps the anchors and changes sizeDelta so that the rectangle gets this size.
    void SetSize(Vector2 size);

    // Corners, counter-clockwise from the lower left, after this element's and its parents' transforms:
    // screen pixels on a screen overlay canvas, world units on a world-space one.
    std::array<Vector3, 4> GetWorldCorners();
    // Bounding box in the root canvas's units, relative to the canvas's pivot (the screen centre on
    // a screen overlay canvas).
    Rect canvasRect();
    // Bounding box in screen pixels (origin bottom left); false when the element has no known place
    // on the screen (not under a canvas, or a world-space canvas with no camera to project it).
    bool TryGetScreenRect(Rect& out);
    Rect screenRect();  // empty when TryGetScreenRect fails
    // Whether a screen point (pixels) falls inside the element's turned and scaled rectangle.
    bool ContainsScreenPoint(Vector2 point);

    RectTransform* parentRect() const;
    Canvas* rootCanvas() const;

    // Brings this element's Transform in line with its rectangle, after taking over any move made
    // through the Transform since the last time. Queries do this for the whole chain above them.
    void ApplyLayout();
    // ApplyLayout for a pass that goes parents first: `parent` is parentRect() and `parentRect` its
    // rectangle, already laid out. Returns this element's rectangle, for its children.
    Rect ApplyLayoutWithin(RectTransform* parent, const Rect& parentRect);

private:
    void ApplyChain();
    void ApplyFromTop();  // parents first, down to this element
    void TakeOverTransformMove(RectTransform* parent);
    // rect() once the driving canvas (or null) and the parent's size are known.
    Rect RectFor(Canvas* driving, Vector2 parentSize);
    void PlaceAsCanvas(Canvas& driving);
    void PlaceWithin(const Rect& parentRect);
    Vector2 PivotPlaceIn(const Rect& parentRect) const;
    bool TryScreenCorners(std::array<Vector2, 4>& out);
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 appliedLocal_;  // the local x, y that the last layout wrote
    bool applied_ = false;
};

}  // namespace engine
