#pragma once

// Internal: where a picture lies, for the writers that frame it (text_drawing.cpp,
// svg_document.cpp).

#include "picture.h"

#include <algorithm>
#include <cstdint>

namespace tazu::detail {

// The picture's smallest and largest x and y; empty() for a picture without cells.
struct Extent {
    std::int64_t min_x = 0, min_y = 0, max_x = -1, max_y = -1;
    bool empty() const { return max_x < min_x; }
};

inline Extent extent_of(const Picture& picture)
{
    Extent extent;
    bool first = true;
    const auto add = [&](const Index& cell) {
        if (first) {
            extent = { cell.x, cell.y, cell.x, cell.y };
            first = false;
            return;
        }
        extent.min_x = std::min<std::int64_t>(extent.min_x, cell.x);
        extent.min_y = std::min<std::int64_t>(extent.min_y, cell.y);
        extent.max_x = std::max<std::int64_t>(extent.max_x, cell.x);
        extent.max_y = std::max<std::int64_t>(extent.max_y, cell.y);
    };
    for (const Region& region : picture.regions)
        for (const Index& cell : region.cells)
            add(cell);
    for (const Index& cell : picture.empty_cells)
        add(cell);
    return extent;
}

} // namespace tazu::detail
