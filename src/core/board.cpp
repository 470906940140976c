#include "board.h"

#include "board_symmetries.h"
#include "error.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace tazu {

namespace {

struct Vector {
    std::int64_t x;
    std::int64_t y;
    std::int64_t z;
};

Vector operator+(Vector a, Vector b) { return { a.x + b.x, a.y + b.y, a.z + b.z }; }
Vector operator-(Vector a, Vector b) { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
Vector operator*(std::int64_t factor, Vector v)
{
    return { factor * v.x, factor * v.y, factor * v.z };
}

Vector vector_of(const Index& cell) { return { cell.x, cell.y, cell.z }; }

// Cells are moved next to (0, 0, 0) before they are transformed, so that no coordinate of an
// image can overflow; a board wider than this has its symmetries out of reach.
constexpr std::int64_t max_extent = std::int64_t(1) << 29;

bool fits_index(std::int64_t value)
{
    return value >= std::numeric_limits<std::int32_t>::min()
        && value <= std::numeric_limits<std::int32_t>::max();
}

bool fits_index(Vector v) { return fits_index(v.x) && fits_index(v.y) && fits_index(v.z); }

bool near_enough(Vector v)
{
    const auto near = [](std::int64_t c) { return c >= -max_extent && c <= max_extent; };
    return near(v.x) && near(v.y) && near(v.z);
}

// A move past the range of Index, so not written as one.
std::string text_of(Vector v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z)
        + ")";
}

// How symmetry moves a translation of the grid: a symmetry maps cell + t to its image of cell
// plus this, whatever the cell. Worked out from the translations that span the grid's:
// t = (t.x - t.y * row_step_x) / step_x * (step_x, 0, 0) + t.y * (row_step_x, 1, 0)
// + t.z * (0, 0, 1), the last on a solid grid only (z is 0 on a plane grid).
Vector turned_translation(Grid grid, int symmetry, Vector t)
{
    const GridDescription& d = describe(grid);
    const Vector origin = vector_of(transformed(grid, symmetry, Index(0, 0)));
    const auto image
        = [&](const Index& step) { return vector_of(transformed(grid, symmetry, step)) - origin; };
    return (t.x - t.y * d.row_step_x) / d.step_x * image(Index(d.step_x, 0))
        + t.y * image(Index(d.row_step_x, 1)) + t.z * image(Index(0, 0, 1));
}

} // namespace

namespace detail {

std::vector<BoardSymmetry> board_symmetries(Grid grid, const CellSet& cells, const char* function)
{
    if (cells.empty())
        return { BoardSymmetry { 0, Index(0, 0) } };

    // Move the cells by a translation of the grid so that the first one lies at (0, 0, 0) or
    // (1, 0, 0); a move keeps the order of a CellSet, so `near` stays sorted.
    const Index first = *cells.begin();
    const std::int64_t parity = describe(grid).kind(first);
    const Vector shift { std::int64_t(first.x) - parity, first.y, first.z };
    std::vector<Index> near;
    near.reserve(cells.size());
    for (const Index& cell : cells) {
        const Vector moved = vector_of(cell) - shift;
        if (!near_enough(moved))
            throw OutOfRange(function,
                "cells " + to_string(grid, first) + " and " + to_string(grid, cell)
                    + " lie too far apart (more than " + std::to_string(max_extent)
                    + " along x, y or z)");
        near.emplace_back(std::int32_t(moved.x), std::int32_t(moved.y), std::int32_t(moved.z));
    }

    std::vector<BoardSymmetry> result;
    std::vector<Index> images(near.size(), Index(0, 0));
    for (int symmetry = 0; symmetry < symmetry_count(grid); ++symmetry) {
        std::transform(near.begin(), near.end(), images.begin(),
            [&](const Index& cell) { return transformed(grid, symmetry, cell); });
        std::sort(images.begin(), images.end(), CellOrder());
        // A translation keeps the order, so it must take the smallest image to the smallest cell.
        const Vector move = vector_of(near.front()) - vector_of(images.front());
        if (!is_translation(
                grid, Index(std::int32_t(move.x), std::int32_t(move.y), std::int32_t(move.z))))
            continue;
        const bool maps_onto = std::equal(
            images.begin(), images.end(), near.begin(), [&](const Index& image, const Index& cell) {
                return image.x + move.x == cell.x && image.y + move.y == cell.y
                    && image.z + move.z == cell.z;
            });
        if (!maps_onto)
            continue;
        // For the board where it lies: cell = near + shift maps to image(near) + turned shift.
        const Vector offset = move + shift - turned_translation(grid, symmetry, shift);
        if (!fits_index(offset))
            throw OutOfRange(function,
                "symmetry " + std::to_string(symmetry) + " needs the move " + text_of(offset)
                    + ", out of the range of Index");
        result.push_back({ symmetry,
            Index(std::int32_t(offset.x), std::int32_t(offset.y), std::int32_t(offset.z)) });
    }
    return result;
}

} // namespace detail

Board::~Board() = default;

std::vector<BoardSymmetry> Board::symmetries() const
{
    const IndexSet board_cells = cells();
    return detail::board_symmetries(
        grid(), CellSet(board_cells.begin(), board_cells.end()), "tazu::Board::symmetries");
}

RegionBoard::RegionBoard(Grid grid, const IndexSet& cells, const char* board_class)
    : m_grid(grid)
    , m_cells(cells)
{
    const std::string plural = std::string(describe(grid).cell_name) + "s";
    if (m_cells.empty())
        throw InvalidArgument(board_class, "no " + plural);
    for (const Index& cell : m_cells) {
        if (cell.z != 0)
            throw InvalidArgument(board_class, "cell " + to_string(cell) + " has a z other than 0");
    }
}

IndexSet RegionBoard::vertex_neighbors(const Index& cell) const
{
    return neighbors(cell, describe(m_grid).corner[std::size_t(describe(m_grid).kind(cell))]);
}

IndexSet RegionBoard::edge_neighbors(const Index& cell) const
{
    return neighbors(cell, describe(m_grid).edge[std::size_t(describe(m_grid).kind(cell))]);
}

bool RegionBoard::has_index(const Index& cell) const
{
    return cell.z == 0 && m_cells.count(cell) == 1;
}

IndexSet RegionBoard::cells() const { return m_cells; }

std::size_t RegionBoard::cell_count() const { return m_cells.size(); }

Grid RegionBoard::grid() const { return m_grid; }

IndexSet RegionBoard::neighbors(const Index& cell, const Neighborhood& around) const
{
    IndexSet result;
    if (cell.z != 0)
        return result;
    for_each_at(around, cell, [&](const Index& neighbor) {
        if (m_cells.count(neighbor) == 1)
            result.insert(neighbor);
    });
    return result;
}

} // namespace tazu
