#include "trianglegridboard.h"

#include "error.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace tazu {

namespace {

// The rows of a named shape: row y holds the triangles first(y) ... last(y).
template <typename First, typename Last> IndexSet rows_of(std::int64_t rows, First first, Last last)
{
    IndexSet cells;
    for (std::int64_t y = 0; y < rows; ++y)
        for (std::int64_t x = first(y); x <= last(y); ++x)
            cells.emplace(std::int32_t(x), std::int32_t(y));
    return cells;
}

// Sizes are checked one at a time first, so that the product cannot overflow.
void require_at_most(const char* function, std::uint64_t size, std::uint64_t triangles)
{
    if (size > TriangleGridBoard::max_named_cells || triangles > TriangleGridBoard::max_named_cells)
        throw LengthError(std::string("tazu::TriangleGridBoard::") + function,
            "more than " + std::to_string(TriangleGridBoard::max_named_cells) + " triangles");
}

void require_positive(const char* function, const char* name, unsigned value)
{
    if (value == 0)
        throw InvalidArgument(std::string("tazu::TriangleGridBoard::") + function,
            std::string(name) + " is 0, the board would have no triangles");
}

} // namespace

TriangleGridBoard::TriangleGridBoard(const IndexSet& cells)
    : m_cells(cells)
{
    if (m_cells.empty())
        throw InvalidArgument("tazu::TriangleGridBoard", "no triangles");
    for (const Index& cell : m_cells) {
        if (cell.z != 0)
            throw InvalidArgument(
                "tazu::TriangleGridBoard", "cell " + to_string(cell) + " has a z other than 0");
    }
}

TriangleGridBoard TriangleGridBoard::parallelogram(unsigned columns, unsigned rows)
{
    require_positive("parallelogram", "columns", columns);
    require_positive("parallelogram", "rows", rows);
    require_at_most("parallelogram", std::max(columns, rows), 2 * std::uint64_t(columns) * rows);
    const std::int64_t width = 2 * std::int64_t(columns);
    return TriangleGridBoard(rows_of(
        rows, [](std::int64_t y) { return y + 1; }, [width](std::int64_t y) { return y + width; }));
}

TriangleGridBoard TriangleGridBoard::hexagon(unsigned side)
{
    require_positive("hexagon", "side", side);
    require_at_most("hexagon", side, 6 * std::uint64_t(side) * side);
    const std::int64_t s = side;
    const std::int64_t a = (s - 1) % 2;
    return TriangleGridBoard(rows_of(
        2 * s, [=](std::int64_t y) { return y < s ? a + s - 1 - y : a + y - s; },
        [=](std::int64_t y) { return y < s ? a + 3 * s - 1 + y : a + 5 * s - 2 - y; }));
}

TriangleGridBoard TriangleGridBoard::triangle(unsigned side)
{
    require_positive("triangle", "side", side);
    require_at_most("triangle", side, std::uint64_t(side) * side);
    const std::int64_t s = side;
    const std::int64_t a = (s - 1) % 2;
    return TriangleGridBoard(rows_of(
        s, [=](std::int64_t y) { return a + s - 1 - y; },
        [=](std::int64_t y) { return a + s - 1 + y; }));
}

IndexSet TriangleGridBoard::vertex_neighbors(const Index& cell) const
{
    static constexpr Offset below_up[] = { { -1, -1 }, { 0, -1 }, { 1, -1 }, { -2, 0 }, { 2, 0 },
        { -2, 1 }, { -1, 1 }, { 1, 1 }, { 2, 1 } };
    static constexpr Offset below_down[] = { { -2, -1 }, { -1, -1 }, { 1, -1 }, { 2, -1 },
        { -2, 0 }, { 2, 0 }, { -1, 1 }, { 0, 1 }, { 1, 1 } };
    return points_up(cell) ? neighbors(cell, below_up) : neighbors(cell, below_down);
}

IndexSet TriangleGridBoard::edge_neighbors(const Index& cell) const
{
    static constexpr Offset of_up[] = { { -1, 0 }, { 1, 0 }, { 0, 1 } };
    static constexpr Offset of_down[] = { { -1, 0 }, { 1, 0 }, { 0, -1 } };
    return points_up(cell) ? neighbors(cell, of_up) : neighbors(cell, of_down);
}

bool TriangleGridBoard::has_index(const Index& cell) const
{
    return cell.z == 0 && m_cells.count(cell) == 1;
}

IndexSet TriangleGridBoard::cells() const { return m_cells; }

std::size_t TriangleGridBoard::cell_count() const { return m_cells.size(); }

Grid TriangleGridBoard::grid() const { return Grid::triangle; }

template <std::size_t N>
IndexSet TriangleGridBoard::neighbors(const Index& cell, const Offset (&offsets)[N]) const
{
    IndexSet result;
    if (cell.z != 0)
        return result;
    for (const Offset& offset : offsets) {
        // 64-bit sums: a triangle at the edge of the int32 range has no neighbor beyond it.
        const std::int64_t x = std::int64_t(cell.x) + offset.dx;
        const std::int64_t y = std::int64_t(cell.y) + offset.dy;
        if (x < std::numeric_limits<std::int32_t>::min()
            || x > std::numeric_limits<std::int32_t>::max()
            || y < std::numeric_limits<std::int32_t>::min()
            || y > std::numeric_limits<std::int32_t>::max())
            continue;
        const Index neighbor { std::int32_t(x), std::int32_t(y) };
        if (m_cells.count(neighbor) == 1)
            result.insert(neighbor);
    }
    return result;
}

} // namespace tazu
