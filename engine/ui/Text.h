#pragma once
#include <string>
#include <vector>

#include "engine/core/Limit.h"
#include "engine/render/RichText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text label in its rectangle. With richText, <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>
// tags colour parts of the text; "<color=#00000000>" hides characters while keeping their place.
// An outline draws the text eight more times around itself in outlineColor, so a label stays readable
// over a busy picture; hidden characters stay hidden in the outline too.
class Text final : public Graphic {
public:
    enum class FontStyle { Normal, Bold };

    std::string text;
    int fontSize = 14;  // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no outline
    float outlineWidth = 0.0f;                   // [canvas units, >= 0] how far the outline reaches

    template <class V>
    void Fields(V& v) {
        v("text", text);
        v("fontSize", fontSize, engine::Limit(1, 2000));
        v("fontStyle", fontStyle);
        v("color", color);
        v("alignment", alignment);
        v("richText", richText);
        v("outlineColor", outlineColor);
        v("outlineWidth", outlineWidth);
        v("raycastTarget", raycastTarget);
    }

    void Draw(Canvas2D& canvas) const override;

private:
    // The last drawn text split into runs, and what it was split from.
    mutable std::vector<RichTextRun> runs_;
    mutable std::string runsText_;
    mutable Color runsColor_;
    mutable bool runsRich_ = false;
    mutable bool runsValid_ = false;
};

}  // namespace engine

#include "engine/core/Enum.h"
ENGINE_ENUM(engine::Text::FontStyle, {"Normal", engine::Text::FontStyle::Normal},
            {"Bold", engine::Text::FontStyle::Bold});
