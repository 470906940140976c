#pragma once

// What the command reads: piece sets, boards and the grid they lie on.

#include "board.h"
#include "grid.h"
#include "index.h"
#include "piece.h"

#include <memory>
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

/// A piece with its name and number of copies; cells normalized as the grid's piece keeps them.
struct NamedShape {
    std::string name;
    IndexSet cells;
    unsigned copies = 1;
    std::string alias = {}; ///< another name, e.g. a hexiamond's letter; text drawings prefer it

    /// The name whose letter text drawings show: the alias where there is one.
    const std::string& drawn_name() const { return alias.empty() ? name : alias; }
};

/// "square" or "triangle".
std::string grid_name(Grid grid);
/// "free", "one-sided" or "fixed".
std::string freedom_name(Freedom freedom);

/// The grid a SET argument fixes by its syntax alone (a named set, SET:NAME, polyominoes:N,
/// polyiamonds:N), without reading files; none for @FILE. Throws UsageError for an unknown set.
std::optional<Grid> grid_of_set(const std::string& set);

/// Decides the grid from what each argument fixes (`sources` name the arguments, for errors),
/// an explicit --grid, and square when nothing fixes it. Throws UsageError on a contradiction.
Grid decide_grid(const std::optional<Grid>& requested,
    const std::vector<std::pair<std::string, std::optional<Grid>>>& sources);

/// The pieces a SET argument names, on grid (already decided with decide_grid).
/// Throws UsageError for an unknown set or piece, an unreadable or malformed pieces file, a
/// copy count it cannot read, or pieces of the other grid.
std::vector<NamedShape> read_set(const std::string& set, Grid grid);

/// The file a SET argument reads (@FILE, N*@FILE), if any.
std::optional<std::string> pieces_file_of(const std::string& set);

/// Adds shapes to pieces, merging a shape into an earlier one of the same name and cells.
void append_merged(std::vector<NamedShape>& pieces, std::vector<NamedShape> shapes);

/// Every piece of `size` cells on grid under freedom, named after the catalogue where the
/// catalogue has a set of that size, else numbered from 1.
std::vector<NamedShape> every_piece(Grid grid, unsigned size, Freedom freedom);

/// The board of a --board argument: WxH, parallelogram:WxH, hexagon:N or triangle:N. Throws
/// UsageError for one it cannot read or a board of more than a million cells.
std::unique_ptr<Board> named_board(const std::string& name);
/// The board drawn in a file, on grid. Throws UsageError naming the file, line and column.
std::unique_ptr<Board> board_from_file(const std::string& path, Grid grid);

} // namespace tazu::cli
