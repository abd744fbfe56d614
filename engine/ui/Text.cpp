#include "engine/ui/Text.h"

#include "engine/core/Fields.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/RichText.h"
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
    style.bold = fontStyle == FontStyle::Bold;
    const Color shown = drawColor();
    // Parsed again only when the text or its colour changed: most labels stay the same frame to frame.
    if (!runsValid_ || runsText_ != text || !(runsColor_ == shown) || runsRich_ != richText) {
        if (richText) {
            ParseRichText(text, shown, runs_);
        } else {
            runs_.resize(1);
            runs_[0].text = text;
            runs_[0].color = shown;
        }
        runsText_ = text;
        runsColor_ = shown;
        runsRich_ = richText;
        runsValid_ = true;
    }
    const Canvas2D::TextOutline outline{outlineColor, outlineWidth};
    canvas.DrawText({r.x, r.y, r.width, r.height}, runs_, style,
                    outlineWidth > 0.0f && outlineColor.a > 0.0f ? &outline : nullptr);
}

}  // namespace engine
