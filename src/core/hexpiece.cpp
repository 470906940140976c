#include "hexpiece.h"

#include "piece_geometry.h"

#include <utility>

namespace tazu {

namespace {

// grid.h's numbers of the symmetries that HexPiece's turns and flips apply.
constexpr int sixth_turn_clockwise = 1;
constexpr int half_turn = 3;
constexpr int sixth_turn_counterclockwise = 5;
constexpr int mirror_left_right = 6;
constexpr int mirror_top_bottom = 9; // the mirror left to right, then a half turn

} // namespace

HexPiece::HexPiece(const IndexSet& cells)
    : Piece(detail::checked_piece_cells(Grid::hex, cells, "tazu::HexPiece", "hexagon"), 0)
{
    m_orientation_count = detail::orientation_count(Grid::hex, m_cells);
}

HexPiece::HexPiece(IndexSet normalized_cells, std::int32_t orientation_count) noexcept
    : Piece(std::move(normalized_cells), orientation_count)
{
}

void HexPiece::flip(bool vertical, bool horizontal)
{
    if (vertical || horizontal)
        detail::apply_symmetry(Grid::hex,
            vertical && horizontal ? half_turn
                : vertical         ? mirror_top_bottom
                                   : mirror_left_right,
            m_cells);
}

void HexPiece::rotate(Rotation direction)
{
    detail::apply_symmetry(Grid::hex,
        direction == clockwise ? sixth_turn_clockwise : sixth_turn_counterclockwise, m_cells);
}

bool HexPiece::is_translation(const Index& offset) const
{
    return tazu::is_translation(Grid::hex, offset);
}

Grid HexPiece::grid() const { return Grid::hex; }

bool HexPiece::operator==(const HexPiece& other) const
{
    return detail::same_shape(Grid::hex, m_cells, other.m_cells, symmetry_count(Grid::hex));
}

bool HexPiece::operator!=(const HexPiece& other) const { return !(*this == other); }

bool HexPiece::operator<(const HexPiece& other) const
{
    return detail::shape_less(Grid::hex, m_cells, other.m_cells, symmetry_count(Grid::hex));
}

std::vector<HexPiece> HexPiece::orientations(Freedom freedom) const
{
    std::vector<HexPiece> pieces;
    for (IndexSet& cells : detail::orientation_cells(Grid::hex, m_cells, freedom))
        pieces.push_back(HexPiece(std::move(cells), m_orientation_count));
    return pieces;
}

} // namespace tazu
