// The picture of a solution: the solver's placements as the named regions that the core's
// picture writers draw. It lives above the solver, not in the core, because only here are a
// puzzle's piece names and its solutions known together.
#include "solution_picture.h"

#include "error.h"

#include <string>

namespace tazu {

Picture solution_picture(const Puzzle& puzzle, const Board& board, const Solution& solution)
{
    Picture picture;
    picture.grid = board.grid();
    picture.empty_cells = board.cells();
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

} // namespace tazu
