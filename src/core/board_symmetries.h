#pragma once

// Internal to libtazucore: the symmetries of a set of cells, for the boards of every grid.

#include "grid.h"
#include "index.h"

#include <vector>

namespace tazu::detail {

/// The grid symmetries that map the cells onto themselves, as Board::symmetries() documents;
/// errors are thrown from function (e.g. "tazu::Board::symmetries").
std::vector<BoardSymmetry> board_symmetries(Grid grid, const CellSet& cells, const char* function);

} // namespace tazu::detail
