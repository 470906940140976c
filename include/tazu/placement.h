#pragma once

#include "index.h"

#include <cstddef>
#include <vector>

namespace tazu {

/// One piece copy on a board: the solver's solutions are lists of them.
struct Placement {
    std::size_t piece; ///< the piece's position in a list of pieces (a puzzle's: as added)
    unsigned copy; ///< which of that piece's copies, from 0
    CellSet cells; ///< the board cells it covers, ordered by x, then y, then z
};

} // namespace tazu
