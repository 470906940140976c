#include "cubegridboard.h"

#include "board_shapes.h"
#include "board_symmetries.h"
#include "error.h"

namespace tazu {

CubeGridBoard::CubeGridBoard(const CellSet& cells)
    : m_cells(cells)
{
    if (m_cells.empty())
        throw InvalidArgument("tazu::CubeGridBoard", "no cubes");
}

CubeGridBoard CubeGridBoard::box(unsigned width, unsigned height, unsigned depth)
{
    const std::string shape = "tazu::CubeGridBoard::box";
    detail::require_positive(shape, Grid::cube, "width", width);
    detail::require_positive(shape, Grid::cube, "height", height);
    detail::require_positive(shape, Grid::cube, "depth", depth);
    detail::require_at_most(shape, Grid::cube, width, width, max_named_cells);
    detail::require_at_most(
        shape, Grid::cube, height, std::uint64_t(width) * height, max_named_cells);
    detail::require_at_most(
        shape, Grid::cube, depth, std::uint64_t(width) * height * depth, max_named_cells);
    CellSet cells;
    for (std::int32_t x = 0; x < std::int32_t(width); ++x)
        for (std::int32_t y = 0; y < std::int32_t(height); ++y)
            for (std::int32_t z = 0; z < std::int32_t(depth); ++z)
                cells.emplace_hint(cells.end(), x, y, z);
    return CubeGridBoard(cells);
}

namespace {

CellSet on_board(const CellSet& board, const Index& cube, const Neighborhood& around)
{
    CellSet result;
    for_each_at(around, cube, [&](const Index& neighbor) {
        if (board.count(neighbor) == 1)
            result.insert(neighbor);
    });
    return result;
}

} // namespace

CellSet CubeGridBoard::vertex_neighbors(const Index& cube) const
{
    CellSet result = on_board(m_cells, cube, detail::cube_grid.edge[0]);
    result.merge(on_board(m_cells, cube, detail::cube_grid.corner[0]));
    return result;
}

CellSet CubeGridBoard::edge_neighbors(const Index& cube) const
{
    return on_board(m_cells, cube, detail::cube_grid.edge[0]);
}

bool CubeGridBoard::has_index(const Index& cube) const { return m_cells.count(cube) == 1; }

std::vector<BoardSymmetry> CubeGridBoard::symmetries() const
{
    return detail::board_symmetries(Grid::cube, m_cells, "tazu::CubeGridBoard::symmetries");
}

} // namespace tazu
