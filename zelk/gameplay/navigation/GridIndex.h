#pragma once

namespace ZELK {

// Two whole numbers: a cell's column (x) and row (y), a grid's column and row counts, or an offset.
struct GridIndex {
    int x = 0;
    int y = 0;
    bool operator==(const GridIndex&) const = default;

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
    }
};

}  // namespace ZELK
