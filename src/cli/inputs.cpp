#include "inputs.h"

#include "catalogue.h"

#include "squaregridboard.h"
#include "squarepiece.h"
#include "trianglegridboard.h"
#include "trianglepiece.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace tazu::cli {

namespace {

// The largest number the command takes in a size, a side or a copy count: boards and sets
// beyond it would not fit in memory anyway.
constexpr unsigned long max_number = 100000;
// The most cells a board may have, named or drawn in a file.
constexpr std::uint64_t max_board_cells = 1000000;

// A whole number in [minimum, max_number] from text that holds nothing else.
std::optional<unsigned> whole_number(const std::string& text, unsigned minimum = 1)
{
    if (text.empty() || text.size() > 9
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const unsigned long value = std::stoul(text);
    if (value < minimum || value > max_number)
        return std::nullopt;
    return unsigned(value);
}

bool starts_with(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The copy count of "N*SET" and the SET; a count of 1 without a prefix.
std::pair<unsigned, std::string> split_copies(const std::string& set)
{
    const std::size_t star = set.find('*');
    if (star == std::string::npos || starts_with(set, "@"))
        return { 1, set };
    const std::optional<unsigned> copies = whole_number(set.substr(0, star));
    if (!copies)
        throw UsageError("'" + set
            + "': the copy count before '*' must be a whole number from 1 to "
            + std::to_string(max_number));
    return { *copies, set.substr(star + 1) };
}

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw UsageError("cannot read '" + path + "': " + std::strerror(errno));
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
        throw UsageError("cannot read '" + path + "'");
    return text.str();
}

bool is_blank(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

// A piece's cells, checked and normalized by the grid's piece class.
IndexSet normalized_piece(Grid grid, const IndexSet& cells)
{
    if (grid == Grid::square)
        return SquarePiece(cells).index_list();
    return TrianglePiece(cells).index_list();
}

// The pieces of a pieces file: drawings separated by blank lines, each optionally preceded by a
// line "name NAME".
std::vector<NamedShape> read_pieces_file(const std::string& path, Grid grid)
{
    const std::string text = read_file(path);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);

    std::vector<NamedShape> pieces;
    std::size_t at = 0;
    while (at < lines.size()) {
        if (is_blank(lines[at])) {
            ++at;
            continue;
        }
        const std::size_t block_start = at;
        std::string name;
        if (starts_with(lines[at], "name ") || lines[at] == "name") {
            name = lines[at].substr(std::min<std::size_t>(5, lines[at].size()));
            name.erase(0, name.find_first_not_of(" \t"));
            name.erase(name.find_last_not_of(" \t\r") + 1);
            if (name.empty())
                throw UsageError(path + ", line " + std::to_string(at + 1)
                    + ": a 'name' line needs a name after it");
            ++at;
        }
        const std::size_t drawing_start = at;
        std::string drawing;
        while (at < lines.size() && !is_blank(lines[at]))
            drawing += lines[at++] + '\n';
        if (drawing.empty())
            throw UsageError(path + ", line " + std::to_string(block_start + 1) + ": piece '" + name
                + "' has no drawing");
        if (name.empty())
            name = std::to_string(pieces.size() + 1);
        IndexSet cells;
        try {
            cells = cells_of_drawing(drawing, drawing_start);
        } catch (const std::invalid_argument& error) {
            throw UsageError(path + ": " + error.what());
        }
        try {
            cells = normalized_piece(grid, cells);
        } catch (const std::invalid_argument& error) {
            throw UsageError(path + ", line " + std::to_string(drawing_start + 1) + ": piece '"
                + name + "' is not a " + grid_name(grid) + "-grid piece: " + error.what());
        }
        pieces.push_back({ name, cells, 1 });
    }
    if (pieces.empty())
        throw UsageError(path + ": no pieces in the file");
    return pieces;
}

std::optional<unsigned> polyform_size(const std::string& set, const std::string& prefix)
{
    if (!starts_with(set, prefix))
        return std::nullopt;
    const std::optional<unsigned> size = whole_number(set.substr(prefix.size()));
    if (!size)
        throw UsageError("'" + set + "': the size after '" + prefix
            + "' must be a whole number from 1 to " + std::to_string(max_number));
    return size;
}

std::string known_sets()
{
    std::string list;
    for (const std::string& name : catalogue_set_names())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

} // namespace

std::string grid_name(Grid grid) { return grid == Grid::square ? "square" : "triangle"; }

std::string freedom_name(Freedom freedom)
{
    switch (freedom) {
    case Freedom::free:
        return "free";
    case Freedom::one_sided:
        return "one-sided";
    case Freedom::fixed:
        break;
    }
    return "fixed";
}

std::optional<Grid> grid_of_set(const std::string& argument)
{
    const std::string set = split_copies(argument).second;
    if (starts_with(set, "@"))
        return std::nullopt;
    if (polyform_size(set, "polyominoes:"))
        return Grid::square;
    if (polyform_size(set, "polyiamonds:"))
        return Grid::triangle;
    const std::string set_name = set.substr(0, set.find(':'));
    const std::optional<Grid> grid = catalogue_grid(set_name);
    if (!grid)
        throw UsageError("unknown piece set '" + set_name + "' (known: " + known_sets()
            + ", polyominoes:N, polyiamonds:N, @FILE)");
    return grid;
}

Grid decide_grid(const std::optional<Grid>& requested,
    const std::vector<std::pair<std::string, std::optional<Grid>>>& sources)
{
    std::optional<Grid> grid = requested;
    std::string fixed_by = "--grid " + (requested ? grid_name(*requested) : std::string());
    for (const auto& [source, fixed] : sources) {
        if (!fixed)
            continue;
        if (grid && *grid != *fixed)
            throw UsageError(source + " lies on the " + grid_name(*fixed) + " grid, but " + fixed_by
                + " is on the " + grid_name(*grid) + " grid");
        if (!grid) {
            grid = fixed;
            fixed_by = source;
        }
    }
    return grid.value_or(Grid::square);
}

std::vector<NamedShape> read_set(const std::string& argument, Grid grid)
{
    const auto [copies, set] = split_copies(argument);
    std::vector<NamedShape> shapes;
    if (starts_with(set, "@")) {
        if (set.size() == 1)
            throw UsageError("'@' needs a file name after it");
        shapes = read_pieces_file(set.substr(1), grid);
    } else if (const std::optional<unsigned> size = polyform_size(set, "polyominoes:")) {
        shapes = every_piece(Grid::square, *size, Freedom::free);
    } else if (const std::optional<unsigned> size = polyform_size(set, "polyiamonds:")) {
        shapes = every_piece(Grid::triangle, *size, Freedom::free);
    } else {
        const std::size_t colon = set.find(':');
        const std::string set_name = set.substr(0, colon);
        std::optional<std::vector<NamedShape>> named = catalogue_set(set_name);
        if (!named)
            throw UsageError("unknown piece set '" + set_name + "' (known: " + known_sets()
                + ", polyominoes:N, polyiamonds:N, @FILE)");
        shapes = std::move(*named);
        if (colon != std::string::npos) {
            const std::string piece_name = set.substr(colon + 1);
            const auto found
                = std::find_if(shapes.begin(), shapes.end(), [&](const NamedShape& shape) {
                      return shape.name == piece_name
                          || (!shape.alias.empty() && shape.alias == piece_name);
                  });
            if (found == shapes.end()) {
                std::string names;
                for (const NamedShape& shape : shapes)
                    names += (names.empty() ? "" : " ") + shape.name;
                throw UsageError("no piece '" + piece_name + "' in " + set_name
                    + " (its pieces: " + names + ")");
            }
            shapes = { *found };
        }
    }
    const std::optional<Grid> fixed = grid_of_set(argument);
    if (fixed && *fixed != grid)
        throw UsageError("'" + argument + "' holds " + grid_name(*fixed)
            + "-grid pieces, but the puzzle is on the " + grid_name(grid) + " grid");
    for (NamedShape& shape : shapes)
        shape.copies *= copies;
    return shapes;
}

void append_merged(std::vector<NamedShape>& pieces, std::vector<NamedShape> shapes)
{
    for (NamedShape& shape : shapes) {
        const auto same = std::find_if(pieces.begin(), pieces.end(), [&](const NamedShape& piece) {
            return piece.name == shape.name && piece.cells == shape.cells;
        });
        if (same != pieces.end())
            same->copies += shape.copies;
        else
            pieces.push_back(std::move(shape));
    }
}

std::vector<NamedShape> every_piece(Grid grid, unsigned size, Freedom freedom)
{
    std::vector<IndexSet> shapes;
    try {
        if (grid == Grid::square) {
            for (const SquarePiece& piece : SquarePiece::generate_set(size, freedom))
                shapes.push_back(piece.index_list());
        } else {
            for (const TrianglePiece& piece : TrianglePiece::generate_set(size, freedom))
                shapes.push_back(piece.index_list());
        }
    } catch (const std::length_error& error) {
        throw UsageError("pieces of size " + std::to_string(size) + " on the " + grid_name(grid)
            + " grid: " + error.what());
    }
    const std::vector<NamedShape> named = catalogue_pieces_of_size(grid, size);
    std::vector<NamedShape> pieces;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        std::optional<NamedShape> shape = catalogue_name(grid, named, shapes[i], freedom);
        pieces.push_back(shape ? *shape : NamedShape { std::to_string(i + 1), shapes[i], 1 });
    }
    return pieces;
}

std::unique_ptr<Board> named_board(const std::string& name)
{
    const std::string shapes = "known: WxH, parallelogram:WxH, hexagon:N, triangle:N";
    const auto number_or_fail = [&](const std::string& text) {
        const std::optional<unsigned> n = whole_number(text);
        if (!n)
            throw UsageError("board '" + name + "': '" + text + "' is not a whole number from 1 to "
                + std::to_string(max_number) + " (" + shapes + ")");
        return *n;
    };
    const auto dimensions = [&](const std::string& text) {
        const std::size_t x = text.find('x');
        if (x == std::string::npos)
            throw UsageError("board '" + name + "': expected WxH, e.g. 6x10 (" + shapes + ")");
        return std::pair<unsigned, unsigned>(
            number_or_fail(text.substr(0, x)), number_or_fail(text.substr(x + 1)));
    };
    // Larger boards take too long to set up to be what anyone meant.
    const auto check_size = [&](std::uint64_t cells) {
        if (cells > max_board_cells)
            throw UsageError("board '" + name + "' has " + std::to_string(cells)
                + " cells; the command takes at most " + std::to_string(max_board_cells));
    };
    try {
        if (starts_with(name, "parallelogram:")) {
            const auto [columns, rows] = dimensions(name.substr(14));
            check_size(2 * std::uint64_t(columns) * rows);
            return std::make_unique<TriangleGridBoard>(
                TriangleGridBoard::parallelogram(columns, rows));
        }
        if (starts_with(name, "hexagon:")) {
            const unsigned side = number_or_fail(name.substr(8));
            check_size(6 * std::uint64_t(side) * side);
            return std::make_unique<TriangleGridBoard>(TriangleGridBoard::hexagon(side));
        }
        if (starts_with(name, "triangle:")) {
            const unsigned side = number_or_fail(name.substr(9));
            check_size(std::uint64_t(side) * side);
            return std::make_unique<TriangleGridBoard>(TriangleGridBoard::triangle(side));
        }
        if (name.find(':') != std::string::npos)
            throw UsageError("board '" + name + "': unknown shape (" + shapes + ")");
        const auto [width, height] = dimensions(name);
        check_size(std::uint64_t(width) * height);
        return std::make_unique<SquareGridBoard>(width, height);
    } catch (const std::length_error& error) {
        throw UsageError("board '" + name + "': " + error.what());
    } catch (const std::invalid_argument& error) {
        throw UsageError("board '" + name + "': " + error.what());
    }
}

std::unique_ptr<Board> board_from_file(const std::string& path, Grid grid)
{
    const std::string text = read_file(path);
    IndexSet cells;
    try {
        cells = cells_of_drawing(text, 0);
    } catch (const std::invalid_argument& error) {
        throw UsageError(path + ": " + error.what());
    }
    if (cells.empty())
        throw UsageError(path + ": the board has no cells ('#', a letter or a digit)");
    if (cells.size() > max_board_cells)
        throw UsageError(path + ": the board has " + std::to_string(cells.size())
            + " cells; the command takes at most " + std::to_string(max_board_cells));
    if (grid == Grid::square)
        return std::make_unique<SquareGridBoard>(SquareGridBoard::from_cells(cells));
    return std::make_unique<TriangleGridBoard>(cells);
}

std::optional<std::string> pieces_file_of(const std::string& set)
{
    const std::string without_copies = split_copies(set).second;
    if (!starts_with(without_copies, "@") || without_copies.size() == 1)
        return std::nullopt;
    return without_copies.substr(1);
}

} // namespace tazu::cli
