#pragma once

// Internal to libtazusolve: the choice of the order in which the search fills the board.

#include "search_model.h"

#include <cstddef>
#include <vector>

namespace tazu::detail {

/// The cells of the board in the order the search is to fill them: the model's own order unless
/// another simple order (by rows or by columns, either way round) promises a much smaller
/// search tree. The model needs only its cells and placements; the count is taken up to
/// `symmetry_count` symmetries of the puzzle (1: raw).
std::vector<Index> least_estimated_order(const SearchModel& model, std::size_t symmetry_count);

} // namespace tazu::detail
