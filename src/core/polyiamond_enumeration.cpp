// Enumeration of the polyiamonds of one size, in four stages per shape:
//   1. grow: Redelmeier's method (Growth in enumeration.h) makes every fixed polyiamond once,
//      a triangle at a time, keeping the extents of the triangles' lattice coordinates as it
//      goes (one Extents per depth);
//   2. key from extents: the orientation key of each of the 12 images follows from those
//      extents alone, so an image with a smaller key rejects the shape without being built;
//   3. drawings for ties: only the images whose key ties with the shape's own are drawn as bits
//      and compared with it, which also counts the symmetries that map the shape onto itself;
//   4. pack: a kept shape is recorded from its own drawing as a PackedShape, and sorting the
//      records sorts the pieces.
// A drawing needs at most ((size + 2) / 2)^2 bits, two words up to size 18: the derivation is at
// Drawing in enumeration.h. The work area's margins are derived, and asserted, at Enumerator.
//
// Two orders of cells are used. Growth counts a shape from its first triangle in reading order
// (smallest y, then smallest x), which sits at the origin: (0, 0) when it points up, (1, 0) when
// down. Drawings and packed records list the triangles in IndexSet order (by x, then y), the
// order of index_list().
#include "polyiamond_enumeration.h"

#include "grid.h"
#include "triangle_lattice.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace tazu::detail {

namespace {

// symmetries[s] as it moves the rows: the row of the image is lattice coordinate source[0],
// reversed when the symmetry negates the coordinates; the turns permute them cyclically.
std::array<SymmetryRows, 12> rows_of_symmetries()
{
    std::array<SymmetryRows, 12> result {};
    for (std::size_t s = 0; s < symmetries.size(); ++s) {
        const Symmetry& symmetry = symmetries[s];
        const bool cyclic = (symmetry.source[1] + 3 - symmetry.source[0]) % 3 == 1;
        result[s] = { symmetry.source[0], symmetry.sign < 0, cyclic };
    }
    return result;
}

// The work area: triangle (x, y) at column x + size - 1 of row y + 1. Growth looks at the
// neighbors of cells 0 to size - 2 of a shape, and cell number d lies at most d steps from the
// origin. Each step changes x by one at most, so those cells have -(size - 2) <= x <= size - 1
// and their neighbors lie in columns 0 to 2 * size - 1. Going down a row takes a step across a
// horizontal edge, from an up triangle, and a step across a slanted edge to the next up one, so
// an up triangle in row y is 2 * y steps from the origin: those cells that point up have
// y <= (size - 2) / 2, and their neighbor below lies in row size / 2 + 1 at most; a down
// triangle's third neighbor lies above it, and row 0 (y = -1) is all out of bounds.
class Enumerator {
public:
    Enumerator(unsigned size, Freedom freedom)
        : m_size(int(size))
        , m_freedom(freedom)
        , m_columns(2 * m_size)
        , m_rows(m_size / 2 + 2)
        , m_cells(std::size_t(m_columns) * std::size_t(m_rows))
        , m_lattice(m_cells.size())
        , m_vertical_step(m_cells.size())
        , m_growth(m_cells.size(), m_size)
        , m_extents(std::size_t(m_size) + 1)
    {
        for (int row = 0; row < m_rows; ++row) {
            for (int column = 0; column < m_columns; ++column) {
                const std::size_t at
                    = std::size_t(row) * std::size_t(m_columns) + std::size_t(column);
                const Cell cell { column - m_size + 1, row - 1 };
                m_cells[at] = cell;
                m_lattice[at] = to_lattice(cell);
                m_vertical_step[at] = points_up(Index(cell.x, cell.y)) ? m_columns : -m_columns;
            }
        }
    }

    std::vector<PackedShape> run()
    {
        const auto neighbors = [this](std::int32_t at) {
            assert(has_neighbors_inside(at));
            return std::array<std::int32_t, 3> { at - 1, at + 1,
                at + m_vertical_step[std::size_t(at)] };
        };
        const auto place = [this](int depth, std::int32_t at) { return place_cell(depth, at); };
        for (const std::int32_t origin_x : { 0, 1 }) {
            // Everything before the origin in reading order is out of bounds.
            std::vector<std::uint8_t>& marked = m_growth.marked();
            for (std::size_t at = 0; at < m_cells.size(); ++at) {
                const Cell cell = m_cells[at];
                marked[at] = cell.y < 0 || (cell.y == 0 && cell.x <= origin_x);
            }
            m_growth.grow(grid_index({ origin_x, 0 }), neighbors, place);
        }
        std::sort(m_shapes.begin(), m_shapes.end());
        return std::move(m_shapes);
    }

private:
    std::int32_t grid_index(Cell cell) const
    {
        return (cell.y + 1) * m_columns + cell.x + m_size - 1;
    }

    // Whether all the neighbors of a triangle lie in the work area, none across its border.
    bool has_neighbors_inside(std::int32_t at) const
    {
        const int column = at % m_columns;
        const int vertical = at / m_columns + (m_vertical_step[std::size_t(at)] > 0 ? 1 : -1);
        return column > 0 && column < m_columns - 1 && vertical >= 0 && vertical < m_rows;
    }

    // Stage 1: a triangle joins the shape as cell number depth; says whether to grow further.
    bool place_cell(int depth, std::int32_t at)
    {
        Extents<3>& extents = m_extents[std::size_t(depth) + 1];
        extents = m_extents[std::size_t(depth)];
        extents.add(m_lattice[std::size_t(at)]);
        if (depth + 1 == m_size) {
            visit(extents);
            return false;
        }
        // Each further triangle widens each coordinate's span by one at most: a shape that
        // spans more rows than a turn of it can end up with has no canonical completion.
        const int still_to_add = m_size - depth - 1;
        return m_freedom == Freedom::fixed
            || extents.span(0) <= std::min(extents.span(1), extents.span(2)) + still_to_add;
    }

    void visit(const Extents<3>& extents)
    {
        // Stage 2: the key depends only on which coordinate becomes the row and on the sign.
        static const std::array<SymmetryRows, 12> moved_rows = rows_of_symmetries();
        std::array<std::uint16_t, 12> keys;
        for (std::size_t s = 0; s < keys.size(); ++s)
            keys[s] = extents.key(moved_rows[s].row_coordinate, moved_rows[s].reversed, m_size);

        if (has_smaller_key(m_freedom, keys))
            return;

        // Stage 3.
        const int rows = extents.span(0) + 1;
        const std::vector<std::int32_t>& shape = m_growth.shape();
        std::array<Cell, PackedShape::max_size> cells;
        for (int i = 0; i < m_size; ++i)
            cells[std::size_t(i)] = m_cells[std::size_t(shape[std::size_t(i)])];
        const Drawing own(Grid::triangle, cells.data(), m_size, rows);
        const auto draw = [&](std::size_t s) {
            for (int i = 0; i < m_size; ++i)
                cells[std::size_t(i)]
                    = to_cell(apply(symmetries[s], m_lattice[std::size_t(shape[std::size_t(i)])]));
            return Drawing(Grid::triangle, cells.data(), m_size, rows);
        };
        const int symmetric = canonical_symmetry_count(m_freedom, moved_rows, keys, own, draw);

        // Stage 4.
        if (symmetric != 0)
            record(m_shapes, keys[0], own, int(symmetries.size()) / symmetric);
    }

    const int m_size;
    const Freedom m_freedom;
    const int m_columns;
    const int m_rows;
    // Per triangle of the work area, row by row:
    std::vector<Cell> m_cells;
    std::vector<Lattice> m_lattice;
    std::vector<std::int32_t> m_vertical_step; // to the neighbor sharing its horizontal edge

    Growth m_growth;
    std::vector<Extents<3>> m_extents; // m_extents[d]: of the first d triangles of the shape
    std::vector<PackedShape> m_shapes;
};

} // namespace

std::vector<PackedShape> enumerate_polyiamonds(unsigned size, Freedom freedom)
{
    if (size == 0)
        return {};
    return Enumerator(size, freedom).run();
}

} // namespace tazu::detail
