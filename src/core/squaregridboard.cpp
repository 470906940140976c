#include "squaregridboard.h"

#include "error.h"

#include <algorithm>
#include <limits>
#include <string>

namespace tazu {

SquareGridBoard::SquareGridBoard(unsigned int width, unsigned int height, const IndexSet& holes)
    : m_width(width)
    , m_height(height)
{
    for (const Index& hole : holes) {
        if (hole.z != 0 || hole.x < 0 || hole.y < 0 || unsigned(hole.x) >= width
            || unsigned(hole.y) >= height)
            throw InvalidArgument("tazu::SquareGridBoard",
                "hole " + to_string(hole) + " is not a cell of the " + std::to_string(width) + " x "
                    + std::to_string(height) + " rectangle");
    }
    m_hole_count = holes.size();
    if (holes.empty())
        return;
    if (std::uint64_t(width) * height <= max_hole_map_cells) {
        m_hole_map.resize(std::size_t(width) * height);
        for (const Index& hole : holes)
            m_hole_map[std::size_t(hole.y) * width + std::size_t(hole.x)] = true;
    } else {
        m_hole_list.assign(holes.begin(), holes.end());
    }
}

SquareGridBoard::~SquareGridBoard() = default;

SquareGridBoard SquareGridBoard::from_cells(const IndexSet& cells)
{
    std::int32_t max_x = -1;
    std::int32_t max_y = -1;
    for (const Index& cell : cells) {
        if (cell.z != 0 || cell.x < 0 || cell.y < 0)
            throw InvalidArgument("tazu::SquareGridBoard::from_cells",
                "cell " + to_string(cell) + " has a negative x or y or a z other than 0");
        max_x = std::max(max_x, cell.x);
        max_y = std::max(max_y, cell.y);
    }
    const unsigned int width = unsigned(max_x + std::int64_t(1));
    const unsigned int height = unsigned(max_y + std::int64_t(1));
    IndexSet holes;
    for (std::int64_t x = 0; x <= max_x; ++x) {
        for (std::int64_t y = 0; y <= max_y; ++y) {
            const Index cell { std::int32_t(x), std::int32_t(y) };
            if (cells.count(cell) == 0)
                holes.emplace_hint(holes.end(), cell);
        }
    }
    return SquareGridBoard(width, height, holes);
}

IndexSet SquareGridBoard::vertex_neighbors(const Index& cell) const
{
    static constexpr Offset corners[] = { { -1, -1 }, { -1, 1 }, { 1, -1 }, { 1, 1 } };
    return neighbors(cell, corners);
}

IndexSet SquareGridBoard::edge_neighbors(const Index& cell) const
{
    static constexpr Offset sides[] = { { -1, 0 }, { 0, -1 }, { 0, 1 }, { 1, 0 } };
    return neighbors(cell, sides);
}

bool SquareGridBoard::has_index(const Index& cell) const
{
    return cell.z == 0 && has_cell(cell.x, cell.y);
}

IndexSet SquareGridBoard::cells() const
{
    if (cell_count() > max_listed_cells)
        throw LengthError("tazu::SquareGridBoard::cells",
            std::to_string(cell_count()) + " cells, more than " + std::to_string(max_listed_cells));
    IndexSet result;
    for (std::uint64_t x = 0; x < m_width; ++x)
        for (std::uint64_t y = 0; y < m_height; ++y)
            if (has_cell(std::int64_t(x), std::int64_t(y)))
                result.emplace_hint(result.end(), std::int32_t(x), std::int32_t(y));
    return result;
}

std::size_t SquareGridBoard::cell_count() const
{
    // Cells past INT32_MAX have no Index, so they are not on the board.
    constexpr std::uint64_t reach = std::uint64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    return std::size_t(
        std::min<std::uint64_t>(m_width, reach) * std::min<std::uint64_t>(m_height, reach)
        - m_hole_count);
}

Grid SquareGridBoard::grid() const { return Grid::square; }

template <std::size_t N>
IndexSet SquareGridBoard::neighbors(const Index& cell, const Offset (&offsets)[N]) const
{
    IndexSet result;
    if (cell.z != 0)
        return result;
    for (const Offset& offset : offsets) {
        // 64-bit sums: a cell at the edge of the int32 range has no neighbor beyond it.
        const std::int64_t x = std::int64_t(cell.x) + offset.dx;
        const std::int64_t y = std::int64_t(cell.y) + offset.dy;
        if (has_cell(x, y))
            result.emplace_hint(result.end(), std::int32_t(x), std::int32_t(y));
    }
    return result;
}

bool SquareGridBoard::has_cell(std::int64_t x, std::int64_t y) const noexcept
{
    // A board may be wider than an Index can reach; cells past INT32_MAX have no Index.
    constexpr std::int64_t index_limit = std::numeric_limits<std::int32_t>::max();
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || x > index_limit || y > index_limit)
        return false;
    if (!m_hole_map.empty())
        return !m_hole_map[std::size_t(y) * m_width + std::size_t(x)];
    return m_hole_list.empty()
        || !std::binary_search(
            m_hole_list.begin(), m_hole_list.end(), Index(std::int32_t(x), std::int32_t(y)));
}

} // namespace tazu
