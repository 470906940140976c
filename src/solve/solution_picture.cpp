// The picture of a solution: the solver's placements as the named regions that the core's
// picture writers draw. It lives above the solver, not in the core, because only here are a
// puzzle's piece names and its solutions known together.
#include "solution_picture.h"

#include "error.h"

#include <string>
#include <utility>

namespace tazu {

namespace {

Picture picture_on(const Puzzle& puzzle, Grid grid, CellSet board, const Solution& solution)
{
    Picture picture;
    picture.grid = grid;
    picture.empty_cells = std::move(board);
    for (const Placement& placed : solution) {
        if (placed.piece >= puzzle.piece_count())
            throw OutOfRange("tazu::solution_picture",
                "a placement of piece " + std::to_string(placed.piece) + " among "
                    + std::to_string(puzzle.piece_count()) + " pieces of the puzzle");
        picture.regions.push_back({ puzzle.piece_name(placed.piece), placed.cells });
        for (const Index& cell : placed.cells)
            picture.empty_cells.erase(cell);
    }
    return picture;
}

} // namespace

Picture solution_picture(const Puzzle& puzzle, const Board& board, const Solution& solution)
{
    const IndexSet cells = board.cells();
    return picture_on(puzzle, board.grid(), CellSet(cells.begin(), cells.end()), solution);
}

Picture solution_picture(const Puzzle& puzzle, const CubeGridBoard& board, const Solution& solution)
{
    return picture_on(puzzle, Grid::cube, board.cells(), solution);
}

} // namespace tazu
