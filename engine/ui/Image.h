#pragma once
#include <memory>

#include "engine/render/ImageFill.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PictureRef.h"
#include "engine/ui/Rect.h"

namespace engine {

class Texture2D;

// A picture (or plain colour) stretched over its rectangle; a filled image shows only the part that
// fillAmount says; a sliced image keeps the picture's border (sliceBorder pixels on each edge) at
// sliceSize canvas units and stretches only the middle, so one small rounded picture makes panels of any
// size with the same corners. Fill origins by method:
//   Horizontal: 0 left, 1 right.  Vertical: 0 bottom, 1 top.
//   Radial90:   0 bottom left, 1 top left, 2 top right, 3 bottom right (the corner it turns about).
//   Radial180:  0 bottom, 1 left, 2 top, 3 right (the edge whose middle it turns about).
//   Radial360:  0 bottom, 1 right, 2 top, 3 left (where the sweep starts, turning about the centre).
class Image final : public Graphic {
public:
    enum class Type { Simple, Filled, Sliced };
    using FillMethod = engine::FillMethod;

    PictureRef picture;  // none: a plain rectangle of the colour
    Type imageType = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;    // drawn clamped to 0 ... 1
    bool fillClockwise = true;  // radial fills sweep clockwise on screen from their origin
    float sliceBorder = 0.0f;   // [picture pixels, >= 0] kept on each edge of a sliced picture
    float sliceSize = 0.0f;     // [canvas units, >= 0] drawn size of that border; 0: sliceBorder units

    template <class V>
    void Fields(V& v) {
        GraphicFields(v);
        v("picture", picture);
        v("imageType", imageType);
        v("fillMethod", fillMethod);
        v("fillOrigin", fillOrigin);
        v("fillAmount", fillAmount);
        v("fillClockwise", fillClockwise);
        v("sliceBorder", sliceBorder);
        v("sliceSize", sliceSize);
    }

    // 1 for a simple image; fillAmount clamped to 0 ... 1 for a filled one.
    float shownFraction() const;
    // The part of the rectangle (own units, relative to the pivot) that a horizontal or vertical fill
    // covers; the whole rectangle for simple images and radial fills.
    Rect filledRect() const;
    // Whether a point of the rectangle, in fractions of its width and height, is drawn.
    bool IsFilledAt(Vector2 normalized) const;

    void Draw(Canvas2D& canvas) const override;

private:
    void DrawSliced(Canvas2D& canvas, Rect r, const std::shared_ptr<Texture2D>& texture) const;
};

}  // namespace engine

#include "engine/core/Enum.h"
ENGINE_ENUM(engine::Image::Type, {"Simple", engine::Image::Type::Simple},
            {"Filled", engine::Image::Type::Filled}, {"Sliced", engine::Image::Type::Sliced});
