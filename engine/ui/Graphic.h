#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Canvas2D;
class RectTransform;

// Base of everything an interface draws in its RectTransform (images, text labels). A graphic with
// raycastTarget takes the pointer where it is drawn, so elements below it do not.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;  // the root canvas above it, nullptr when there is none

    // Multiplies color when drawn; a button tints its target this way without touching color.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color drawColor() const { return color * tint_; }

    // Whether the graphic takes a pointer at this screen point.
    virtual bool Raycast(Vector2 screenPoint) const;
    // Draws in the element's own units; the caller has set the canvas's transform to the element's.
    virtual void Draw(Canvas2D& canvas) const = 0;

protected:
    template <class V>
    void GraphicFields(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

private:
    Color tint_ = Color::white();
};

}  // namespace engine
