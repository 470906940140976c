#include "trianglepiece.h"

#include "piece_geometry.h"

#include <utility>

namespace tazu {

namespace {

// grid.h's numbers of the symmetries that TrianglePiece's turns and flips apply.
constexpr int third_turn_clockwise = 2;
constexpr int half_turn = 3;
constexpr int third_turn_counterclockwise = 4;
constexpr int mirror_left_right = 6;
constexpr int mirror_top_bottom = 9; // the mirror left to right, then a half turn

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
        detail::apply_symmetry(Grid::triangle,
            vertical && horizontal ? half_turn
                : vertical         ? mirror_top_bottom
                                   : mirror_left_right,
            m_cells);
}

void TrianglePiece::rotate(Rotation direction)
{
    detail::apply_symmetry(Grid::triangle,
        direction == clockwise ? third_turn_clockwise : third_turn_counterclockwise, m_cells);
}

bool TrianglePiece::is_translation(const Index& offset) const
{
    return tazu::is_translation(Grid::triangle, offset);
}

Grid TrianglePiece::grid() const { return Grid::triangle; }

bool TrianglePiece::operator==(const TrianglePiece& other) const
{
    return detail::same_shape(
        Grid::triangle, m_cells, other.m_cells, symmetry_count(Grid::triangle));
}

bool TrianglePiece::operator!=(const TrianglePiece& other) const { return !(*this == other); }

bool TrianglePiece::operator<(const TrianglePiece& other) const
{
    return detail::shape_less(
        Grid::triangle, m_cells, other.m_cells, symmetry_count(Grid::triangle));
}

std::vector<TrianglePiece> TrianglePiece::orientations(Freedom freedom) const
{
    std::vector<TrianglePiece> pieces;
    for (IndexSet& cells : detail::orientation_cells(Grid::triangle, m_cells, freedom))
        pieces.push_back(TrianglePiece(std::move(cells), m_orientation_count));
    return pieces;
}

} // namespace tazu
