#pragma once
#include <string>

#include "engine/core/Limit.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text label in its rectangle. With richText, <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>
// tags colour parts of the text; "<color=#00000000>" hides characters while keeping their place.
class Text final : public Graphic {
public:
    std::string text;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    template <class V>
    void Fields(V& v) {
        v("text", text);
        v("fontSize", fontSize, engine::Limit(1, 2000));
        v("color", color);
        v("alignment", alignment);
        v("richText", richText);
        v("raycastTarget", raycastTarget);
    }

    void Draw(Canvas2D& canvas) const override;
};

}  // namespace engine
