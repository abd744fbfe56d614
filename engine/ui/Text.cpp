#include "engine/ui/Text.h"

#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/RichText.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Text);

static_assert(static_cast<int>(TextAnchor::MiddleCenter) == static_cast<int>(TextAlignment::MiddleCenter) &&
                  static_cast<int>(TextAnchor::LowerRight) == static_cast<int>(TextAlignment::LowerRight),
              "alignments are handed to the canvas by value");

namespace {
// The text's runs in the outline's colour, each as transparent as the run it rims.
std::vector<RichTextRun> OutlineRuns(std::vector<RichTextRun> runs, Color outline) {
    for (RichTextRun& run : runs) run.color = Color(outline.r, outline.g, outline.b, outline.a * run.color.a);
    return runs;
}
}  // namespace

void Text::Draw(Canvas2D& canvas) const {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    Rect r = rt->rect();
    TextStyle style;
    style.fontSize = static_cast<float>(fontSize);
    style.alignment = static_cast<TextAlignment>(alignment);
    style.bold = fontStyle == FontStyle::Bold;
    Color shown = drawColor();
    std::vector<RichTextRun> runs =
        richText ? ParseRichText(text, shown) : std::vector<RichTextRun>{{text, shown}};
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        std::vector<RichTextRun> rim = OutlineRuns(runs, outlineColor);
        const float d = outlineWidth, k = outlineWidth * 0.7071f;
        const Vector2 offsets[] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {k, k}, {-k, k}, {k, -k}, {-k, -k}};
        for (Vector2 o : offsets) canvas.DrawText({r.x + o.x, r.y + o.y, r.width, r.height}, rim, style);
    }
    canvas.DrawText({r.x, r.y, r.width, r.height}, runs, style);
}

}  // namespace engine
