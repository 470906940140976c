#pragma once

// What the module's files share: cells, grids and freedoms as Python writes them, the pieces of
// every grid as Python objects, and the pictures that a notebook shows.

#include "gridboard.h"
#include "inputs.h"

#include "grid.h"
#include "picture.h"
#include "piece.h"

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

namespace tazu::python {

namespace py = pybind11;

/// The grid of a name ("square", "triangle", "hex", "cube"); ValueError for another.
Grid grid_of(const std::string& name);
/// The freedom of a name ("free", "one-sided", "fixed"); ValueError for another.
Freedom freedom_of(const std::string& name);

/// The name of a value's type, for messages: "str".
std::string type_name(py::handle value);
/// A whole number (an int, not a bool) from least to most; TypeError for another type and
/// ValueError out of the range, naming the argument: "threads 2000: expected 0 to 1024".
std::uint64_t whole_number_of(
    py::handle value, const std::string& name, std::uint64_t least, std::uint64_t most);
/// True or False; TypeError for anything else: "raw: expected True or False, not str".
bool flag_of(py::handle value, const std::string& name);

/// A cell as Python holds it: (x, y) on a plane grid, (x, y, z) on the cube grid.
py::tuple cell_tuple(const Index& cell, Grid grid);
/// The cells in their order, as a tuple of cell tuples.
py::tuple cells_tuple(const CellSet& cells, Grid grid);
py::tuple cells_tuple(const IndexSet& cells, Grid grid);
/// A cell from a sequence of two or three whole numbers; TypeError or ValueError otherwise.
Index cell_of(py::handle cell);
/// The cells of an iterable of cells, or of a text drawing on grid (drawing.h); ValueError for
/// a cell with z != 0 on a plane grid.
CellSet cells_of(py::handle cells_or_text, Grid grid);
/// The same, as a plane grid's cells.
IndexSet plane_cells_of(py::handle cells_or_text, Grid grid);

/// A piece's cells, normalized, as a CellSet (which every grid's cells fit).
template <typename P> CellSet cells_of_piece(const P& piece)
{
    const auto cells = piece.index_list();
    return CellSet(cells.begin(), cells.end());
}
/// The position that a Python index (negative from the end) names in a sequence of size items;
/// IndexError, naming the index as given, when there is none: "piece 20 of a set of 12".
std::size_t position_of(
    long long index, std::size_t size, const std::string& item, const std::string& sequence);
/// The same for a Python int, however large.
std::size_t position_of(
    py::handle index, std::size_t size, const std::string& item, const std::string& sequence);
/// The grid and the normalized cells of a piece of any grid; none for an object that is none.
std::optional<std::pair<Grid, CellSet>> piece_cells(py::handle piece);
/// The piece of these cells on grid, as an object of its grid's class.
py::object piece_object(Grid grid, const CellSet& cells);

/// A set of pieces of one grid, each with a name and a number of copies: the Python PieceSet.
struct PieceSet {
    Grid grid = Grid::square;
    std::vector<cli::NamedShape> pieces;

    /// The copies of all the pieces.
    std::size_t copy_count() const
    {
        std::size_t copies = 0;
        for (const cli::NamedShape& piece : pieces)
            copies += piece.copies;
        return copies;
    }
};
/// The PieceSet of a PieceSet, or of an iterable of pieces, (name, piece) and (name, piece,
/// copies) tuples; pieces without a name take the catalogue's name for their shape, else their
/// number in the set from 1. Pieces of the same name and cells (in one orientation, as the
/// command merges them: turned, a fixed piece is another) merge into one with their copies
/// added up. ValueError for pieces of several grids, TypeError for anything else.
PieceSet piece_set_of(py::handle pieces);
/// The catalogue's set named as the command names sets (see tazu.piece_set), on grid when given.
PieceSet named_piece_set(const std::string& name, const std::optional<std::string>& grid);
/// The board named as the command names boards (see tazu.board), on grid when given.
cli::GridBoard named_board_on(const std::string& name, const std::optional<std::string>& grid);

/// What the pictures of an object share: text drawings, SVG and JSON as the command writes them.
struct PictureStyle {
    double cell_size = 32;
    std::string title;
};
/// The style that svg(cell_size, title) asks for; TypeError for a cell size that is no number or
/// a title that is no str.
PictureStyle picture_style_of(py::handle cell_size, py::handle title);
std::string svg_of(const std::vector<Picture>& pictures, const PictureStyle& style);

/// Registers the classes of each file of the module.
void bind_pieces(py::module_& module);
void bind_sets_and_boards(py::module_& module);
void bind_puzzle(py::module_& module);

} // namespace tazu::python
