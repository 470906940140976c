#include "squarepiece.h"

#include "piece_geometry.h"

#include <algorithm>
#include <utility>

namespace tazu {

namespace {

// grid.h's numbers of the symmetries that SquarePiece's turns and flips apply.
constexpr int quarter_turn_clockwise = 1;
constexpr int half_turn = 2;
constexpr int quarter_turn_counterclockwise = 3;
constexpr int mirror_left_right = 4;
constexpr int mirror_top_bottom = 6;

void apply(int symmetry, IndexSet& cells)
{
    cells = detail::to_index_set(detail::normalized_image(Grid::square, symmetry, cells));
}

// Of the piece's orientations, the one with the smallest cells in IndexSet order.
std::vector<Index> canonical_form(const IndexSet& cells)
{
    std::vector<Index> smallest(cells.begin(), cells.end());
    for (int symmetry = 1; symmetry < symmetry_count(Grid::square); ++symmetry) {
        std::vector<Index> image = detail::normalized_image(Grid::square, symmetry, cells);
        if (image < smallest)
            smallest.swap(image);
    }
    return smallest;
}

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
        apply(vertical && horizontal ? half_turn
                : vertical           ? mirror_top_bottom
                                     : mirror_left_right,
            m_cells);
}

void SquarePiece::rotate(Rotation direction)
{
    apply(direction == clockwise ? quarter_turn_clockwise : quarter_turn_counterclockwise, m_cells);
}

bool SquarePiece::is_translation(const Index& offset) const
{
    return tazu::is_translation(Grid::square, offset);
}

Grid SquarePiece::grid() const { return Grid::square; }

bool SquarePiece::operator==(const SquarePiece& other) const
{
    if (m_cells.size() != other.m_cells.size())
        return false;
    for (int symmetry = 0; symmetry < symmetry_count(Grid::square); ++symmetry)
        if (detail::same_cells(
                detail::normalized_image(Grid::square, symmetry, m_cells), other.m_cells))
            return true;
    return false;
}

bool SquarePiece::operator!=(const SquarePiece& other) const { return !(*this == other); }

bool SquarePiece::operator<(const SquarePiece& other) const
{
    if (m_cells.size() != other.m_cells.size())
        return m_cells.size() < other.m_cells.size();
    return canonical_form(m_cells) < canonical_form(other.m_cells);
}

std::vector<SquarePiece> SquarePiece::orientations(Freedom freedom) const
{
    std::vector<SquarePiece> pieces;
    for (IndexSet& cells : detail::orientation_cells(Grid::square, m_cells, freedom))
        pieces.push_back(SquarePiece(std::move(cells), m_orientation_count));
    return pieces;
}

} // namespace tazu
