#pragma once

#include "index.h"
#include "tazucore_export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tazu {

/// The two grids of the library. A cell is Index(x, y) with z == 0 on both; the facts below are
/// stated once, as the functions after this enum, and used by the pieces and boards.
///
/// Square grid: x grows to the right, y downward. A cell's edge neighbors are (x - 1, y),
/// (x + 1, y), (x, y - 1) and (x, y + 1); any move (dx, dy) is a translation. 8 symmetries.
///
///          x = 0       1       2
///      y = 0 +-------+-------+-------+
///            | (0,0) | (1,0) | (2,0) |
///      y = 1 +-------+-------+-------+
///            | (0,1) | (1,1) | (2,1) |
///            +-------+-------+-------+
///
/// Triangle grid: triangle (x, y) lies in row y, rows growing downward, at position x in its row;
/// it points up when x + y is even, down when odd. Its edge neighbors are (x - 1, y), (x + 1, y)
/// and (x, y + 1) below it when it points up, (x, y - 1) above it when it points down. A move
/// (dx, dy) is a translation when dx + dy is even. 12 symmetries. Each label x,y below stands in
/// its triangle; the triangles of one column x lie under one another:
///
///        ______  ______  ______
///      /\      /\      /\      /
///     /  \ 1,0/  \ 3,0/  \ 5,0/
///    /0,0 \  /2,0 \  /4,0 \  /
///   /______\/______\/______\/
///   \      /\      /\      /
///    \ 0,1/  \ 2,1/  \ 4,1/
///     \  /1,1 \  /3,1 \  /
///      \/______\/______\/
///
/// Internally (triangle_lattice.h) a triangle also has lattice coordinates (a, b, c): the numbers
/// of the strips it lies in between the grid lines of each direction, a between the horizontal
/// lines, b between the lines drawn \ above, c between those drawn /:
/// (a, b, c) = (y, floor((x - y + 1) / 2), floor((1 - x - y) / 2)). a + b + c is 0 for a triangle
/// pointing up, 1 for one pointing down: (0,0) is (0, 0, 0), (1,0) is (0, 1, 0), (0,1) is
/// (1, 0, 0). Crossing an edge changes one of them by one; the grid's symmetries permute them.
enum class Grid { square, triangle };

/// The grid's name: "square" or "triangle", as users write it (the command's --grid, JSON).
TAZUCORE_EXPORT std::string to_string(Grid grid);

/// The grid that to_string() names name; none for any other text (matched exactly).
TAZUCORE_EXPORT std::optional<Grid> grid_named(std::string_view name);

/// Every grid's name, in the order of the enum: "square", "triangle".
TAZUCORE_EXPORT std::vector<std::string> grid_names();

/// How many turns and mirrors the grid has, the identity included: 8 or 12.
constexpr int symmetry_count(Grid grid) noexcept { return grid == Grid::square ? 8 : 12; }

/// How many turns make a full turn: 4 on the square grid, 6 on the triangle grid.
constexpr int turn_count(Grid grid) noexcept { return grid == Grid::square ? 4 : 6; }

/// Whether triangle (x, y) of the triangle grid points up (x + y even); else it points down.
constexpr bool points_up(const Index& triangle) noexcept
{
    return ((triangle.x ^ triangle.y) & 1) == 0;
}

/// Whether moving every cell by offset maps the grid onto itself: z == 0, and on the triangle
/// grid x + y even (so that every triangle keeps its direction).
constexpr bool is_translation(Grid grid, const Index& offset) noexcept
{
    return offset.z == 0 && (grid == Grid::square || points_up(offset));
}

/// How many cells share an edge with a cell: 4 on the square grid, 3 on the triangle grid.
constexpr int edge_neighbor_count(Grid grid) noexcept { return grid == Grid::square ? 4 : 3; }

/// Calls visit(neighbor) for each cell that shares an edge with cell: (x - 1, y), (x + 1, y),
/// then on the square grid (x, y - 1) and (x, y + 1), on the triangle grid (x, y + 1) below a
/// triangle pointing up or (x, y - 1) above one pointing down. A neighbor outside the range of
/// Index is left out (cells at the ends of the int32 range have fewer); z is kept.
template <typename Visit> void for_each_edge_neighbor(Grid grid, const Index& cell, Visit&& visit)
{
    const auto visit_in_range = [&](std::int64_t x, std::int64_t y) {
        if (x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX)
            visit(Index(std::int32_t(x), std::int32_t(y), cell.z));
    };
    visit_in_range(cell.x - 1LL, cell.y);
    visit_in_range(cell.x + 1LL, cell.y);
    if (grid == Grid::square) {
        visit_in_range(cell.x, cell.y - 1LL);
        visit_in_range(cell.x, cell.y + 1LL);
    } else {
        visit_in_range(cell.x, cell.y + (points_up(cell) ? 1LL : -1LL));
    }
}

/// Where normalizing puts cell, one of a shape whose smallest x and smallest y are min_x and
/// min_y: the shape moves so that its smallest y is 0 and its smallest x is 0 on the square grid;
/// on the triangle grid 0 or 1, whichever keeps every triangle's direction. z is kept. Only
/// differences within the shape are formed: no overflow for a shape less than 2^31 cells wide
/// and high (every edge-connected shape that fits in memory).
constexpr Index normalized(
    Grid grid, const Index& cell, std::int32_t min_x, std::int32_t min_y) noexcept
{
    const std::int32_t keep_direction = grid == Grid::triangle ? ((min_x ^ min_y) & 1) : 0;
    return Index(cell.x - min_x + keep_direction, cell.y - min_y, cell.z);
}

/// The cells moved into normalized position (see above); empty for no cells.
TAZUCORE_EXPORT IndexSet normalized(Grid grid, const IndexSet& cells);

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
