#include "grid.h"

#include "error.h"
#include "triangle_lattice.h"

#include <algorithm>
#include <string>

namespace tazu {

namespace detail {

Index square_transform(int symmetry, const Index& cell)
{
    std::int32_t x = symmetry >= 4 ? -cell.x : cell.x;
    std::int32_t y = cell.y;
    for (int turn = 0; turn < symmetry % 4; ++turn) {
        const std::int32_t turned_x = -y;
        y = x;
        x = turned_x;
    }
    return Index(x, y, cell.z);
}

Index triangle_transform(int symmetry, const Index& cell)
{
    // A clockwise sixth turn is a counterclockwise third turn and a half turn.
    detail::Cell image { cell.x, cell.y };
    if (symmetry >= 6)
        image = detail::apply(detail::mirror_left_right, image);
    for (int turn = 0; turn < symmetry % 6; ++turn)
        image
            = detail::apply(detail::half_turn, detail::apply(detail::turn_counterclockwise, image));
    return Index(image.x, image.y, cell.z);
}

Index hex_transform(int symmetry, const Index& cell)
{
    // Axial (x, y) is (q, r) of the cube coordinates (q, r, s = -q - r), which the turns permute
    // with a change of sign.
    std::int32_t x = symmetry >= 6 ? -cell.x - cell.y : cell.x;
    std::int32_t y = cell.y;
    for (int turn = 0; turn < symmetry % 6; ++turn) {
        const std::int32_t turned_x = -y;
        y = x + y;
        x = turned_x;
    }
    return Index(x, y, cell.z);
}

Index cube_transform(int symmetry, const Index& cell)
{
    std::int32_t x = symmetry >= 24 ? -cell.x : cell.x;
    std::int32_t y = cell.y;
    const std::int32_t z = cell.z;
    for (int turn = 0; turn < symmetry % 4; ++turn) {
        const std::int32_t turned_x = -y;
        y = x;
        x = turned_x;
    }
    switch (symmetry % 24 / 4) {
    case 1: // a quarter turn about x
        return Index(x, -z, y);
    case 2:
        return Index(x, -y, -z);
    case 3:
        return Index(x, z, -y);
    case 4: // a quarter turn about y
        return Index(z, y, -x);
    case 5:
        return Index(-z, y, x);
    default:
        return Index(x, y, z);
    }
}

} // namespace detail

CellSet normalized(Grid grid, const CellSet& cells)
{
    if (cells.empty())
        return {};
    const bool solid = describe(grid).dimensions == 3;
    const std::int32_t min_x = cells.begin()->x;
    std::int32_t min_y = cells.begin()->y;
    std::int32_t min_z = cells.begin()->z;
    for (const Index& cell : cells) {
        min_y = std::min(min_y, cell.y);
        min_z = std::min(min_z, cell.z);
    }
    CellSet result;
    for (const Index& cell : cells) {
        const Index moved = normalized(grid, cell, min_x, min_y);
        result.emplace_hint(result.end(), moved.x, moved.y, solid ? moved.z - min_z : moved.z);
    }
    return result;
}

IndexSet normalized(Grid grid, const IndexSet& cells)
{
    if (cells.empty())
        return {};
    const std::int32_t min_x = cells.begin()->x;
    std::int32_t min_y = cells.begin()->y;
    for (const Index& cell : cells)
        min_y = std::min(min_y, cell.y);
    IndexSet result;
    // A translation keeps the order, so every cell goes at the end.
    for (const Index& cell : cells)
        result.emplace_hint(result.end(), normalized(grid, cell, min_x, min_y));
    return result;
}

Index transformed(Grid grid, int symmetry, const Index& cell)
{
    if (symmetry < 0 || symmetry >= symmetry_count(grid))
        throw InvalidArgument(
            "tazu::transformed", "the grid has no symmetry number " + std::to_string(symmetry));
    return describe(grid).transform(symmetry, cell);
}

Index transformed(Grid grid, const BoardSymmetry& s, const Index& cell)
{
    const Index image = transformed(grid, s.symmetry, cell);
    return Index(image, s.offset.x, s.offset.y, s.offset.z);
}

} // namespace tazu
