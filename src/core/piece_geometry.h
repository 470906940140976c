#pragma once

// Internal to libtazucore: what the piece classes do alike, for either grid of grid.h.

#include "grid.h"
#include "index.h"
#include "piece.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tazu::detail {

/// The cells of a new piece, normalized. Throws InvalidArgument from piece_class (e.g.
/// "tazu::SquarePiece"), naming cells by cell_name (e.g. "square"),
/// unless cells is a non-empty, edge-connected set of cells with z == 0; for cells that are not
/// connected it names a cell that cannot be reached from the first one.
IndexSet checked_piece_cells(
    Grid grid, const IndexSet& cells, const char* piece_class, const char* cell_name);

/// The image of normalized cells under symmetry number `symmetry` of the grid, normalized and
/// sorted in IndexSet order.
std::vector<Index> normalized_image(Grid grid, int symmetry, const IndexSet& cells);

/// Replaces normalized cells by their normalized image under symmetry number `symmetry`.
void apply_symmetry(Grid grid, int symmetry, IndexSet& cells);

/// Whether the sorted cells and the set hold the same cells.
bool same_cells(const std::vector<Index>& sorted, const IndexSet& cells);

/// The sorted cells as a set.
IndexSet to_index_set(const std::vector<Index>& sorted);

/// Whether one set of normalized cells is an image of the other under a symmetry of the grid.
bool same_shape(Grid grid, const IndexSet& a, const IndexSet& b);

/// The canonical key of normalized cells: of the keys of their images under the grid's
/// symmetries, the smallest. The key of one orientation orders by fewer rows, then more cells in
/// the top row, then more in the bottom row, then the normalized cells compared one by one (by
/// x, then y): the order in which generate_set() sorts its pieces.
std::vector<std::int32_t> canonical_key(Grid grid, const IndexSet& cells);

/// The order of pieces: by cell count, then canonical key. Exactly the sets that are not
/// same_shape differ in it.
bool shape_less(Grid grid, const IndexSet& a, const IndexSet& b);

/// How many distinct images the normalized cells have under the grid's symmetries, up to
/// translation: symmetry_count(grid) divided by the number of symmetries that keep them. 1 for
/// no cells.
std::int32_t orientation_count(Grid grid, const IndexSet& cells);

/// The distinct normalized images of the normalized cells under the symmetries that freedom
/// allows (free: all of the grid's, one_sided: its turns, fixed: the identity), each once, in the
/// order of the lowest symmetry number that gives it (grid.h numbers them). The identity comes
/// first, so the first image is the cells themselves; no cells give one empty image.
std::vector<IndexSet> orientation_cells(Grid grid, const IndexSet& cells, Freedom freedom);

} // namespace tazu::detail
