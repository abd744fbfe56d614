#pragma once

namespace engine {

// Insets from the four edges of a rectangle, in its units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    template <class V>
    void Fields(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

}  // namespace engine
