#pragma once

// Internal to libtazucore: the symmetries of the triangle grid of grid.h.

#include "grid.h"

#include <array>
#include <cstdint>

namespace tazu::detail {

// Besides its row, a triangle lies between two neighboring lines of each of the two diagonal
// families. Numbering the strips of the three families gives lattice coordinates
//   (a, b, c) = (y, floor((x - y + 1) / 2), floor((1 - x - y) / 2)),
// with a + b + c == 0 for a triangle pointing up and 1 for one pointing down; back again,
// x = b - c and y = a. Crossing an edge changes exactly one coordinate by one. The 12 symmetries
// of the grid permute the three coordinates, and those that turn up into down also negate them.
using Lattice = std::array<std::int32_t, 3>;

struct Cell {
    std::int32_t x;
    std::int32_t y;
};

constexpr std::int32_t floor_half(std::int32_t v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

constexpr Lattice to_lattice(Cell cell)
{
    return { cell.y, floor_half(cell.x - cell.y + 1), floor_half(1 - cell.x - cell.y) };
}

constexpr Cell to_cell(const Lattice& l) { return { l[1] - l[2], l[0] }; }

/// A cell of a shape whose smallest x and y are min_x and min_y, moved into normalized position:
/// the smallest y becomes 0 and the smallest x 0 or 1, whichever keeps every triangle's direction
/// (a move (dx, dy) of the grid needs dx + dy even). Only differences within the shape are
/// formed, so no value overflows.
constexpr Cell normalized(Cell cell, std::int32_t min_x, std::int32_t min_y)
{
    const Index moved = tazu::normalized(Grid::triangle, Index(cell.x, cell.y), min_x, min_y);
    return { moved.x, moved.y };
}

/// Coordinate i of the image is sign * coordinate source[i] (plus 1 for the row when negated,
/// which keeps the sum at 0 or 1). Images are compared after normalization, so the symmetries
/// here are defined up to a translation.
struct Symmetry {
    std::array<std::uint8_t, 3> source;
    std::int32_t sign;
};

// l by value: an exact match for every argument, so that std::apply (found by argument-dependent
// lookup, as Lattice is a std::array) never wins the call.
constexpr Lattice apply(const Symmetry& s, Lattice l)
{
    return { s.sign * l[s.source[0]] + (s.sign < 0 ? 1 : 0), s.sign * l[s.source[1]],
        s.sign * l[s.source[2]] };
}

constexpr Cell apply(const Symmetry& s, Cell cell) { return to_cell(apply(s, to_lattice(cell))); }

constexpr Symmetry identity { { 0, 1, 2 }, 1 };
constexpr Symmetry turn_clockwise { { 1, 2, 0 }, 1 }; // by 120 degrees
constexpr Symmetry turn_counterclockwise { { 2, 0, 1 }, 1 };
constexpr Symmetry mirror_left_right { { 0, 2, 1 }, 1 };
constexpr Symmetry mirror_top_bottom { { 0, 2, 1 }, -1 };
constexpr Symmetry half_turn { { 0, 1, 2 }, -1 }; // both mirrors at once

/// All 12, the identity first.
constexpr std::array<Symmetry, 12> symmetries { {
    { { 0, 1, 2 }, 1 },
    { { 1, 2, 0 }, 1 },
    { { 2, 0, 1 }, 1 },
    { { 0, 2, 1 }, 1 },
    { { 2, 1, 0 }, 1 },
    { { 1, 0, 2 }, 1 },
    { { 0, 1, 2 }, -1 },
    { { 1, 2, 0 }, -1 },
    { { 2, 0, 1 }, -1 },
    { { 0, 2, 1 }, -1 },
    { { 2, 1, 0 }, -1 },
    { { 1, 0, 2 }, -1 },
} };

} // namespace tazu::detail
