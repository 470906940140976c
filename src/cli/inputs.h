#pragma once

// What the command reads: piece sets, boards and the grid they lie on.

#include "gridboard.h"

#include "grid.h"
#include "index.h"
#include "piece.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tazu::cli {

/// A mistake in what the user asked for: reported as one line, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The largest number the command takes in a size, a side, a copy count or the K of --part:
/// boards and sets beyond it would not fit in memory anyway.
constexpr std::uint64_t max_number = 100000;
/// The most cells a board may have, named or drawn in a file; also the most cells of a piece and
/// the most pieces in a pieces file.
constexpr std::uint64_t max_board_cells = 1000000;
/// The most copies of one piece, however many arguments add them up.
constexpr std::uint64_t max_copies = max_number;
/// The most bytes the command reads from a file: a board of a million cells, or a pieces file of
/// a million named pieces, take a fraction of it.
constexpr std::uint64_t max_file_bytes = std::uint64_t(64) << 20;
/// The most worker threads --threads takes.
constexpr std::uint64_t max_threads = 1024;
/// The longest time between two saves of a checkpoint that --checkpoint-interval takes: a day,
/// in milliseconds.
constexpr std::uint64_t max_checkpoint_interval = 24 * 60 * 60 * 1000;

/// The number that text holds, written as decimal digits alone, from minimum to maximum. Throws
/// UsageError otherwise, in the one form of every number the command reads:
/// "WHERE: expected [WHAT, ]a whole number from MINIMUM to MAXIMUM".
std::uint64_t whole_number(const std::string& text, std::uint64_t minimum, std::uint64_t maximum,
    const std::string& where, const std::string& what = {});

/// The largest SIZE that every_piece() takes on grid under freedom.
unsigned largest_piece_size(Grid grid, Freedom freedom);
/// How pieces lie on grid unless --kind says otherwise: free on the plane grids, one-sided on
/// the cube grid.
Freedom default_freedom(Grid grid);

/// A piece with its name and number of copies; cells normalized as the grid's piece keeps them.
struct NamedShape {
    std::string name;
    CellSet cells;
    unsigned copies = 1;
    std::string alias = {}; ///< another name, e.g. a hexiamond's letter; text drawings prefer it

    /// The name whose letter text drawings show: the alias where there is one.
    const std::string& drawn_name() const { return alias.empty() ? name : alias; }
};

/// The names as a sentence lists choices: "a", "a or b", "a, b or c".
std::string alternatives(const std::vector<std::string>& names);
/// The count and the word, plural but for 1: "1 solution", "2 solutions".
std::string plural(std::uint64_t count, const std::string& word);

/// The grid a SET argument fixes by its syntax alone (a named set, SET:NAME, polyominoes:N,
/// polyiamonds:N, polyhexes:N, polycubes:N), without reading files; none for @FILE. Throws
/// UsageError for an unknown set.
std::optional<Grid> grid_of_set(const std::string& argument);

/// What an argument says of the grid: the grids it may lie on, in the order of the enum Grid;
/// none when it says nothing.
struct GridHint {
    std::string source; ///< the argument as the user wrote it, for errors: "--board hexagon:3"
    std::vector<Grid> grids;
};

/// Decides the grid from an explicit --grid and what each argument allows: the first grid, in
/// the order of the enum, that all of them allow (square when nothing fixes it, the triangle grid
/// for a board shape that the triangle and hexagon grids share). Throws UsageError on a
/// contradiction, naming the argument and the one before it that fixed the grid.
Grid decide_grid(const std::optional<Grid>& requested, const std::vector<GridHint>& hints);

/// The pieces a SET argument names, on grid (already decided with decide_grid).
/// Throws UsageError for an unknown set or piece, an unreadable or malformed pieces file (see
/// read_text_file), a copy count it cannot read, or pieces of another grid.
std::vector<NamedShape> read_set(const std::string& argument, Grid grid);

/// The file a SET argument reads (@FILE, N*@FILE), if any.
std::optional<std::string> pieces_file_of(const std::string& set);

/// Adds shapes to pieces, merging a shape into an earlier one of the same name and cells (in
/// O(n log n)). A shape whose name an earlier piece of other cells has takes the name numbered
/// after it ("I_2", "I_3", ...), so that every piece has a name of its own; the same name and
/// cells again are copies of that numbered piece. Throws UsageError when a piece would have
/// more than max_copies copies.
void append_merged(std::vector<NamedShape>& pieces, std::vector<NamedShape> shapes);

/// Every piece of `size` cells on grid under freedom (NAME:N takes the grid's default_freedom),
/// named after the catalogue where the catalogue has a set of that size, else numbered from 1.
/// Throws UsageError for a size above largest_piece_size(grid, freedom).
std::vector<NamedShape> every_piece(Grid grid, unsigned size, Freedom freedom);

/// The grids on which a --board argument names a shape, in the order of the enum Grid: WxH on
/// the square grid; parallelogram:WxH, hexagon:N and triangle:N on the triangle and hexagon
/// grids; WxHxD on the cube grid. Throws UsageError for a name it cannot read.
std::vector<Grid> grids_of_board(const std::string& name);
/// The board of a --board argument on grid. Throws UsageError for a name it cannot read, a shape
/// that grid lacks or a board of more than a million cells.
GridBoard named_board(const std::string& name, Grid grid);
/// The board drawn in a file, on grid: a drawing (drawing.h; on the cube grid its layers) whose
/// lines starting with ';' are comments, not rows. Throws UsageError naming the file, line and
/// column.
GridBoard board_from_file(const std::string& path, Grid grid);

/// The pieces of a pieces file's text, read from path (which names it in errors): drawings
/// separated by blank lines, each optionally after a line "name NAME"; lines starting with ';'
/// are comments; on the cube grid a line of '-' alone ends a piece's layer. Throws UsageError
/// naming the path, line and column.
std::vector<NamedShape> pieces_from_text(
    const std::string& text, Grid grid, const std::string& path);
/// The board of a board file's text, read from path (which names it in errors); see
/// board_from_file.
GridBoard board_from_text(const std::string& text, Grid grid, const std::string& path);

/// The text of the bytes read from a file at path (named in errors), checked as they arrive and
/// read only as far as a fault, as read_text_file reads a file: the byte-order mark dropped;
/// UsageError for more than max_file_bytes, the first faulty byte, or a failed read.
std::string checked_text(std::istream& bytes, const std::string& path);

/// The text of a file, read as far as a fault: at most max_file_bytes, UTF-8 without control
/// characters but line ends ("\n" or "\r\n"), a byte-order mark at its start dropped. Throws
/// UsageError for a directory, a file it cannot open or read, a larger file (without reading
/// beyond the limit) and the first faulty byte, by line and column (a column counts bytes), so
/// that /dev/zero or /dev/urandom fail at once.
std::string read_text_file(const std::string& path);

} // namespace tazu::cli
