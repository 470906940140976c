#pragma once

// Internal to libtazucore: what the piece classes do alike, for any grid of grid.h. `Cells` is
// IndexSet for the plane grids' pieces and CellSet for the cube grid's (instantiated for both in
// piece_geometry.cpp); on cells with z == 0 the two hold the same cells in the same order.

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
/// connected it names a cell that cannot be reached from the first one. On a solid grid any z is
/// a cell's.
template <typename Cells>
Cells checked_piece_cells(
    Grid grid, const Cells& cells, const char* piece_class, const char* cell_name);

/// The image of normalized cells under symmetry number `symmetry` of the grid, normalized and
/// sorted in CellOrder.
template <typename Cells>
std::vector<Index> normalized_image(Grid grid, int symmetry, const Cells& cells);

/// Replaces normalized cells by their normalized image under symmetry number `symmetry`.
template <typename Cells> void apply_symmetry(Grid grid, int symmetry, Cells& cells);

/// Whether the sorted cells and the set hold the same cells.
template <typename Cells> bool same_cells(const std::vector<Index>& sorted, const Cells& cells);

/// The sorted cells as a set.
template <typename Cells> Cells to_set(const std::vector<Index>& sorted);

/// Whether one set of normalized cells is an image of the other under one of the grid's first
/// `symmetries` symmetries: all of them, or its turns (turn_count(grid)) alone.
template <typename Cells>
bool same_shape(Grid grid, const Cells& a, const Cells& b, int symmetries);

/// The canonical key of normalized cells: of the keys of their images under the grid's first
/// `symmetries` symmetries, the smallest. The key of one orientation orders by fewer layers (on
/// a solid grid), then fewer rows, then more cells in the top row, then more in the bottom row,
/// then the normalized cells compared one by one (by x, then y, then z): the order in which
/// generate_set() sorts its pieces.
template <typename Cells>
std::vector<std::int32_t> canonical_key(Grid grid, const Cells& cells, int symmetries);

/// The order of pieces: by cell count, then canonical key under the first `symmetries`
/// symmetries. Exactly the sets that are not same_shape under them differ in it.
template <typename Cells>
bool shape_less(Grid grid, const Cells& a, const Cells& b, int symmetries);

/// How many distinct images the normalized cells have under the grid's symmetries, up to
/// translation: symmetry_count(grid) divided by the number of symmetries that keep them. 1 for
/// no cells.
template <typename Cells> std::int32_t orientation_count(Grid grid, const Cells& cells);

/// The distinct normalized images of the normalized cells under the symmetries that freedom
/// allows (free: all of the grid's, one_sided: its turns, fixed: the identity), each once, in the
/// order of the lowest symmetry number that gives it (grid.h numbers them). The identity comes
/// first, so the first image is the cells themselves; no cells give one empty image.
template <typename Cells>
std::vector<Cells> orientation_cells(Grid grid, const Cells& cells, Freedom freedom);

} // namespace tazu::detail
