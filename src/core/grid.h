#pragma once

#include "index.h"
#include "tazucore_export.h"

namespace tazu {

/// The two grids of the library. A cell is Index(x, y) with z == 0 on both.
///
/// Square grid: x grows to the right, y downward. A cell's edge neighbours are (x - 1, y),
/// (x + 1, y), (x, y - 1) and (x, y + 1); any move (dx, dy) is a translation. 8 symmetries.
///
/// Triangle grid: triangle (x, y) lies in row y, rows growing downward, at position x in its row;
/// it points up when x + y is even, down when odd. Its edge neighbours are (x - 1, y), (x + 1, y)
/// and (x, y + 1) below it when it points up, (x, y - 1) above it when it points down. A move
/// (dx, dy) is a translation when dx + dy is even. 12 symmetries.
///
///        row 0:  /\(0,0)  \/(1,0)  /\(2,0)  \/(3,0)
///        row 1:  \/(0,1)  /\(1,1)  \/(2,1)  /\(3,1)
enum class Grid { square, triangle };

/// How many turns and mirrors the grid has, the identity included: 8 or 12.
constexpr int symmetry_count(Grid grid) noexcept { return grid == Grid::square ? 8 : 12; }

/// How many turns make a full turn: 4 on the square grid, 6 on the triangle grid.
constexpr int turn_count(Grid grid) noexcept { return grid == Grid::square ? 4 : 6; }

/// Whether moving every cell by offset maps the grid onto itself.
constexpr bool is_translation(Grid grid, const Index& offset) noexcept
{
    return offset.z == 0 && (grid == Grid::square || ((offset.x ^ offset.y) & 1) == 0);
}

/// Symmetry number `symmetry` of the grid applied to cell, about a fixed point of the grid: the
/// result is a cell of the grid, not moved back into any normalized position.
/// symmetry = mirrored * turn_count(grid) + turns, 0 <= turns < turn_count(grid): a mirror left
/// to right when mirrored is 1, then `turns` turns clockwise (as drawn, y growing downward) by
/// 90 degrees on the square grid, 60 degrees on the triangle grid. 0 is the identity.
/// Square grid: one clockwise turn maps (x, y) to (-y, x), the mirror (x, y) to (-x, y).
TAZUCORE_EXPORT Index transformed(Grid grid, int symmetry, const Index& cell);

/// A symmetry of a board: symmetry number `symmetry` of the grid, then a move by `offset`;
/// it maps the board's cells onto themselves.
struct BoardSymmetry {
    int symmetry;
    Index offset;
};

/// The image of a cell under a board symmetry: transformed(grid, s.symmetry, cell) + s.offset.
TAZUCORE_EXPORT Index transformed(Grid grid, const BoardSymmetry& s, const Index& cell);

} // namespace tazu
