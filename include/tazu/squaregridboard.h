#pragma once

#include "board.h"
#include "index.h"
#include "tazucore_export.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tazu {

/// A rectangular board on a grid of square cells.
///
/// A cell is Index(x, y) with 0 <= x < width, 0 <= y < height and z == 0, except the holes
/// given at construction: cells of the rectangle that are not part of the board (the classic
/// 8 x 8 pentomino board without its central 2 x 2 square has four). Two cells are edge
/// neighbors when they share a side, vertex neighbors when they share only a corner.
///
/// A board is immutable. Every query answers only cells of the board; asked about a cell that
/// is not on it, a neighbor query answers the cells of the board around it, which for a cell
/// with z != 0 are none.
///
/// Any region of the square grid with x, y >= 0 is a board: from_cells() takes its cells and
/// makes the rest of the bounding rectangle holes (the 8 x 8 board without its four corners is
/// from_cells() of those 60 cells, or the 8 x 8 rectangle with the corners as holes).
class TAZUCORE_EXPORT SquareGridBoard : public Board {
public:
    /// A board of width cells along x and height cells along y, without the cells in holes.
    /// Throws std::invalid_argument for a hole outside the rectangle or with z != 0.
    SquareGridBoard(unsigned int width, unsigned int height, const IndexSet& holes = IndexSet());
    ~SquareGridBoard() override;

    /// The board of exactly these cells: the rectangle from (0, 0) to the largest x and y of
    /// cells, its other cells holes (an empty set gives the 0 x 0 board). Memory grows with the
    /// holes, so a board of a few far-away cells is costly. Throws std::invalid_argument for a
    /// cell with x < 0, y < 0 or z != 0.
    static SquareGridBoard from_cells(const IndexSet& cells);

    /// The cells of the board that share only a corner with cell.
    IndexSet vertex_neighbors(const Index& cell) const override;
    /// The cells of the board that share a side with cell.
    IndexSet edge_neighbors(const Index& cell) const override;
    bool has_index(const Index& cell) const override;
    /// Every cell of the board, cell_count() of them. Throws std::length_error for more than
    /// max_listed_cells: a huge board answers queries, but its list does not fit in memory.
    IndexSet cells() const override;
    /// The cells of the rectangle that have an Index, less the holes.
    std::size_t cell_count() const override;
    /// Grid::square.
    Grid grid() const override;

    /// The most cells that cells() lists (and so symmetries()): 2^24, as the largest named
    /// boards of the triangle grid.
    static constexpr std::size_t max_listed_cells = std::size_t(1) << 24;

    unsigned int width() const noexcept { return m_width; }
    unsigned int height() const noexcept { return m_height; }

private:
    struct Offset {
        std::int32_t dx;
        std::int32_t dy;
    };
    // Offsets in IndexSet order, so each answer is built by appending.
    template <std::size_t N>
    TAZUCORE_NO_EXPORT IndexSet neighbors(const Index& cell, const Offset (&offsets)[N]) const;
    TAZUCORE_NO_EXPORT bool has_cell(std::int64_t x, std::int64_t y) const noexcept;

    unsigned int m_width;
    unsigned int m_height;
    std::size_t m_hole_count = 0;
    // Holes, as one bit per cell of the rectangle (row by row) where that takes at most
    // max_hole_map_cells bits, else as a sorted list for binary search. Both empty: no holes.
    static constexpr std::uint64_t max_hole_map_cells = std::uint64_t(1) << 24;
    std::vector<bool> m_hole_map;
    std::vector<Index> m_hole_list;
};

} // namespace tazu
