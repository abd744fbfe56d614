#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Places its active children with a RectTransform in a row, in sibling order, inside its rectangle
// less the padding, spacing apart; the row as a whole sits by childAlignment. With childControlWidth
// the children share the inner width evenly; with childControlHeight each takes the inner height.
// Otherwise they keep their sizes. The interface runs it every frame before the element placement.
class HorizontalLayoutGroup final : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;

    template <class V>
    void Fields(V& v) {
        v("padding", padding);
        v("spacing", spacing);
        v("childAlignment", childAlignment);
        v("childControlWidth", childControlWidth);
        v("childControlHeight", childControlHeight);
    }

    // Places the children now, within this element's rectangle `own` as the layout pass worked it out.
    void SetLayout(const Rect& own);

private:
    // Kept from pass to pass, so a layout allocates nothing.
    std::vector<RectTransform*> items_;
    std::vector<Vector2> sizes_;
};

}  // namespace engine
