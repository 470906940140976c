#pragma once

// The independent oracle of our own tests: models of the grids worked out in the plane, and
// brute forces built on them. A cell by its corners, and so the cells that share an edge or a
// corner and the sides on a region's border; a piece's images under the grid's symmetries
// (squares turned about a corner, triangles' and hexagons' centres turned in the plane),
// normalized; every fixed piece of a size, grown cell by cell; the documented order of
// orientations. The cube grid's symmetries as the 48 signed permutation matrices. Nothing here
// calls the library; it uses only its Grid and Index types. A new grid adds its cases to the
// functions here, and rows to the tests' tables.

#include "grid.h"
#include "index.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace tazu::model {

/// Symmetry number s of the grid: s turns by a quarter (square) or a sixth (triangle, hexagon)
/// turn, clockwise as drawn, after a mirror left to right when s >= the number of turns. The turns
/// come first.
inline int turns_of(Grid grid) { return grid == Grid::square ? 4 : 6; }

/// Moved so that the smallest x and y are 0, except that on the triangle grid the smallest x is
/// 1 when moving it to 0 would turn the triangles over (on the hexagon grid every move keeps it).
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

// Hexagon (x, y) has its centre at (x + y / 2, y h), h = sqrt(3) / 2 the distance between rows:
// each row lies half a hexagon right of the row above. The centre moved in the plane by
// (px, py) -> (a px + b py, c px + d py) lands on the centre of the hexagon returned.
inline Index hexagon_moved(const Index& cell, double a, double b, double c, double d)
{
    const double h = std::sqrt(3.0) / 2;
    const double px = cell.x + cell.y / 2.0;
    const double py = cell.y * h;
    const double tx = a * px + b * py;
    const double ty = c * px + d * py;
    const long y = std::lround(ty / h);
    return Index(int(std::lround(tx - double(y) / 2)), int(y));
}

// A sixth turn of a hexagon's centre about the centre of hexagon (0, 0), clockwise as drawn.
inline Index hexagon_turned(const Index& cell)
{
    const double angle = std::acos(-1.0) / 3;
    return hexagon_moved(cell, std::cos(angle), -std::sin(angle), std::sin(angle), std::cos(angle));
}

} // namespace detail

/// A cell is known by its corners:
/// Square (x, y): the unit square with corners (x, y) ... (x + 1, y + 1).
/// Triangle (x, y): horizontal positions counted in half sides, so triangle x spans x - 1 ... x +
/// 1; it points up when x + y is even: apex (x, y) over the base (x - 1, y + 1), (x + 1, y + 1);
/// pointing down, its top side (x - 1, y), (x + 1, y) over the apex (x, y + 1).
/// Hexagon (x, y): its centre at (2x + y, 3y) in units of half a hexagon across and a third of
/// the distance between rows; corners at the top (0, -2), then clockwise (1, -1), (1, 1), the
/// bottom (0, 2), (-1, 1), (-1, -1) from the centre. (Not regular in these units, but hexagons
/// meet exactly as in the plane.)
/// Corners go round the cell in order, so consecutive ones (the last with the first) bound a side.
using Point = std::pair<long long, long long>;

inline std::vector<Point> corners(Grid grid, const Index& cell)
{
    const long long x = cell.x;
    const long long y = cell.y;
    if (grid == Grid::square)
        return { { x, y }, { x + 1, y }, { x + 1, y + 1 }, { x, y + 1 } };
    if (grid == Grid::hex) {
        const long long cx = 2 * x + y;
        const long long cy = 3 * y;
        return { { cx, cy - 2 }, { cx + 1, cy - 1 }, { cx + 1, cy + 1 }, { cx, cy + 2 },
            { cx - 1, cy + 1 }, { cx - 1, cy - 1 } };
    }
    if ((x + y) % 2 == 0)
        return { { x, y }, { x - 1, y + 1 }, { x + 1, y + 1 } };
    return { { x - 1, y }, { x + 1, y }, { x, y + 1 } };
}

inline int shared_corners(Grid grid, const Index& a, const Index& b)
{
    int shared = 0;
    for (const Point& p : corners(grid, a))
        for (const Point& q : corners(grid, b))
            shared += p == q ? 1 : 0;
    return shared;
}

/// The cells of cells that share `shared` corners with cell (2: an edge, 1: a corner alone).
inline IndexSet sharing(Grid grid, const IndexSet& cells, const Index& cell, int shared)
{
    IndexSet result;
    if (cell.z != 0)
        return result;
    for (const Index& other : cells)
        if (other != cell && shared_corners(grid, cell, other) == shared)
            result.insert(other);
    return result;
}

/// How many sides of the cells lie on the border of the region.
inline int border_sides(Grid grid, const IndexSet& cells)
{
    std::map<std::pair<Point, Point>, int> sides;
    for (const Index& cell : cells) {
        const std::vector<Point> c = corners(grid, cell);
        for (std::size_t i = 0; i < c.size(); ++i)
            ++sides[std::minmax(c[i], c[(i + 1) % c.size()])];
    }
    return int(std::count_if(
        sides.begin(), sides.end(), [](const auto& side) { return side.second == 1; }));
}

/// The cells that share an edge (two corners) with cell: a square's four, a triangle's three, a
/// hexagon's six.
inline std::vector<Index> neighbors(Grid grid, const Index& cell)
{
    std::vector<Index> result;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (shared_corners(grid, cell, Index(cell.x + dx, cell.y + dy)) == 2)
                result.emplace_back(cell.x + dx, cell.y + dy);
    return result;
}

/// The image of the cells mirrored top to bottom, (x, y) -> (x, -y) in the plane, normalized.
/// A triangle's centre at a third of its row's height lands at two thirds of row -y - 1, in the
/// same column.
inline IndexSet mirrored_top_to_bottom(Grid grid, const IndexSet& cells)
{
    IndexSet result;
    for (const Index& cell : cells)
        result.insert(grid == Grid::hex
                ? detail::hexagon_moved(cell, 1, 0, 0, -1)
                : Index(cell.x, grid == Grid::square ? -cell.y : -cell.y - 1));
    return normal_position(grid, result);
}

/// A cell mirrored left to right, (x, y) -> (-x, y) in the plane.
inline Index mirrored_left_to_right(Grid grid, const Index& cell)
{
    return grid == Grid::hex ? detail::hexagon_moved(cell, -1, 0, 0, 1) : Index(-cell.x, cell.y);
}

/// The normalized image of the cells under symmetry s (see turns_of).
inline IndexSet image(Grid grid, int s, const IndexSet& cells)
{
    IndexSet result;
    for (Index cell : cells) {
        if (s >= turns_of(grid))
            cell = mirrored_left_to_right(grid, cell);
        for (int turn = 0; turn < s % turns_of(grid); ++turn)
            cell = grid == Grid::square ? detail::square_turned(cell)
                : grid == Grid::hex     ? detail::hexagon_turned(cell)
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

/// Every fixed piece (edge-connected cells in normalized position) of 1 ... max_size cells, by
/// size (index 0 is empty): each grown by one neighboring cell from those one smaller.
inline std::vector<std::set<IndexSet>> fixed_pieces(Grid grid, int max_size)
{
    std::set<IndexSet> ones;
    for (int s = 0; s < 2 * turns_of(grid); ++s)
        ones.insert(image(grid, s, { Index(0, 0) }));
    std::vector<std::set<IndexSet>> by_size { {}, ones };
    for (int size = 2; size <= max_size; ++size) {
        std::set<IndexSet> grown;
        for (const IndexSet& smaller : by_size.back())
            for (const Index& cell : smaller)
                for (const Index& neighbor : neighbors(grid, cell))
                    if (!smaller.count(neighbor)) {
                        IndexSet larger = smaller;
                        larger.insert(neighbor);
                        grown.insert(normal_position(grid, larger));
                    }
        by_size.push_back(std::move(grown));
    }
    return by_size;
}

/// The first count images, each distinct one once, in their order.
inline std::vector<IndexSet> distinct_images(const std::vector<IndexSet>& images, int count)
{
    std::vector<IndexSet> result;
    for (auto image = images.begin(); image != images.begin() + count; ++image)
        if (std::find(result.begin(), result.end(), *image) == result.end())
            result.push_back(*image);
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

/// A linear map of space with whole entries: row i gives coordinate i of the image.
using Matrix3 = std::array<std::array<int, 3>, 3>;

inline int determinant(const Matrix3& m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

/// The symmetries of a cube about its centre: every matrix with one entry +-1 in each row and
/// column, 0 elsewhere; 48 of them, 24 with determinant +1 (the rotations).
inline std::vector<Matrix3> signed_permutations()
{
    std::vector<Matrix3> matrices;
    std::array<int, 3> columns { 0, 1, 2 };
    do {
        for (int signs = 0; signs < 8; ++signs) {
            Matrix3 m {};
            for (int row = 0; row < 3; ++row)
                m[std::size_t(row)][std::size_t(columns[std::size_t(row)])]
                    = (signs >> row & 1) ? -1 : 1;
            matrices.push_back(m);
        }
    } while (std::next_permutation(columns.begin(), columns.end()));
    return matrices;
}

inline Index times(const Matrix3& m, const Index& cube)
{
    const auto row
        = [&](std::size_t i) { return m[i][0] * cube.x + m[i][1] * cube.y + m[i][2] * cube.z; };
    return Index(row(0), row(1), row(2));
}

/// Cubes moved so that the smallest x, y and z are 0.
inline CellSet cube_normal_position(const CellSet& cubes)
{
    if (cubes.empty())
        return cubes;
    Index least = *cubes.begin();
    for (const Index& cube : cubes)
        least = Index(
            std::min(least.x, cube.x), std::min(least.y, cube.y), std::min(least.z, cube.z));
    CellSet moved;
    for (const Index& cube : cubes)
        moved.insert(Index(cube.x - least.x, cube.y - least.y, cube.z - least.z));
    return moved;
}

/// The image of the cubes under the matrix, normalized.
inline CellSet cube_image(const Matrix3& m, const CellSet& cubes)
{
    CellSet image;
    for (const Index& cube : cubes)
        image.insert(times(m, cube));
    return cube_normal_position(image);
}

/// How many of the matrices (all 48, or the rotations alone) map the cubes onto a translate of
/// themselves.
inline int cube_symmetries_keeping(const CellSet& cubes, bool with_mirrors)
{
    const CellSet normal = cube_normal_position(cubes);
    int keeping = 0;
    for (const Matrix3& m : signed_permutations())
        if ((with_mirrors || determinant(m) == 1) && cube_image(m, normal) == normal)
            ++keeping;
    return keeping;
}

/// How many distinct normalized images the cubes have under the rotations, or under all 48.
inline int cube_orientations(const CellSet& cubes, bool with_mirrors)
{
    // As (x, y, z) triples: sets of CellSets would compare cubes by Index's <, which sees no z.
    std::set<std::vector<std::array<int, 3>>> images;
    for (const Matrix3& m : signed_permutations())
        if (with_mirrors || determinant(m) == 1) {
            std::vector<std::array<int, 3>> image;
            for (const Index& cube : cube_image(m, cubes))
                image.push_back({ cube.x, cube.y, cube.z });
            images.insert(image);
        }
    return int(images.size());
}

/// The documented order of a polycube's orientations as a key: layers less one, rows less one,
/// cubes outside the top row, outside the bottom row, then the normalized cubes x, y, z each in
/// CellOrder.
inline std::vector<int> cube_order_key(const CellSet& cubes)
{
    const CellSet normal = cube_normal_position(cubes);
    int last_layer = 0;
    int last_row = 0;
    for (const Index& cube : normal) {
        last_layer = std::max(last_layer, cube.z);
        last_row = std::max(last_row, cube.y);
    }
    int top = 0;
    int bottom = 0;
    for (const Index& cube : normal) {
        top += cube.y == 0 ? 1 : 0;
        bottom += cube.y == last_row ? 1 : 0;
    }
    const int size = int(normal.size());
    std::vector<int> key { last_layer, last_row, size - top, size - bottom };
    for (const Index& cube : normal)
        key.insert(key.end(), { cube.x, cube.y, cube.z });
    return key;
}

/// Every fixed polycube of 1 to max_size cubes, by size, grown cube by cube from one cube, each
/// normalized and keyed by its cubes as (x, y, z) triples.
inline std::vector<std::map<std::vector<int>, CellSet>> fixed_polycubes(int max_size)
{
    std::vector<std::map<std::vector<int>, CellSet>> by_size(std::size_t(max_size) + 1);
    const auto add = [&](const CellSet& cubes) {
        std::vector<int> key;
        for (const Index& cube : cubes)
            key.insert(key.end(), { cube.x, cube.y, cube.z });
        by_size[cubes.size()].emplace(key, cubes);
    };
    add(CellSet { Index(0, 0, 0) });
    const Index faces[] = { Index(1, 0, 0), Index(-1, 0, 0), Index(0, 1, 0), Index(0, -1, 0),
        Index(0, 0, 1), Index(0, 0, -1) };
    for (int size = 1; size < max_size; ++size)
        for (const auto& entry : by_size[std::size_t(size)])
            for (const Index& cube : entry.second)
                for (const Index& face : faces) {
                    CellSet larger = entry.second;
                    if (larger.insert(Index(cube, face.x, face.y, face.z)).second)
                        add(cube_normal_position(larger));
                }
    return by_size;
}

} // namespace tazu::model
