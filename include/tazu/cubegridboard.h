#pragma once

#include "grid.h"
#include "index.h"
#include "tazucore_export.h"

#include <cstddef>
#include <vector>

namespace tazu {

/// A board of any set of cubes of the cube grid (see grid.h): x to the right, y toward the
/// viewer, z downward, layer 0 on top.
///
/// Cells: every query gives cubes as a CellSet (index.h), ordered by x, then y, then z. An
/// IndexSet would merge cubes that differ only in z, so this class is not a Board (whose queries
/// give IndexSets); it answers the same queries where they mean the same. Boards are immutable.
class TAZUCORE_EXPORT CubeGridBoard {
public:
    /// The most cubes a named shape may have (about 0.8 GB as a CellSet); puzzle boards have a
    /// few hundred.
    static constexpr std::size_t max_named_cells = std::size_t(1) << 24;

    /// The board of exactly these cubes. Throws std::invalid_argument when cells is empty.
    explicit CubeGridBoard(const CellSet& cells);

    /// The box of the cubes 0 <= x < width, 0 <= y < height, 0 <= z < depth: depth layers of
    /// width x height cubes. Throws std::invalid_argument when a size is 0, std::length_error
    /// above max_named_cells cubes.
    static CubeGridBoard box(unsigned width, unsigned height, unsigned depth);

    /// The board's cubes that share at least a corner with cube: its 6 face neighbors, 12 that
    /// share an edge and 8 that share a corner alone, 26 around a cube inside a box.
    CellSet vertex_neighbors(const Index& cube) const;
    /// The board's cubes that share a face with cube: 6 around a cube inside a box.
    CellSet edge_neighbors(const Index& cube) const;
    /// Whether cube is a cube of the board.
    bool has_index(const Index& cube) const;

    /// Every cube of the board.
    const CellSet& cells() const noexcept { return m_cells; }
    std::size_t cell_count() const noexcept { return m_cells.size(); }
    /// Grid::cube.
    Grid grid() const noexcept { return Grid::cube; }

    /// The grid's rotations and mirrors that map the board's cubes onto themselves, each with
    /// its move, as Board::symmetries() gives them: the identity first, then by increasing
    /// symmetry number (the 24 rotations first). A cube has 48, a square prism 16, any other
    /// box 8. Throws std::out_of_range when two cubes lie more than 2^29 apart along an axis.
    std::vector<BoardSymmetry> symmetries() const;

private:
    CellSet m_cells;
};

} // namespace tazu
