#pragma once

// The library's catalogue of named piece sets and its text drawings, as the command uses them.

#include "grid.h"
#include "index.h"
#include "inputs.h"
#include "piece.h"

#include <optional>
#include <string>
#include <vector>

namespace tazu::cli {

/// The names of the catalogue's sets, in the catalogue's order.
std::vector<std::string> catalogue_set_names();
/// The grid of a catalogue set; none for a name that is not one.
std::optional<Grid> catalogue_grid(const std::string& set_name);
/// The pieces of a catalogue set, one copy each; none for a name that is not one.
std::optional<std::vector<NamedShape>> catalogue_set(const std::string& set_name);
/// The pieces of the catalogue set of pieces of `size` cells on grid; empty when there is none.
std::vector<NamedShape> catalogue_pieces_of_size(Grid grid, unsigned size);
/// The piece among named that cells is an orientation of, with cells as its cells, and a name
/// (and alias) that tells the orientations that freedom keeps apart: one-sided, a mirror image
/// takes "'" after the name; fixed, a turned copy also takes the turn (Turn::suffix) that makes
/// it of the catalogue's drawing or its mirror image: the angle in degrees clockwise on a plane
/// grid ("L90", "L'270"), the quarter turns about the axes on the cube grid ("Lz90x180"). A
/// piece of which cells is a turn comes before one of which it is a mirror image turned. None
/// if no piece.
std::optional<NamedShape> catalogue_name(
    Grid grid, const std::vector<NamedShape>& named, const CellSet& cells, Freedom freedom);

} // namespace tazu::cli
