#pragma once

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
/// neighbours when they share a side, vertex neighbours when they share only a corner.
///
/// A board is immutable. Every query answers only cells of the board; asked about a cell that
/// is not on it, a neighbour query answers the cells of the board around it, which for a cell
/// with z != 0 are none.
class TAZUCORE_EXPORT SquareGridBoard {
public:
    /// A board of width cells along x and height cells along y, without the cells in holes.
    /// Throws std::invalid_argument for a hole outside the rectangle or with z != 0.
    SquareGridBoard(unsigned int width, unsigned int height, const IndexSet& holes);
    virtual ~SquareGridBoard();

    /// The cells of the board that share only a corner with cell.
    virtual IndexSet vertex_neighbors(const Index& cell) const;
    /// The cells of the board that share a side with cell.
    virtual IndexSet edge_neighbors(const Index& cell) const;
    virtual bool has_index(const Index& cell) const;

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
    // Holes, as one bit per cell of the rectangle (row by row) where that takes at most
    // max_hole_map_cells bits, else as a sorted list for binary search. Both empty: no holes.
    static constexpr std::uint64_t max_hole_map_cells = std::uint64_t(1) << 24;
    std::vector<bool> m_hole_map;
    std::vector<Index> m_hole_list;
};

} // namespace tazu
