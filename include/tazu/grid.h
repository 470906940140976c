#pragma once

#include "index.h"
#include "tazucore_export.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tazu {

/// The grids of the library. A cell is Index(x, y) with z == 0 on each; each grid's facts are
/// stated once, in its GridDescription (describe() below), which the pieces, boards,
/// enumerations, pictures and the solver work from.
///
/// Square grid: x grows to the right, y downward. A cell's edge neighbors are (x - 1, y),
/// (x + 1, y), (x, y - 1) and (x, y + 1); any move (dx, dy) is a translation. 8 symmetries.
///
///          x = 0       1       2
///      y = 0 +-------+-------+-------+
///            | (0,0) | (1,0) | (2,0) |
///      y = 1 +-------+-------+-------+
///            | (0,1) | (1,1) | (2,1) |
///            +-------+-------+-------+
///
/// Triangle grid: triangle (x, y) lies in row y, rows growing downward, at position x in its row;
/// it points up when x + y is even, down when odd. Its edge neighbors are (x - 1, y), (x + 1, y)
/// and (x, y + 1) below it when it points up, (x, y - 1) above it when it points down. A move
/// (dx, dy) is a translation when dx + dy is even. 12 symmetries. Each label x,y below stands in
/// its triangle; the triangles of one column x lie under one another:
///
///        ______  ______  ______
///      /\      /\      /\      /
///     /  \ 1,0/  \ 3,0/  \ 5,0/
///    /0,0 \  /2,0 \  /4,0 \  /
///   /______\/______\/______\/
///   \      /\      /\      /
///    \ 0,1/  \ 2,1/  \ 4,1/
///     \  /1,1 \  /3,1 \  /
///      \/______\/______\/
///
/// Internally (triangle_lattice.h) a triangle also has lattice coordinates (a, b, c): the numbers
/// of the strips it lies in between the grid lines of each direction, a between the horizontal
/// lines, b between the lines drawn \ above, c between those drawn /:
/// (a, b, c) = (y, floor((x - y + 1) / 2), floor((1 - x - y) / 2)). a + b + c is 0 for a triangle
/// pointing up, 1 for one pointing down: (0,0) is (0, 0, 0), (1,0) is (0, 1, 0), (0,1) is
/// (1, 0, 0). Crossing an edge changes one of them by one; the grid's symmetries permute them.
///
/// Hexagon grid: axial coordinates. Hexagon (x, y) lies in row y, rows growing downward, at
/// position x in its row; each row lies half a hexagon to the right of the row above it, so the
/// x axis runs along a row and the y axis down to the right at 60 degrees. The hexagons point up
/// (pointy top). A cell's edge neighbors are (x - 1, y) and (x + 1, y) beside it, (x, y - 1) and
/// (x + 1, y - 1) above it, (x - 1, y + 1) and (x, y + 1) below it. Each corner of a hexagon is
/// shared by three hexagons that share edges pairwise, so the cells that share a corner with a
/// hexagon are its six edge neighbors and no more. Any move (dx, dy) is a translation.
/// 12 symmetries. Each label x,y below stands in its hexagon:
///
///       / \   / \   / \        row 0
///      /   \ /   \ /   \       x grows along a row
///     | 0,0 | 1,0 | 2,0 |
///      \   / \   / \   / \      row 1, half a hexagon further right
///       \ /   \ /   \ /   \     y grows down to the right
///        | 0,1 | 1,1 | 2,1 |
///         \   / \   / \   /
///          \ /   \ /   \ /
///
/// Cube grid: solid cells. Cube (x, y, z) lies in layer z at (x, y) of that layer, drawn as the
/// square grid draws (x, y): x grows to the right, y toward the viewer (downward in a layer's
/// drawing, which shows the layer from above), and z downward, layer 0 on top. (x, y, z) is a
/// right-handed frame. Its six face neighbors are (x +- 1, y, z), (x, y +- 1, z) and
/// (x, y, z +- 1); 26 cells share at least a corner with it. Any move (dx, dy, dz) is a
/// translation. 48 symmetries: 24 rotations, each with or without a mirror.
///
///          layer z = 0 (on top)        layer z = 1 (below it)
///          x = 0     1     2           x = 0     1     2
///      y = 0 +-----+-----+-----+         +-----+-----+-----+
///            |0,0,0|1,0,0|2,0,0|         |0,0,1|1,0,1|2,0,1|
///      y = 1 +-----+-----+-----+         +-----+-----+-----+
///            |0,1,0|1,1,0|2,1,0|         |0,1,1|1,1,1|2,1,1|
///            +-----+-----+-----+         +-----+-----+-----+
enum class Grid { square, triangle, hex, cube };

/// The grid's name: "square", "triangle", "hex" or "cube", as users write it (the command's --grid,
/// JSON).
TAZUCORE_EXPORT std::string to_string(Grid grid);

/// A cell as messages name it on the grid: "(x, y)" on a plane grid and "(x, y, z)", z too when
/// it is 0, on the cube grid, whose cells all have three coordinates (a cell off a plane grid's
/// plane shows its z as to_string(const Index&) does).
TAZUCORE_EXPORT std::string to_string(Grid grid, const Index& cell);

/// The grid that to_string() names name; none for any other text (matched exactly).
TAZUCORE_EXPORT std::optional<Grid> grid_named(std::string_view name);

/// Every grid's name, in the order of the enum: "square", "triangle", "hex", "cube".
TAZUCORE_EXPORT std::vector<std::string> grid_names();

/// Cells that lie at fixed offsets from a cell: its edge neighbors, say.
struct Neighborhood {
    int count;
    std::array<Index, 26> offsets; // the first `count` are used
};

/// A cell's corners for pictures, as offsets on the grid's corner lattice (GridDescription).
struct CellCorners {
    int count;
    std::array<Index, 6> offsets; // the first `count` are used
};

/// Everything that the pieces, boards, enumerations, pictures and the solver know of a grid,
/// stated once: adding a grid means adding its description (and its named shapes and sets).
///
/// Cells come in kinds that see their neighbors at different offsets: the triangle grid's
/// triangles pointing up (kind 0) and down (kind 1); every other grid has one kind. A move is a
/// translation of the grid when it keeps every cell's kind (and, on a plane grid, z).
struct GridDescription {
    Grid grid;
    /// The name of one cell, for messages: "square", "triangle", "hexagon", "cube".
    const char* cell_name;
    /// 2 for a plane grid (cells have z == 0), 3 for a grid of solid cells.
    int dimensions;
    /// How many turns and mirrors the grid has, the identity included.
    int symmetry_count;
    /// How many of them are turns (mirror images not included): symmetries 0 ... turn_count - 1
    /// turn, the rest mirror. On a plane grid they are the turns by one step, a full turn in all;
    /// on the cube grid the 24 rotations.
    int turn_count;
    /// 1, or 2 when kind(cell) = (x + y) mod 2.
    int kind_count;
    /// The cells that share an edge with a cell of each kind (a face, on a solid grid).
    std::array<Neighborhood, 2> edge;
    /// The cells that share a corner but no edge (no face, on a solid grid) with a cell of each
    /// kind.
    std::array<Neighborhood, 2> corner;
    /// Two moves that, with whole multiples, make every translation of the plane: (step_x, 0)
    /// and (row_step_x, 1). On a solid grid (0, 0, 1) is the third.
    std::int32_t step_x;
    std::int32_t row_step_x;
    /// Symmetry number `symmetry` (0 <= symmetry < symmetry_count) of cell, see transformed().
    Index (*transform)(int symmetry, const Index& cell);
    /// The cell's column in a text drawing, relative to the cells of its row: x * column_step
    /// + y (row_indent = 1, a half-cell indent per row) or x (row_indent = 0); see drawing.h.
    int column_step;
    int row_indent;
    /// Pictures draw a cell as the polygon of its corners (on the cube grid, whose pictures are
    /// isometric, they describe a layer's squares). Corners lie on a lattice of points (u, v)
    /// with whole coordinates; point (u, v) lies at (u * corner_width, v * row_height /
    /// corner_row_step) on the page, y growing downward, in units of a square's side, a
    /// triangle's side or a hexagon's width (between opposite sides). Cell (x, y) has its corners
    /// at (x * column_step + y * row_indent, y * corner_row_step) plus the offsets of its kind,
    /// clockwise on the page, so that an edge two cells share runs one way in each.
    double corner_width;
    double row_height;
    int corner_row_step;
    std::array<CellCorners, 2> corners;
    /// In text pictures (text_drawing.h), the character on the left of a cell of each kind,
    /// between it and its row neighbor, where the cells' kinds must show: '/' and '\\' on the
    /// triangle grid. '\0' where a cell stands alone at its column.
    std::array<char, 2> text_left_side;
    /// The colours of (x + y) mod 2 ((x + y + z) mod 2 on the cube grid), even then odd, as the
    /// solver's messages count them: "the board has 3 triangles pointing up and 1 pointing down".
    /// On a grid of one kind of cell a translation by an odd x + y swaps them; on the triangle grid
    /// they are the kinds.
    std::array<const char*, 2> two_colours;
    /// When not 0, m of the colouring (x + m y) mod 3 that the solver also counts; a translation
    /// shifts its colours cyclically. On the hexagon grid (x - y) mod 3 gives the six neighbors
    /// of a hexagon the two other colours.
    std::int32_t three_colouring;

    /// The cell's kind: 0, or on the triangle grid 1 for a triangle pointing down.
    constexpr int kind(const Index& cell) const noexcept
    {
        return kind_count == 1 ? 0 : int((cell.x ^ cell.y) & 1);
    }
};

namespace detail {
// The grids' turns and mirrors, numbered as transformed() says (grid.cpp).
TAZUCORE_EXPORT Index square_transform(int symmetry, const Index& cell);
TAZUCORE_EXPORT Index triangle_transform(int symmetry, const Index& cell);
TAZUCORE_EXPORT Index hex_transform(int symmetry, const Index& cell);
TAZUCORE_EXPORT Index cube_transform(int symmetry, const Index& cell);

// Rows of triangles of side 1 and of hexagons of width 1 lie sqrt(3) / 2 apart.
inline constexpr double sqrt3_half = 0.86602540378443864676;

// Corners: a square's from its top left, a triangle's from the left end of its strip of the row,
// a hexagon's from its centre (2x + y half widths across, 3y thirds of a row down), top first.
//
// On the triangle grid, a triangle pointing up (kind 0) has its third edge neighbor below it;
// its corner neighbors are the three above it, two on each side in its row and four below.
inline constexpr GridDescription square_grid { Grid::square, "square", 2, 8, 4, 1,
    { { { 4, { { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } } } } } },
    { { { 4, { { { -1, -1 }, { 1, -1 }, { -1, 1 }, { 1, 1 } } } } } }, 1, 0, square_transform, 1, 0,
    1, 1, 1, { { { 4, { { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } } } } } }, { '\0', '\0' },
    { { "cells of one checkerboard colour", "of the other" } }, 0 };
inline constexpr GridDescription triangle_grid { Grid::triangle, "triangle", 2, 12, 6, 2,
    { { { 3, { { { -1, 0 }, { 1, 0 }, { 0, 1 } } } },
        { 3, { { { -1, 0 }, { 1, 0 }, { 0, -1 } } } } } },
    { { { 9,
            { { { -1, -1 }, { 0, -1 }, { 1, -1 }, { -2, 0 }, { 2, 0 }, { -2, 1 }, { -1, 1 },
                { 1, 1 }, { 2, 1 } } } },
        { 9,
            { { { -2, -1 }, { -1, -1 }, { 1, -1 }, { 2, -1 }, { -2, 0 }, { 2, 0 }, { -1, 1 },
                { 0, 1 }, { 1, 1 } } } } } },
    2, 1, triangle_transform, 1, 0, 0.5, sqrt3_half, 1,
    { { { 3, { { { 1, 0 }, { 2, 1 }, { 0, 1 } } } },
        { 3, { { { 0, 0 }, { 2, 0 }, { 1, 1 } } } } } },
    { '/', '\\' }, { { "triangles pointing up", "pointing down" } }, 0 };
inline constexpr GridDescription hex_grid { Grid::hex, "hexagon", 2, 12, 6, 1,
    { { { 6, { { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 1, -1 }, { -1, 1 }, { 0, 1 } } } } } },
    { { { 0, {} } } }, 1, 0, hex_transform, 2, 1, 0.5, sqrt3_half, 3,
    { { { 6, { { { 0, -2 }, { 1, -1 }, { 1, 1 }, { 0, 2 }, { -1, 1 }, { -1, -1 } } } } } },
    { '\0', '\0' }, { { "hexagons with x + y even", "odd" } }, -1 };
// The cube grid's corner table: the 20 cells that share an edge or a corner but no face.
inline constexpr GridDescription cube_grid { Grid::cube, "cube", 3, 48, 24, 1,
    { { { 6,
        { { { -1, 0, 0 }, { 1, 0, 0 }, { 0, -1, 0 }, { 0, 1, 0 }, { 0, 0, -1 },
            { 0, 0, 1 } } } } } },
    { { { 20,
        { { { -1, -1, -1 }, { 0, -1, -1 }, { 1, -1, -1 }, { -1, 0, -1 }, { 1, 0, -1 },
            { -1, 1, -1 }, { 0, 1, -1 }, { 1, 1, -1 }, { -1, -1, 0 }, { 1, -1, 0 }, { -1, 1, 0 },
            { 1, 1, 0 }, { -1, -1, 1 }, { 0, -1, 1 }, { 1, -1, 1 }, { -1, 0, 1 }, { 1, 0, 1 },
            { -1, 1, 1 }, { 0, 1, 1 }, { 1, 1, 1 } } } } } },
    1, 0, cube_transform, 1, 0, 1, 1, 1,
    { { { 4, { { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } } } } } }, { '\0', '\0' },
    { { "cubes with x + y + z even", "odd" } }, 0 };
} // namespace detail

/// The description of the grid.
constexpr const GridDescription& describe(Grid grid) noexcept
{
    return grid == Grid::square  ? detail::square_grid
        : grid == Grid::triangle ? detail::triangle_grid
        : grid == Grid::hex      ? detail::hex_grid
                                 : detail::cube_grid;
}

/// How many turns and mirrors the grid has, the identity included: 8, 12 or 48.
constexpr int symmetry_count(Grid grid) noexcept { return describe(grid).symmetry_count; }

/// How many turns make a full turn: 4 on the square grid, 6 on the triangle and hexagon grids;
/// on the cube grid, how many rotations it has: 24.
constexpr int turn_count(Grid grid) noexcept { return describe(grid).turn_count; }

/// Whether triangle (x, y) of the triangle grid points up (x + y even); else it points down.
constexpr bool points_up(const Index& triangle) noexcept
{
    return detail::triangle_grid.kind(triangle) == 0;
}

/// Whether moving every cell by offset maps the grid onto itself: it keeps every cell's kind
/// (on the triangle grid x + y is even, so that every triangle keeps its direction) and, on a
/// plane grid, z == 0.
constexpr bool is_translation(Grid grid, const Index& offset) noexcept
{
    const GridDescription& d = describe(grid);
    return (d.dimensions == 3 || offset.z == 0) && d.kind(offset) == 0;
}

/// How many cells share an edge with a cell: 4 on the square grid, 3 on the triangle grid, 6 on
/// the hexagon grid; 6 cubes share a face with a cube.
constexpr int edge_neighbor_count(Grid grid) noexcept { return describe(grid).edge[0].count; }

/// Calls visit(cell + offset) for each offset of around, in order; a cell outside the range of
/// Index is left out.
template <typename Visit>
void for_each_at(const Neighborhood& around, const Index& cell, Visit&& visit)
{
    for (int i = 0; i < around.count; ++i) {
        const Index& offset = around.offsets[std::size_t(i)];
        const std::int64_t x = std::int64_t(cell.x) + offset.x;
        const std::int64_t y = std::int64_t(cell.y) + offset.y;
        const std::int64_t z = std::int64_t(cell.z) + offset.z;
        if (x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX && z >= INT32_MIN
            && z <= INT32_MAX)
            visit(Index(std::int32_t(x), std::int32_t(y), std::int32_t(z)));
    }
}

/// Calls visit(neighbor) for each cell that shares an edge with cell, in the order of the
/// grid's description: on the square grid (x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1); on the
/// triangle grid (x - 1, y), (x + 1, y), then (x, y + 1) below a triangle pointing up or
/// (x, y - 1) above one pointing down; on the hexagon grid as listed above. A neighbor outside
/// the range of Index is left out (cells at the ends of the int32 range have fewer); z is kept.
template <typename Visit> void for_each_edge_neighbor(Grid grid, const Index& cell, Visit&& visit)
{
    const GridDescription& d = describe(grid);
    for_each_at(d.edge[std::size_t(d.kind(cell))], cell, visit);
}

/// Where normalizing puts cell, one of a shape whose smallest x and smallest y are min_x and
/// min_y: the shape moves so that its smallest y is 0 and its smallest x is 0 on the square and
/// hexagon grids; on the triangle grid 0 or 1, whichever keeps every triangle's direction. z is
/// kept. Only differences within the shape are formed: no overflow for a shape less than 2^31
/// cells wide and high (every edge-connected shape that fits in memory).
constexpr Index normalized(
    Grid grid, const Index& cell, std::int32_t min_x, std::int32_t min_y) noexcept
{
    const std::int32_t keep_direction = describe(grid).kind(Index(min_x, min_y));
    return Index(cell.x - min_x + keep_direction, cell.y - min_y, cell.z);
}

/// The cells moved into normalized position (see above); empty for no cells.
TAZUCORE_EXPORT IndexSet normalized(Grid grid, const IndexSet& cells);
/// The same for cells of any grid: on a solid grid the smallest z moves to 0 as well.
TAZUCORE_EXPORT CellSet normalized(Grid grid, const CellSet& cells);

/// Symmetry number `symmetry` of the grid applied to cell, about a fixed point of the grid: the
/// result is a cell of the grid, not moved back into any normalized position.
/// symmetry = mirrored * turn_count(grid) + turns, 0 <= turns < turn_count(grid): a mirror left
/// to right when mirrored is 1, then `turns` turns clockwise (as drawn, y growing downward) by
/// 90 degrees on the square grid, 60 degrees on the triangle and hexagon grids. 0 is the
/// identity. Square grid: one clockwise turn maps (x, y) to (-y, x), the mirror (x, y) to
/// (-x, y). Hexagon grid: one clockwise turn maps (x, y) to (-y, x + y), the mirror (x, y) to
/// (-x - y, y).
/// Cube grid: symmetry = mirrored * 24 + 4 * tilt + turns: the mirror (x, y, z) to (-x, y, z)
/// when mirrored is 1, then `turns` quarter turns about the z axis as on the square grid ((x, y, z)
/// to (-y, x, z), clockwise in a layer's drawing), then one of six tilts that take the z axis to
/// each of its six directions: none; a quarter, half or three-quarter turn about the x axis (one
/// quarter maps (x, y, z) to (x, -z, y)); a quarter turn about the y axis ((x, y, z) to
/// (z, y, -x)) or its inverse. Symmetries 0 ... 23 are the rotations; on cells with z == 0,
/// symmetries 0 ... 3 and 24 ... 27 act as the square grid's 0 ... 7.
TAZUCORE_EXPORT Index transformed(Grid grid, int symmetry, const Index& cell);

/// A symmetry of a board: symmetry number `symmetry` of the grid, then a move by `offset`;
/// it maps the board's cells onto themselves.
struct BoardSymmetry {
    int symmetry;
    Index offset;
};

/// The image of a cell under a board symmetry: transformed(grid, s.symmetry, cell) + s.offset.
TAZUCORE_EXPORT Index transformed(Grid grid, const BoardSymmetry& s, const Index& cell);

} // namespace tazu
