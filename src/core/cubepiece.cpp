#include "cubepiece.h"

#include "error.h"
#include "piece_geometry.h"

#include <algorithm>
#include <set>
#include <utility>

namespace tazu {

namespace {

constexpr int rotation_count = 24;
constexpr int mirror_left_right = 24;

// grid.h's numbers of the quarter turns about each axis, clockwise then counterclockwise.
constexpr int quarter_turn[3][2] = { { 4, 12 }, { 16, 20 }, { 1, 3 } };

} // namespace

CubePiece::CubePiece(const CellSet& cells)
    : m_cells(detail::checked_piece_cells(Grid::cube, cells, "tazu::CubePiece", "cube"))
    , m_orientation_count(detail::orientation_count(Grid::cube, m_cells))
{
}

CubePiece::CubePiece(CellSet normalized_cells, std::int32_t orientation_count) noexcept
    : m_cells(std::move(normalized_cells))
    , m_orientation_count(orientation_count)
{
}

CubePiece::CubePiece(CubePiece&& other) noexcept
    : m_cells(std::move(other.m_cells))
    , m_orientation_count(other.m_orientation_count)
{
    other.m_cells.clear();
    other.m_orientation_count = 1;
}

CubePiece& CubePiece::operator=(CubePiece&& other) noexcept
{
    if (this != &other) {
        m_cells = std::move(other.m_cells);
        m_orientation_count = other.m_orientation_count;
        other.m_cells.clear();
        other.m_orientation_count = 1;
    }
    return *this;
}

void CubePiece::rotate(Axis axis, Piece::Rotation direction)
{
    detail::apply_symmetry(
        Grid::cube, quarter_turn[int(axis)][direction == Piece::clockwise ? 0 : 1], m_cells);
}

void CubePiece::mirror() { detail::apply_symmetry(Grid::cube, mirror_left_right, m_cells); }

bool CubePiece::is_translation(const Index& offset) const noexcept
{
    return tazu::is_translation(Grid::cube, offset);
}

CellSet CubePiece::index_list(const Index& offset) const
{
    CellSet moved;
    for (const Index& cell : m_cells) {
        const std::int64_t x = std::int64_t(cell.x) + offset.x;
        const std::int64_t y = std::int64_t(cell.y) + offset.y;
        const std::int64_t z = std::int64_t(cell.z) + offset.z;
        if (x > INT32_MAX || y > INT32_MAX || z > INT32_MAX || x < INT32_MIN || y < INT32_MIN
            || z < INT32_MIN)
            throw OutOfRange("tazu::CubePiece::index_list",
                "moving " + to_string(Grid::cube, cell) + " by " + to_string(Grid::cube, offset)
                    + " leaves the range of Index");
        moved.emplace_hint(moved.end(), std::int32_t(x), std::int32_t(y), std::int32_t(z));
    }
    return moved;
}

bool CubePiece::operator==(const CubePiece& other) const
{
    return same_as(other, Freedom::one_sided);
}

bool CubePiece::operator!=(const CubePiece& other) const { return !(*this == other); }

bool CubePiece::same_as(const CubePiece& other, Freedom freedom) const
{
    if (freedom == Freedom::fixed)
        return m_cells == other.m_cells;
    return detail::same_shape(Grid::cube, m_cells, other.m_cells,
        freedom == Freedom::free ? symmetry_count(Grid::cube) : rotation_count);
}

bool CubePiece::operator<(const CubePiece& other) const
{
    return detail::shape_less(Grid::cube, m_cells, other.m_cells, rotation_count);
}

std::vector<CubePiece> CubePiece::orientations(Freedom freedom) const
{
    std::vector<CubePiece> pieces;
    for (CellSet& cells : detail::orientation_cells(Grid::cube, m_cells, freedom))
        pieces.push_back(CubePiece(std::move(cells), m_orientation_count));
    return pieces;
}

} // namespace tazu
