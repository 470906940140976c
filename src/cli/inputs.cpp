#include "inputs.h"

#include "catalogue.h"

#include "squaregridboard.h"
#include "squarepiece.h"
#include "trianglegridboard.h"
#include "trianglepiece.h"

#include "drawing.h"
#include "error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <tuple>

namespace tazu::cli {

namespace {

bool starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The copy count of "N*SET" and the SET; a count of 1 without a prefix.
std::pair<unsigned, std::string> split_copies(const std::string& set)
{
    const std::size_t star = set.find('*');
    if (star == std::string::npos || starts_with(set, "@"))
        return { 1, set };
    const auto copies = unsigned(whole_number(
        set.substr(0, star), 1, max_copies, "'" + set + "'", "a copy count before '*'"));
    return { copies, set.substr(star + 1) };
}

std::string hex_byte(unsigned char byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 0xf];
}

// How many bytes the UTF-8 character at text[at] takes; 0 when the bytes there are not one,
// and also when the text ends inside it (`truncated` then tells so).
std::size_t utf8_length(std::string_view text, std::size_t at, bool& truncated)
{
    truncated = false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The range of the second byte, narrower after some leads (no overlong forms, no
    // surrogates, nothing above U+10FFFF).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) {
            truncated = true;
            return 0;
        }
        const unsigned char c = byte(i);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

// Checks a file's text as it arrives, so that a reader stops at the first faulty byte instead
// of after the whole file.
class TextChecker {
public:
    explicit TextChecker(const std::string& path)
        : m_path(path)
    {
    }

    // Checks text from where the last call stopped; with more to come, a character cut at the
    // end waits for the rest.
    void check(std::string_view text, bool more_to_come)
    {
        while (m_at < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[m_at]);
            std::size_t length = 1;
            if (c == '\n') {
                ++m_line;
                m_line_start = m_at + 1;
            } else if (c == '\r') {
                if (m_at + 1 == text.size() && more_to_come)
                    return;
                if (m_at + 1 == text.size() || text[m_at + 1] != '\n')
                    fail("a carriage return without a line feed after it");
            } else if (c == '\t') {
                fail("a tab; use spaces (or '.' for no cell) instead");
            } else if (c < 0x20 || c == 0x7f) {
                fail("control character " + hex_byte(c) + "; the file is not text");
            } else if (c >= 0x80) {
                bool truncated = false;
                length = utf8_length(text, m_at, truncated);
                if (truncated && more_to_come)
                    return;
                if (length == 0)
                    fail("byte " + hex_byte(c) + " is not UTF-8; save the file as UTF-8");
            }
            m_at += length;
        }
    }

private:
    [[noreturn]] void fail(const std::string& problem) const
    {
        throw UsageError(m_path + ", line " + std::to_string(m_line) + ", column "
            + std::to_string(m_at - m_line_start + 1) + ": " + problem);
    }

    std::string m_path;
    std::size_t m_at = 0;
    std::size_t m_line = 1;
    std::size_t m_line_start = 0;
};

// Calls each_line(number, line) for each line of text, numbered from 1, without its line end.
template <typename EachLine> void for_each_line(std::string_view text, EachLine each_line)
{
    std::size_t number = 1;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        each_line(number++, line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

bool is_blank(std::string_view line) { return line.find_first_not_of(' ') == std::string::npos; }

bool is_comment(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string::npos && line[first] == ';';
}

// Where the word "name" starts a line, after any spaces; none for other lines.
std::optional<std::size_t> name_word_at(std::string_view line)
{
    const std::size_t first = std::min(line.find_first_not_of(' '), line.size());
    const std::string_view rest = line.substr(first);
    if (rest == "name" || starts_with(rest, "name "))
        return first;
    return std::nullopt;
}

std::string at_line(const std::string& path, std::size_t line)
{
    return path + ", line " + std::to_string(line);
}

// Adds the cells of one line of a drawing, as row y, to cells.
void add_drawing_row(IndexSet& cells, std::string_view line, std::int32_t y,
    const std::string& path, std::size_t number)
{
    IndexSet row;
    try {
        row = cells_from_text(line);
    } catch (const DrawingError& error) {
        throw UsageError(at_line(path, number) + ", column " + std::to_string(error.column()) + ": "
            + error.fault());
    }
    for (const Index& cell : row)
        cells.emplace(cell.x, y);
    if (cells.size() > max_board_cells)
        throw UsageError(at_line(path, number) + ": more than " + std::to_string(max_board_cells)
            + " cells in one drawing, the most the command takes");
}

// A piece's cells, checked and normalized by the grid's piece class.
IndexSet normalized_piece(Grid grid, const IndexSet& cells)
{
    if (grid == Grid::square)
        return SquarePiece(cells).index_list();
    return TrianglePiece(cells).index_list();
}

// The pieces of a pieces file: drawings separated by blank lines, each optionally after a line
// "name NAME"; lines starting with ';' are comments. Each drawing's first line is its row 0.
std::vector<NamedShape> read_pieces_file(const std::string& path, Grid grid)
{
    return pieces_from_text(read_text_file(path), grid, path);
}

} // namespace

std::vector<NamedShape> pieces_from_text(
    const std::string& text, Grid grid, const std::string& path)
{
    std::vector<NamedShape> pieces;

    // The piece being read: its name (empty: none given yet), first line, cells and rows.
    bool in_piece = false;
    std::string name;
    std::size_t first_line = 0;
    IndexSet cells;
    std::int32_t rows = 0;
    const auto finish_piece = [&] {
        if (!in_piece)
            return;
        if (rows == 0)
            throw UsageError(at_line(path, first_line) + ": piece '" + name + "' has no drawing");
        if (pieces.size() == max_board_cells)
            throw UsageError(at_line(path, first_line) + ": more than "
                + std::to_string(max_board_cells) + " pieces, the most the command takes");
        if (name.empty())
            name = std::to_string(pieces.size() + 1);
        if (cells.empty())
            throw UsageError(at_line(path, first_line) + ": piece '" + name + "' has no cells");
        try {
            pieces.push_back({ name, normalized_piece(grid, cells), 1 });
        } catch (const Error& error) {
            throw UsageError(at_line(path, first_line) + ": piece '" + name + "' is not a "
                + to_string(grid) + "-grid piece: " + error.problem());
        }
        in_piece = false;
        name.clear();
        cells.clear();
        rows = 0;
    };

    for_each_line(text, [&](std::size_t number, std::string_view line) {
        if (is_comment(line))
            return;
        if (is_blank(line)) {
            finish_piece();
            return;
        }
        if (const std::optional<std::size_t> word = name_word_at(line)) {
            if (*word > 0)
                throw UsageError(at_line(path, number) + ": 'name' must start its line");
            if (in_piece && rows > 0)
                throw UsageError(at_line(path, number) + ": a 'name' line in the drawing of piece '"
                    + (name.empty() ? std::to_string(pieces.size() + 1) : name)
                    + "'; leave a blank line between pieces");
            if (in_piece)
                throw UsageError(
                    at_line(path, number) + ": a second 'name' line for piece '" + name + "'");
            const std::size_t first = line.find_first_not_of(' ', 4);
            if (first == std::string::npos)
                throw UsageError(at_line(path, number) + ": a 'name' line needs a name after it");
            const std::size_t last = line.find_last_not_of(' ');
            in_piece = true;
            name = std::string(line.substr(first, last + 1 - first));
            first_line = number;
            return;
        }
        if (!in_piece) {
            in_piece = true;
            first_line = number;
        }
        add_drawing_row(cells, line, rows++, path, number);
    });
    finish_piece();
    if (pieces.empty())
        throw UsageError(path + ": no pieces in the file");
    return pieces;
}

namespace {

std::optional<unsigned> polyform_size(const std::string& set, const std::string& prefix, Grid grid)
{
    if (!starts_with(set, prefix))
        return std::nullopt;
    return unsigned(
        whole_number(set.substr(prefix.size()), 1, largest_piece_size(grid, Freedom::free),
            "'" + set + "'", "the size of free " + to_string(grid) + "-grid pieces"));
}

std::string known_sets()
{
    std::string list;
    for (const std::string& name : catalogue_set_names())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

} // namespace

std::uint64_t whole_number(const std::string& text, std::uint64_t minimum, std::uint64_t maximum,
    const std::string& where, const std::string& what)
{
    std::uint64_t value = 0;
    bool in_range = !text.empty();
    for (const char c : text) {
        if (c < '0' || c > '9') {
            in_range = false;
            break;
        }
        const auto digit = std::uint64_t(c - '0');
        if (digit > maximum || value > (maximum - digit) / 10) { // value * 10 + digit > maximum
            in_range = false;
            break;
        }
        value = value * 10 + digit;
    }
    if (!in_range || value < minimum)
        throw UsageError(where + ": expected " + (what.empty() ? "" : what + ", ")
            + "a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum));
    return value;
}

unsigned largest_piece_size(Grid grid, Freedom freedom)
{
    return grid == Grid::square ? SquarePiece::max_generated_size_for(freedom)
                                : TrianglePiece::max_generated_size_for(freedom);
}

std::string checked_text(std::istream& bytes, const std::string& path)
{
    TextChecker checker(path);
    std::string text;
    std::vector<char> chunk(std::size_t(1) << 16);
    const std::string_view byte_order_mark = "\xEF\xBB\xBF";
    bool at_start = true;
    while (bytes.read(chunk.data(), std::streamsize(chunk.size())) || bytes.gcount() > 0) {
        text.append(chunk.data(), std::size_t(bytes.gcount()));
        if (text.size() > max_file_bytes)
            throw UsageError("'" + path + "' is larger than " + std::to_string(max_file_bytes >> 20)
                + " MiB, the most the command reads");
        if (at_start && text.size() >= byte_order_mark.size()) {
            if (starts_with(text, byte_order_mark))
                text.erase(0, byte_order_mark.size());
            at_start = false;
        }
        if (!at_start)
            checker.check(text, true);
    }
    if (bytes.bad())
        throw UsageError("cannot read '" + path + "': " + std::strerror(errno));
    if (at_start && starts_with(text, byte_order_mark))
        text.erase(0, byte_order_mark.size());
    checker.check(text, false);
    return text;
}

std::string read_text_file(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw UsageError("'" + path + "' is a directory, not a file");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw UsageError("cannot read '" + path + "': " + std::strerror(errno));
    return checked_text(file, path);
}

std::string alternatives(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

std::optional<Grid> grid_of_set(const std::string& argument)
{
    const std::string set = split_copies(argument).second;
    if (starts_with(set, "@"))
        return std::nullopt;
    if (polyform_size(set, "polyominoes:", Grid::square))
        return Grid::square;
    if (polyform_size(set, "polyiamonds:", Grid::triangle))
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
    std::string fixed_by = "--grid " + (requested ? to_string(*requested) : std::string());
    for (const auto& [source, fixed] : sources) {
        if (!fixed)
            continue;
        if (grid && *grid != *fixed)
            throw UsageError(source + " lies on the " + to_string(*fixed) + " grid, but " + fixed_by
                + " is on the " + to_string(*grid) + " grid");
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
    } else if (const std::optional<unsigned> size
        = polyform_size(set, "polyominoes:", Grid::square)) {
        shapes = every_piece(Grid::square, *size, Freedom::free);
    } else if (const std::optional<unsigned> size
        = polyform_size(set, "polyiamonds:", Grid::triangle)) {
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
        throw UsageError("'" + argument + "' holds " + to_string(*fixed)
            + "-grid pieces, but the puzzle is on the " + to_string(grid) + " grid");
    for (NamedShape& shape : shapes)
        shape.copies *= copies;
    return shapes;
}

void append_merged(std::vector<NamedShape>& pieces, std::vector<NamedShape> shapes)
{
    // The pieces by name and cells, as positions in pieces, so that a large set merges in
    // O(n log n).
    const auto less = [&pieces](std::size_t a, std::size_t b) {
        return std::tie(pieces[a].name, pieces[a].cells)
            < std::tie(pieces[b].name, pieces[b].cells);
    };
    std::set<std::size_t, decltype(less)> known(less);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        known.insert(i);
    for (NamedShape& shape : shapes) {
        pieces.push_back(std::move(shape));
        const auto [same, added] = known.insert(pieces.size() - 1);
        if (added)
            continue;
        const std::uint64_t copies = std::uint64_t(pieces[*same].copies) + pieces.back().copies;
        if (copies > max_copies)
            throw UsageError("piece '" + pieces[*same].name + "': " + std::to_string(copies)
                + " copies in all; the command takes at most " + std::to_string(max_copies));
        pieces[*same].copies = unsigned(copies);
        pieces.pop_back();
    }
}

std::vector<NamedShape> every_piece(Grid grid, unsigned size, Freedom freedom)
{
    const std::string text = std::to_string(size);
    whole_number(text, 1, largest_piece_size(grid, freedom), "SIZE " + text,
        "the size of " + to_string(freedom) + " " + to_string(grid) + "-grid pieces");
    std::vector<IndexSet> shapes;
    if (grid == Grid::square) {
        for (const SquarePiece& piece : SquarePiece::generate_set(size, freedom))
            shapes.push_back(piece.index_list());
    } else {
        for (const TrianglePiece& piece : TrianglePiece::generate_set(size, freedom))
            shapes.push_back(piece.index_list());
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
        return unsigned(whole_number(text, 1, max_number, "board '" + name + "'", "a side"));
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
    } catch (const Error& error) {
        throw UsageError("board '" + name + "': " + error.problem());
    }
}

std::unique_ptr<Board> board_from_file(const std::string& path, Grid grid)
{
    return board_from_text(read_text_file(path), grid, path);
}

std::unique_ptr<Board> board_from_text(const std::string& text, Grid grid, const std::string& path)
{
    IndexSet cells;
    std::int32_t rows = 0;
    for_each_line(text, [&](std::size_t number, std::string_view line) {
        if (is_comment(line))
            return;
        if (name_word_at(line))
            throw UsageError(at_line(path, number)
                + ": a board file has no 'name' line (pieces files do); a comment starts with ';'");
        add_drawing_row(cells, line, rows++, path, number);
    });
    if (cells.empty())
        throw UsageError(path + ": the board has no cells ('#', a letter or a digit)");
    if (grid == Grid::triangle)
        return std::make_unique<TriangleGridBoard>(cells);
    // A square-grid board keeps the squares of its rectangle that are not cells as holes: the
    // rectangle starts at the first row and column that hold a cell, and is bounded as a named
    // board is.
    std::int32_t min_x = cells.begin()->x;
    std::int32_t max_x = min_x;
    std::int32_t min_y = cells.begin()->y;
    std::int32_t max_y = min_y;
    for (const Index& cell : cells) {
        min_x = std::min(min_x, cell.x);
        max_x = std::max(max_x, cell.x);
        min_y = std::min(min_y, cell.y);
        max_y = std::max(max_y, cell.y);
    }
    const std::uint64_t width = std::uint64_t(max_x - min_x) + 1;
    const std::uint64_t height = std::uint64_t(max_y - min_y) + 1;
    if (width * height > max_board_cells)
        throw UsageError(path + ": the board spans " + std::to_string(width) + " x "
            + std::to_string(height) + " squares; the command takes at most "
            + std::to_string(max_board_cells));
    IndexSet moved;
    for (const Index& cell : cells)
        moved.emplace_hint(moved.end(), cell.x - min_x, cell.y - min_y);
    return std::make_unique<SquareGridBoard>(SquareGridBoard::from_cells(moved));
}

std::optional<std::string> pieces_file_of(const std::string& set)
{
    const std::pair<unsigned, std::string> split = split_copies(set);
    if (!starts_with(split.second, "@") || split.second.size() == 1)
        return std::nullopt;
    return split.second.substr(1);
}

} // namespace tazu::cli
