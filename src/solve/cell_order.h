#pragma once

// Internal to libtazusolve: the choice of the order in which the search fills the board.

#include "search_model.h"

#include <cstddef>
#include <vector>

namespace tazu::detail {

/// Whether least_estimated_order may choose another order than the model's for a board of this
/// many cells and placements covering at most this many cells in all: on larger puzzles the
/// estimate would cost more than it saves.
bool order_worth_estimating(std::size_t cell_count, std::size_t placement_cells);

/// The cells of the board in the order the search is to fill them: the model's own order unless
/// another simple order (by rows or by columns, either way round) promises a much smaller
/// search tree. The model needs only its cells and placements; the count is taken up to
/// `symmetry_count` symmetries of the puzzle (1: raw).
std::vector<Index> least_estimated_order(const SearchModel& model, std::size_t symmetry_count);

} // namespace tazu::detail
