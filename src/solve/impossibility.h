#pragma once

// Internal to libtazusolve: the checks that prove a puzzle impossible before any search.

#include "placements.h"
#include "search_model.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tazu::detail {

/// The checks that need no placements: the areas, with the pieces larger than the board left
/// out, and, where asked, the colours that each orientation of each piece can cover anywhere.
std::optional<std::string> impossibility_before_placements(
    const PuzzleInput& input, const std::vector<std::set<Shape>>& shapes, bool colours);

/// The checks on the placements made: pieces and cells that no placement takes, and the colours.
std::optional<std::string> impossibility(const PuzzleInput& input, const SearchModel& model);

} // namespace tazu::detail
