#include "drawing.h"

#include "board.h"
#include "cubegridboard.h"
#include "cubepiece.h"
#include "piece.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

namespace tazu {

namespace {

bool is_cell_character(char c)
{
    return c == '#' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string quoted(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f)
        return std::string("'") + c + "'";
    static constexpr char hex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + hex[byte >> 4] + hex[byte & 0xf];
}

// Whether the line that starts at text[at] is a layer marker: one or more '-', then nothing but
// spaces (and the line's end). Throws DrawingError for a line that starts with '-' and holds
// anything else.
bool is_layer_marker(const char* function, std::string_view text, std::size_t at, std::int64_t line)
{
    if (at >= text.size() || text[at] != '-')
        return false;
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
        end = text.size();
    if (end > at && text[end - 1] == '\r')
        --end;
    const std::size_t after_dashes = text.find_first_not_of('-', at);
    const std::size_t other = after_dashes >= end ? end : text.find_first_not_of(' ', after_dashes);
    if (other < end)
        throw DrawingError(function, line, std::int64_t(other - at) + 1,
            "unexpected " + quoted(text[other])
                + " in a line that starts with '-': a layer marker is a line of '-' alone");
    return true;
}

// Calls found(cell, character) for each cell of the drawing, in reading order: character
// `column` of line `line` is cell (x, line) with column = x * column_step + line * row_indent,
// as the grid's description places its cells. Where cells take more than one column, the
// columns of the first cell fix which columns hold cells, and x counts from the smallest: the
// cells found are then moved by -(smallest x), which only a second pass can know, so they are
// collected first. On a solid grid a layer marker line ends each layer: the rows after it are
// those of the next z, from y = 0.
template <typename Found>
void read_drawing(const char* function, std::string_view text, Grid grid, Found found)
{
    if (text.size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw LengthError(std::string("tazu::") + function,
            "a text of " + std::to_string(text.size())
                + " characters is too long for cell coordinates");
    const GridDescription& d = describe(grid);
    const bool layered = d.dimensions == 3;
    std::vector<std::pair<Index, char>> spread; // cells of a grid with column_step > 1
    std::int32_t phase = -1; // (column - line * row_indent) mod column_step of every cell
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int64_t line = 1; // of the text, for errors
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (layered && x == 0 && is_layer_marker(function, text, i, line)) {
            ++z;
            y = 0;
            ++line;
            i = std::min(text.find('\n', i), text.size());
            continue;
        }
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] == '\n'))) {
            if (c == '\n') {
                ++y;
                ++line;
                x = 0;
            }
            continue;
        }
        if (is_cell_character(c)) {
            if (d.column_step == 1) {
                found(Index(x, y, z), c);
            } else {
                // x + row_indent * (INT32_MAX - y) >= 0, so % gives the phase; the division
                // below rounds down.
                const std::int64_t across = std::int64_t(x) - std::int64_t(y) * d.row_indent
                    + std::int64_t(d.column_step) * (std::int64_t(1) << 32);
                const auto cell_phase = std::int32_t(across % d.column_step);
                if (phase < 0)
                    phase = cell_phase;
                if (cell_phase != phase)
                    throw DrawingError(function, line, std::int64_t(x) + 1,
                        quoted(c) + " stands between two " + d.cell_name
                            + "s: each line's cells stand " + std::to_string(d.column_step)
                            + " columns apart, each line one column right of the line above");
                spread.emplace_back(
                    Index(std::int32_t(across / d.column_step - (std::int64_t(1) << 32)), y), c);
            }
        } else if (c != '.' && c != ' ') {
            throw DrawingError(function, line, std::int64_t(x) + 1, "unexpected " + quoted(c));
        }
        ++x;
    }
    if (spread.empty())
        return;
    std::int32_t min_x = spread.front().first.x;
    for (const auto& [cell, c] : spread)
        min_x = std::min(min_x, cell.x);
    for (const auto& [cell, c] : spread)
        found(Index(cell.x - min_x, cell.y), c);
}

// The character a cell of the grid is drawn as; throws unless it is one that reads back as a cell.
char checked_label(const char* function, Grid grid, const Index& cell, char c)
{
    if (!is_cell_character(c))
        throw InvalidArgument(std::string("tazu::") + function,
            "cell " + to_string(grid, cell) + " is labelled " + quoted(c)
                + ", not '#', a letter or a digit");
    return c;
}

// Where cells take more than one column, a line shows `.` only for the cells of the grid that
// lie between its drawn ones: the columns between cells, and those before the first and after
// the last drawn cell, are spaces, as a person would type them.
void blank_outside_cells(std::string& text, std::uint64_t line_length, int column_step)
{
    for (std::size_t line = 0; line < text.size(); line += std::size_t(line_length)) {
        const std::size_t end = line + std::size_t(line_length) - 1;
        const std::size_t first = text.find_first_not_of('.', line);
        const std::size_t last = text.find_last_not_of('.', end - 1);
        for (std::size_t at = line; at < end; ++at) {
            const bool between_cells = first < end && at > first && at < last;
            const bool on_a_cell_column = (at - first) % std::size_t(column_step) == 0;
            if (text[at] == '.' && !(between_cells && on_a_cell_column))
                text[at] = ' ';
        }
    }
}

// The drawing of the cells, each drawn as the character label(cell) gives.
template <typename Cells, typename Label>
std::string draw(const char* function, const Cells& cells, Grid grid, Label label)
{
    if (cells.empty())
        return {};
    // Columns as the grid's description places the cells (see read_drawing).
    const GridDescription& d = describe(grid);
    const auto column_of = [&](const Index& cell) {
        return std::int64_t(cell.x) * d.column_step + std::int64_t(cell.y) * d.row_indent;
    };
    std::int64_t min_x = std::numeric_limits<std::int64_t>::max();
    std::int64_t min_y = min_x;
    std::int64_t min_column = min_x;
    std::int64_t max_column = std::numeric_limits<std::int64_t>::min();
    std::int64_t max_y = max_column;
    for (const auto& entry : cells) {
        const Index& cell = label.cell_of(entry);
        if (cell.z != 0)
            throw InvalidArgument(std::string("tazu::") + function,
                "cell " + to_string(cell) + " has a z other than 0, which a drawing cannot show");
        min_x = std::min<std::int64_t>(min_x, cell.x);
        min_y = std::min<std::int64_t>(min_y, cell.y);
        min_column = std::min(min_column, column_of(cell));
        max_column = std::max(max_column, column_of(cell));
        max_y = std::max<std::int64_t>(max_y, cell.y);
    }
    // The first column must be a move of the grid away from column 0: one earlier on the
    // triangle grid when the smallest x and y would turn the triangles over.
    const std::int64_t first_column
        = min_column - d.kind(Index(std::int32_t(min_x), std::int32_t(min_y)));
    const std::uint64_t line_length = std::uint64_t(max_column - first_column) + 2; // with "\n"
    const std::uint64_t rows = std::uint64_t(max_y - min_y) + 1;
    if (rows > std::string().max_size() / line_length)
        throw LengthError(std::string("tazu::") + function,
            "a drawing of " + std::to_string(rows) + " rows of " + std::to_string(line_length - 1)
                + " characters does not fit in a string");

    std::string text(std::size_t(rows * line_length), '.');
    for (std::uint64_t row = 0; row < rows; ++row) {
        text[std::size_t(row * line_length + line_length - 1)] = '\n';
    }
    for (const auto& entry : cells) {
        const Index& cell = label.cell_of(entry);
        const char c = checked_label(function, grid, cell, label.character_of(entry));
        text[std::size_t(std::uint64_t(cell.y - min_y) * line_length
            + std::uint64_t(column_of(cell) - first_column))]
            = c;
    }
    if (d.column_step > 1)
        blank_outside_cells(text, line_length, d.column_step);
    return text;
}

// The layers of solid cells, each drawn as the square grid draws a layer, all within the bounding
// box of every layer, so that a column is one x throughout, one after another from the smallest
// z, with a line of '-' between two layers.
template <typename Cells, typename Label>
std::string draw_layers(const char* function, const Cells& cells, Label label)
{
    if (cells.empty())
        return {};
    std::int64_t min[3], max[3];
    for (int axis = 0; axis < 3; ++axis) {
        min[axis] = std::numeric_limits<std::int64_t>::max();
        max[axis] = std::numeric_limits<std::int64_t>::min();
    }
    for (const auto& entry : cells) {
        const Index& cell = label.cell_of(entry);
        const std::int64_t at[3] = { cell.x, cell.y, cell.z };
        for (int axis = 0; axis < 3; ++axis) {
            min[axis] = std::min(min[axis], at[axis]);
            max[axis] = std::max(max[axis], at[axis]);
        }
    }
    const std::uint64_t line_length = std::uint64_t(max[0] - min[0]) + 2; // with "\n"
    const std::uint64_t rows = std::uint64_t(max[1] - min[1]) + 1;
    const std::uint64_t layers = std::uint64_t(max[2] - min[2]) + 1;
    // Each layer and the marker after it.
    const std::uint64_t layer_size = (rows + 1) * line_length;
    if (rows + 1 > std::string().max_size() / line_length / layers)
        throw LengthError(std::string("tazu::") + function,
            "a drawing of " + std::to_string(layers) + " layers of " + std::to_string(rows)
                + " rows of " + std::to_string(line_length - 1)
                + " characters does not fit in a string");
    std::string text(std::size_t(layers * layer_size - line_length), '.');
    for (std::uint64_t layer = 0; layer < layers; ++layer) {
        for (std::uint64_t row = 0; row <= rows; ++row) {
            const std::uint64_t start = layer * layer_size + row * line_length;
            if (start >= text.size())
                break;
            if (row == rows)
                std::fill_n(text.begin() + std::ptrdiff_t(start), line_length - 1, '-');
            text[std::size_t(start + line_length - 1)] = '\n';
        }
    }
    for (const auto& entry : cells) {
        const Index& cell = label.cell_of(entry);
        const char c = checked_label(function, Grid::cube, cell, label.character_of(entry));
        text[std::size_t(std::uint64_t(cell.z - min[2]) * layer_size
            + std::uint64_t(cell.y - min[1]) * line_length + std::uint64_t(cell.x - min[0]))]
            = c;
    }
    return text;
}

struct Hashes {
    static const Index& cell_of(const Index& cell) { return cell; }
    static char character_of(const Index&) { return '#'; }
};

struct Labels {
    template <typename Entry> static const Index& cell_of(const Entry& entry)
    {
        return entry.first;
    }
    template <typename Entry> static char character_of(const Entry& entry) { return entry.second; }
};

void require_plane(const char* function, Grid grid)
{
    if (describe(grid).dimensions != 2)
        throw InvalidArgument(std::string("tazu::") + function,
            "the " + to_string(grid)
                + " grid's cells differ in z, which an IndexSet does not keep apart: use "
                  "cell_set_from_text()");
}

} // namespace

DrawingError::DrawingError(
    const std::string& function, std::int64_t line, std::int64_t column, const std::string& fault)
    : InvalidArgument("tazu::" + function,
        "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + fault)
    , m_line(line)
    , m_column(column)
    , m_fault_at(std::string_view(what()).size() - fault.size())
{
}

IndexSet cells_from_text(std::string_view text) { return cells_from_text(text, Grid::square); }

IndexSet cells_from_text(std::string_view text, Grid grid)
{
    require_plane("cells_from_text", grid);
    IndexSet cells;
    read_drawing(
        "cells_from_text", text, grid, [&](const Index& cell, char) { cells.insert(cell); });
    return cells;
}

std::map<Index, char> labels_from_text(std::string_view text)
{
    return labels_from_text(text, Grid::square);
}

std::map<Index, char> labels_from_text(std::string_view text, Grid grid)
{
    require_plane("labels_from_text", grid);
    std::map<Index, char> labels;
    read_drawing(
        "labels_from_text", text, grid, [&](const Index& cell, char c) { labels[cell] = c; });
    return labels;
}

std::string text_of(const IndexSet& cells, Grid grid)
{
    return draw("text_of", cells, grid, Hashes {});
}

CellSet cell_set_from_text(std::string_view text, Grid grid)
{
    CellSet cells;
    read_drawing("cell_set_from_text", text, grid,
        [&](const Index& cell, char) { cells.emplace_hint(cells.end(), cell); });
    return cells;
}

std::map<Index, char, CellOrder> cell_labels_from_text(std::string_view text, Grid grid)
{
    std::map<Index, char, CellOrder> labels;
    read_drawing(
        "cell_labels_from_text", text, grid, [&](const Index& cell, char c) { labels[cell] = c; });
    return labels;
}

std::string text_of(const CellSet& cells, Grid grid)
{
    if (describe(grid).dimensions == 3)
        return draw_layers("text_of", cells, Hashes {});
    return draw("text_of", cells, grid, Hashes {});
}

std::string text_of(const std::map<Index, char, CellOrder>& labels, Grid grid)
{
    if (describe(grid).dimensions == 3)
        return draw_layers("text_of", labels, Labels {});
    return draw("text_of", labels, grid, Labels {});
}

std::string text_of(const std::map<Index, char>& labels, Grid grid)
{
    return draw("text_of", labels, grid, Labels {});
}

std::ostream& operator<<(std::ostream& out, const Piece& piece)
{
    return out << text_of(piece.index_list(), piece.grid());
}

std::ostream& operator<<(std::ostream& out, const Board& board)
{
    return out << text_of(board.cells(), board.grid());
}

std::ostream& operator<<(std::ostream& out, const CubePiece& piece)
{
    return out << text_of(piece.index_list(), Grid::cube);
}

std::ostream& operator<<(std::ostream& out, const CubeGridBoard& board)
{
    return out << text_of(board.cells(), Grid::cube);
}

} // namespace tazu
