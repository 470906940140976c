#pragma once

#include "board.h"

namespace tazu {

/// A board of any set of triangles of the triangle grid (see grid.h).
class TAZUCORE_EXPORT TriangleGridBoard : public Board {
public:
    /// Throws std::invalid_argument unless cells is non-empty and every z is 0.
    explicit TriangleGridBoard(const IndexSet& cells);

    /// rows y = 0 ... rows - 1, row y holding the 2 * columns triangles x = y + 1 ... y + 2 *
    /// columns: each row starts with a down triangle and ends with an up one, so both slanted
    /// sides are straight. parallelogram(6, 6) is the 72-triangle rhombus of hexiamond puzzles.
    static TriangleGridBoard parallelogram(unsigned columns, unsigned rows);
    /// A regular hexagon of `side` triangles along each side (6 * side * side triangles).
    static TriangleGridBoard hexagon(unsigned side);
    /// A triangle pointing up, `side` triangles along each side (side * side triangles).
    static TriangleGridBoard triangle(unsigned side);

    IndexSet vertex_neighbors(const Index& cell) const override;
    IndexSet edge_neighbors(const Index& cell) const override;
    bool has_index(const Index& cell) const override;
    IndexSet cells() const override;
    std::size_t cell_count() const override;
    Grid grid() const override;

private:
    IndexSet m_cells;
};

} // namespace tazu
