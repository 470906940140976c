#include "squarepiece.h"

#include "piece_geometry.h"

#include <utility>

namespace tazu {

namespace {

// grid.h's numbers of the symmetries that SquarePiece's turns and flips apply.
constexpr int quarter_turn_clockwise = 1;
constexpr int half_turn = 2;
constexpr int quarter_turn_counterclockwise = 3;
constexpr int mirror_left_right = 4;
constexpr int mirror_top_bottom = 6; // the mirror left to right, then a half turn

} // namespace

SquarePiece::SquarePiece(const IndexSet& cells)
    : Piece(detail::checked_piece_cells(Grid::square, cells, "tazu::SquarePiece", "square"), 0)
{
    m_orientation_count = detail::orientation_count(Grid::square, m_cells);
}

SquarePiece::SquarePiece(IndexSet normalized_cells, std::int32_t orientation_count) noexcept
    : Piece(std::move(normalized_cells), orientation_count)
{
}

SquarePiece::~SquarePiece() = default;

void SquarePiece::flip(bool vertical, bool horizontal)
{
    if (vertical || horizontal)
        detail::apply_symmetry(Grid::square,
            vertical && horizontal ? half_turn
                : vertical         ? mirror_top_bottom
                                   : mirror_left_right,
            m_cells);
}

void SquarePiece::rotate(Rotation direction)
{
    detail::apply_symmetry(Grid::square,
        direction == clockwise ? quarter_turn_clockwise : quarter_turn_counterclockwise, m_cells);
}

bool SquarePiece::is_translation(const Index& offset) const
{
    return tazu::is_translation(Grid::square, offset);
}

Grid SquarePiece::grid() const { return Grid::square; }

bool SquarePiece::operator==(const SquarePiece& other) const
{
    return detail::same_shape(Grid::square, m_cells, other.m_cells, symmetry_count(Grid::square));
}

bool SquarePiece::operator!=(const SquarePiece& other) const { return !(*this == other); }

bool SquarePiece::operator<(const SquarePiece& other) const
{
    return detail::shape_less(Grid::square, m_cells, other.m_cells, symmetry_count(Grid::square));
}

std::vector<SquarePiece> SquarePiece::orientations(Freedom freedom) const
{
    std::vector<SquarePiece> pieces;
    for (IndexSet& cells : detail::orientation_cells(Grid::square, m_cells, freedom))
        pieces.push_back(SquarePiece(std::move(cells), m_orientation_count));
    return pieces;
}

} // namespace tazu
