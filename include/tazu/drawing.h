#pragma once

#include "error.h"
#include "grid.h"
#include "index.h"
#include "tazucore_export.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

namespace tazu {

class Board;
class CubeGridBoard;
class CubePiece;
class Piece;

// Text drawings of cells, the format of pieces and boards in files and tests.
//
// Character x of line y (both counted from 0) is cell (x, y) on the square and triangle grids:
// on the triangle grid it stands for triangle (x, y), which points up when x + y is even. `#`, a
// letter (A-Z, a-z) or a digit is a cell; `.` and space are none. Lines end with "\n" (or
// "\r\n"); a final newline and trailing spaces are fine, and a blank line is a row without
// cells. For example, "##\n#." is the L tromino {(0, 0), (1, 0), (0, 1)}, and
//     .###.
//     ..#..
// is the triangle grid's trapezoid of four triangles (1, 0) ... (3, 0) and (2, 1).
//
// On the hexagon grid each line is indented half a hexagon (one column) more than the line
// above, and the hexagons of a line stand two columns apart: hexagon (x, y) is character 2x + y
// of line y, so a line's cells alternate with spaces or dots. The first cell fixes which
// columns hold cells (a character between them is an error), and x counts from the leftmost
// hexagon. For example, the hexagon of seven hexagons is
//      # #         or, with dots:   .#.#
//     # # #                         #.#.#
//      # #                          .#.#
// read as (1, 0), (2, 0), (0, 1) ... (2, 1), (0, 2), (1, 2).
//
// Drawn back, the columns start at the smallest x of the cells and the rows at the smallest y;
// on the triangle grid the first column is one earlier when the smallest x plus the smallest y
// is odd, so that reading the drawing back keeps the triangles' directions. So cells in normalized
// position (smallest y 0, smallest x 0; on the triangle grid 0 or 1, as pieces keep them) read back
// from their drawing unchanged, and any other cells read back moved by a translation of the grid.
// On the hexagon grid the drawing starts at the leftmost hexagon's column, and normalized cells
// (smallest x 0, smallest y 0) read back unchanged too.
//
// On the cube grid a drawing shows its layers one after another, from z = 0 (the top layer) down,
// each drawn as the square grid draws cells (x, y): a line of '-' alone (one or more, spaces
// after them allowed) ends one layer, and the next line is row y = 0 of the next. The Soma piece
// P, the V tricube with a cube under its corner:
//     ##
//     #.
//     --
//     #.
// is (0, 0, 0), (1, 0, 0), (0, 1, 0) and (0, 0, 1). A line that starts with '-' and holds
// anything else is an error. Drawn back, every layer spans the bounding box of all of them, so
// that a column is one x throughout, and the marker is as wide as a line.
//
// Pieces and boards print as their drawing (operator<< below); Index and IndexSet print as
// coordinates (operator<< in index.h).

/// A character that a drawing cannot hold, with where it is, so that a reader of a larger text
/// (a file of several drawings, say) can name the place in its own terms.
class TAZUCORE_EXPORT DrawingError : public InvalidArgument {
public:
    /// what() is "tazu::FUNCTION: line LINE, column COLUMN: FAULT": where() is "tazu::FUNCTION",
    /// problem() "line LINE, column COLUMN: FAULT".
    DrawingError(const std::string& function, std::int64_t line, std::int64_t column,
        const std::string& fault);
    /// The line and column of the character, both from 1; a column counts bytes.
    std::int64_t line() const noexcept { return m_line; }
    std::int64_t column() const noexcept { return m_column; }
    /// What is wrong with the character, e.g. "unexpected '%'": problem() without the place.
    const char* fault() const noexcept { return what() + m_fault_at; }

private:
    std::int64_t m_line;
    std::int64_t m_column;
    std::size_t m_fault_at; // where fault() starts in what()
};

/// The cells of a drawing. Throws DrawingError (a std::invalid_argument) for any other
/// character, naming its line and column, e.g. "line 3, column 5: unexpected '%'";
/// std::length_error for a text longer than INT32_MAX characters.
TAZUCORE_EXPORT IndexSet cells_from_text(std::string_view text);
/// The cells of a drawing on grid, placed as the grid places them (see above): on the square and
/// triangle grids the same as cells_from_text(text). Throws as cells_from_text(text), and on the
/// hexagon grid DrawingError for a cell between the columns that the first cell fixes. Throws
/// std::invalid_argument for the cube grid, whose cells an IndexSet cannot hold.
TAZUCORE_EXPORT IndexSet cells_from_text(std::string_view text, Grid grid);
/// The cells of a drawing on any grid, the cube grid's layers included; throws as
/// cells_from_text(text, grid), and DrawingError for a bad layer marker.
TAZUCORE_EXPORT CellSet cell_set_from_text(std::string_view text, Grid grid);

/// The cells of a drawing with their characters (`#`, a letter or a digit), for drawings that
/// name the piece on each cell. Throws as cells_from_text().
TAZUCORE_EXPORT std::map<Index, char> labels_from_text(std::string_view text);
/// The labelled cells of a drawing on grid; throws as cells_from_text(text, grid).
TAZUCORE_EXPORT std::map<Index, char> labels_from_text(std::string_view text, Grid grid);
/// The labelled cells of a drawing on any grid; throws as cell_set_from_text().
TAZUCORE_EXPORT std::map<Index, char, CellOrder> cell_labels_from_text(
    std::string_view text, Grid grid);

/// The drawing of cells on grid: `#` for a cell, `.` for none, one line (ended by "\n") per row
/// from the smallest to the largest y, each as wide as the widest; "" for no cells. The drawing
/// is as large as the cells' bounding rectangle, however few the cells.
/// Throws std::invalid_argument for a cell with z != 0, std::length_error when the drawing
/// would not fit in a string.
TAZUCORE_EXPORT std::string text_of(const IndexSet& cells, Grid grid = Grid::square);
/// The same for cells of any grid; on the cube grid, the drawing of its layers (see above).
TAZUCORE_EXPORT std::string text_of(const CellSet& cells, Grid grid);

/// The drawing of the labelled cells, each drawn as its character, `.` elsewhere: a solution
/// drawn with each cell the letter of its piece. Throws as text_of(const IndexSet&, Grid), and
/// std::invalid_argument for a character other than `#`, a letter or a digit.
TAZUCORE_EXPORT std::string text_of(const std::map<Index, char>& labels, Grid grid = Grid::square);

/// The drawing of labelled cells of any grid, the cube grid's layers included.
TAZUCORE_EXPORT std::string text_of(const std::map<Index, char, CellOrder>& labels, Grid grid);

/// Writes the piece's drawing: text_of(piece.index_list(), piece.grid()).
TAZUCORE_EXPORT std::ostream& operator<<(std::ostream& out, const Piece& piece);

/// Writes the board's drawing: text_of(board.cells(), board.grid()).
TAZUCORE_EXPORT std::ostream& operator<<(std::ostream& out, const Board& board);

/// Writes the drawing of the piece's layers: text_of(piece.index_list(), Grid::cube).
TAZUCORE_EXPORT std::ostream& operator<<(std::ostream& out, const CubePiece& piece);
/// Writes the drawing of the board's layers: text_of(board.cells(), Grid::cube).
TAZUCORE_EXPORT std::ostream& operator<<(std::ostream& out, const CubeGridBoard& board);

} // namespace tazu
