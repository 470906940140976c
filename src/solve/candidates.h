#pragma once

// Internal to libtazusolve: the candidates of each cell, as the search reads them.

#include "cell_order.h"
#include "search_model.h"

#include <vector>

namespace tazu::detail {

/// Files each cell's candidates under its patterns, and fills the table of the isolation test
/// (candidates.cpp tells how). `tried` tells which placements the candidates hold (see
/// decide_pieces_first).
void add_candidates(const PuzzleInput& input, const CellNumbers& numbers,
    const std::vector<char>& tried, SearchModel& model);

} // namespace tazu::detail
