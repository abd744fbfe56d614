#include "engine/ui/Text.h"

#include "engine/core/Fields.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Text);

static_assert(static_cast<int>(TextAnchor::MiddleCenter) == static_cast<int>(TextAlignment::MiddleCenter) &&
                  static_cast<int>(TextAnchor::LowerRight) == static_cast<int>(TextAlignment::LowerRight),
              "alignments are handed to the canvas by value");

void Text::Draw(Canvas2D& canvas) const {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    Rect r = rt->rect();
    TextStyle style;
    style.fontSize = static_cast<float>(fontSize);
    style.alignment = static_cast<TextAlignment>(alignment);
    canvas.DrawText({r.x, r.y, r.width, r.height}, text, drawColor(), style, richText);
}

}  // namespace engine
