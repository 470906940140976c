#pragma once

// Independent models of the two grids for our own tests: a piece's images under the grid's
// symmetries worked out in the plane (squares turned about a corner, triangles' centres turned
// about a corner of the grid), normalized, and the documented order of orientations. Nothing
// here calls the library.

#include "grid.h"
#include "index.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace tazu::model {

/// Symmetry number s of the grid: s turns by a quarter (square) or a sixth (triangle) turn,
/// clockwise as drawn, after a mirror left to right when s >= the number of turns. The turns
/// come first.
inline int turns_of(Grid grid) { return grid == Grid::square ? 4 : 6; }

/// Moved so that the smallest x and y are 0, except that on the triangle grid the smallest x is
/// 1 when moving it to 0 would turn the triangles over.
inline IndexSet normal_position(Grid grid, const IndexSet& cells)
{
    int min_x = INT_MAX;
    int min_y = INT_MAX;
    for (const Index& cell : cells) {
        min_x = std::min(min_x, cell.x);
        min_y = std::min(min_y, cell.y);
    }
    const int dx = -min_x + (grid == Grid::triangle && (min_x + min_y) % 2 != 0 ? 1 : 0);
    IndexSet result;
    for (const Index& cell : cells)
        result.insert(Index(cell.x + dx, cell.y - min_y));
    return result;
}

namespace detail {

// A square's turn about the corner (0, 0): (x, y) -> (-y, x).
inline Index square_turned(const Index& cell) { return Index(-cell.y, cell.x); }

// Triangle (x, y) of side 2 has its centre at (x, (y + 2/3) h) pointing up, (x, (y + 1/3) h)
// pointing down, h the height of a row; the corner (0, 0) of the grid is the apex of triangle
// (0, 0). A sixth turn about it maps centres onto centres.
inline Index triangle_turned(const Index& cell)
{
    const double h = std::sqrt(3.0);
    const bool up = (cell.x + cell.y) % 2 == 0;
    const double cx = cell.x;
    const double cy = (cell.y + (up ? 2.0 : 1.0) / 3.0) * h;
    const double angle = std::acos(-1.0) / 3; // clockwise as drawn, with y growing downward
    const double tx = cx * std::cos(angle) - cy * std::sin(angle);
    const double ty = cx * std::sin(angle) + cy * std::cos(angle);
    return Index(int(std::lround(tx)), int(std::floor(ty / h)));
}

} // namespace detail

/// The normalized image of the cells under symmetry s (see turns_of).
inline IndexSet image(Grid grid, int s, const IndexSet& cells)
{
    IndexSet result;
    for (Index cell : cells) {
        if (s >= turns_of(grid))
            cell = Index(-cell.x, cell.y);
        for (int turn = 0; turn < s % turns_of(grid); ++turn)
            cell = grid == Grid::square ? detail::square_turned(cell)
                                        : detail::triangle_turned(cell);
        result.insert(cell);
    }
    return normal_position(grid, result);
}

/// The normalized images under each symmetry, in the order of their numbers.
inline std::vector<IndexSet> all_images(Grid grid, const IndexSet& cells)
{
    std::vector<IndexSet> result;
    for (int s = 0; s < 2 * turns_of(grid); ++s)
        result.push_back(image(grid, s, cells));
    return result;
}

/// How many distinct sets there are among the first count.
inline int distinct(const std::vector<IndexSet>& sets, int count)
{
    return int(std::set<IndexSet>(sets.begin(), sets.begin() + count).size());
}

/// The smallest of the first count sets as std::set compares them: of the images under some
/// symmetries, one shape gives one answer.
inline IndexSet smallest(const std::vector<IndexSet>& sets, int count)
{
    return *std::min_element(sets.begin(), sets.begin() + count);
}

/// The documented order of orientations: fewer rows, then more cells in the top row, then more
/// in the bottom row, then the smaller list of cells (by x, then y).
inline std::vector<int> order_key(const IndexSet& cells)
{
    int bottom = 0;
    for (const Index& cell : cells)
        bottom = std::max(bottom, cell.y);
    const auto in_row = [&](int row) {
        return int(std::count_if(
            cells.begin(), cells.end(), [row](const Index& c) { return c.y == row; }));
    };
    std::vector<int> key { bottom, -in_row(0), -in_row(bottom) };
    for (const Index& cell : cells) {
        key.push_back(cell.x);
        key.push_back(cell.y);
    }
    return key;
}

} // namespace tazu::model
