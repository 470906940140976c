#pragma once

#include "board.h"
#include "cubegridboard.h"
#include "picture.h"
#include "puzzle.h"
#include "tazusolve_export.h"

namespace tazu {

/// The picture of one of the puzzle's solutions on its board, for text_drawing.h or
/// svg_document.h: one region per placement, in the solution's order, named after its piece
/// (puzzle.piece_name), and the board's other cells empty. `board` is the one the puzzle was
/// made with. Throws std::out_of_range for a placement of a piece that the puzzle does not have.
TAZUSOLVE_EXPORT Picture solution_picture(
    const Puzzle& puzzle, const Board& board, const Solution& solution);
TAZUSOLVE_EXPORT Picture solution_picture(
    const Puzzle& puzzle, const CubeGridBoard& board, const Solution& solution);

} // namespace tazu
