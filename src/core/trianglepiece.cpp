#include "trianglepiece.h"

#include "piece_geometry.h"
#include "polyiamond_enumeration.h"
#include "triangle_lattice.h"

#include <algorithm>
#include <stdexcept> // std::invalid_argument, std::length_error
#include <string>
#include <utility>

namespace tazu {

using detail::Cell;
using detail::Symmetry;

namespace {

std::vector<Cell> cells_of(const IndexSet& cells)
{
    std::vector<Cell> result;
    result.reserve(cells.size());
    for (const Index& cell : cells)
        result.push_back({ cell.x, cell.y });
    return result;
}

// Moves the cells into normalized position and sorts them in IndexSet order.
void normalize(std::vector<Cell>& cells)
{
    if (cells.empty())
        return;
    const auto by_x = [](Cell a, Cell b) { return a.x < b.x; };
    const auto by_y = [](Cell a, Cell b) { return a.y < b.y; };
    const std::int32_t min_x = std::min_element(cells.begin(), cells.end(), by_x)->x;
    const std::int32_t min_y = std::min_element(cells.begin(), cells.end(), by_y)->y;
    for (Cell& cell : cells)
        cell = detail::normalized(cell, min_x, min_y);
    std::sort(cells.begin(), cells.end(),
        [](Cell a, Cell b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
}

IndexSet to_index_set(const std::vector<Cell>& sorted_cells)
{
    IndexSet result;
    for (const Cell cell : sorted_cells)
        result.emplace_hint(result.end(), cell.x, cell.y);
    return result;
}

// The normalized image of cells under a symmetry, into image (resized to fit).
void transform(const std::vector<Cell>& cells, const Symmetry& symmetry, std::vector<Cell>& image)
{
    image.resize(cells.size());
    std::transform(cells.begin(), cells.end(), image.begin(),
        [&](Cell cell) { return detail::apply(symmetry, cell); });
    normalize(image);
}

std::vector<Cell> image(const IndexSet& cells, const Symmetry& symmetry)
{
    std::vector<Cell> result;
    transform(cells_of(cells), symmetry, result);
    return result;
}

// Orders the orientations of a piece: fewer rows, then more cells in the top row, then more in
// the bottom row, then the normalized cells compared one by one. Written into key.
void orientation_key(const std::vector<Cell>& normalized, std::vector<std::int32_t>& key)
{
    std::int32_t bottom_row = 0;
    for (const Cell cell : normalized)
        bottom_row = std::max(bottom_row, cell.y);
    const auto in_row = [&](std::int32_t row) {
        return std::int32_t(std::count_if(
            normalized.begin(), normalized.end(), [row](Cell cell) { return cell.y == row; }));
    };
    const auto size = std::int32_t(normalized.size());
    key.assign({ bottom_row, size - in_row(0), size - in_row(bottom_row) });
    for (const Cell cell : normalized) {
        key.push_back(cell.x);
        key.push_back(cell.y);
    }
}

std::vector<std::int32_t> canonical_key(const IndexSet& cells)
{
    const std::vector<Cell> own = cells_of(cells);
    std::vector<Cell> image;
    std::vector<std::int32_t> key;
    std::vector<std::int32_t> smallest;
    for (const Symmetry& symmetry : detail::symmetries) {
        transform(own, symmetry, image);
        orientation_key(image, key);
        if (smallest.empty() || key < smallest)
            smallest.swap(key);
    }
    return smallest;
}

} // namespace

TrianglePiece::TrianglePiece(const IndexSet& cells)
    : Piece(
        detail::checked_piece_cells(Grid::triangle, cells, "tazu::TrianglePiece", "triangle"), 0)
{
    m_orientation_count = detail::orientation_count(Grid::triangle, m_cells);
}

TrianglePiece::TrianglePiece(IndexSet normalized_cells, std::int32_t orientation_count) noexcept
    : Piece(std::move(normalized_cells), orientation_count)
{
}

void TrianglePiece::flip(bool vertical, bool horizontal)
{
    if (vertical || horizontal)
        m_cells = to_index_set(image(m_cells,
            vertical && horizontal ? detail::half_turn
                : vertical         ? detail::mirror_top_bottom
                                   : detail::mirror_left_right));
}

void TrianglePiece::rotate(Rotation direction)
{
    m_cells = to_index_set(image(
        m_cells, direction == clockwise ? detail::turn_clockwise : detail::turn_counterclockwise));
}

bool TrianglePiece::is_translation(const Index& offset) const
{
    return tazu::is_translation(Grid::triangle, offset);
}

Grid TrianglePiece::grid() const { return Grid::triangle; }

bool TrianglePiece::operator==(const TrianglePiece& other) const
{
    return m_cells.size() == other.m_cells.size()
        && canonical_key(m_cells) == canonical_key(other.m_cells);
}

bool TrianglePiece::operator!=(const TrianglePiece& other) const { return !(*this == other); }

bool TrianglePiece::operator<(const TrianglePiece& other) const
{
    if (m_cells.size() != other.m_cells.size())
        return m_cells.size() < other.m_cells.size();
    return canonical_key(m_cells) < canonical_key(other.m_cells);
}

std::vector<TrianglePiece> TrianglePiece::orientations(Freedom freedom) const
{
    std::vector<TrianglePiece> pieces;
    for (IndexSet& cells : detail::orientation_cells(Grid::triangle, m_cells, freedom))
        pieces.push_back(TrianglePiece(std::move(cells), m_orientation_count));
    return pieces;
}

} // namespace tazu
