#include "drawing.h"

#include "board.h"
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

// Calls found(cell, character) for each cell of the drawing, in reading order: character
// `column` of line `line` is cell (x, line) with column = x * column_step + line * row_indent,
// as the grid's description places its cells. Where cells take more than one column, the
// columns of the first cell fix which columns hold cells, and x counts from the smallest: the
// cells found are then moved by -(smallest x), which only a second pass can know, so they are
// collected first.
template <typename Found>
void read_drawing(const char* function, std::string_view text, Grid grid, Found found)
{
    if (text.size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw LengthError(std::string("tazu::") + function,
            "a text of " + std::to_string(text.size())
                + " characters is too long for cell coordinates");
    const GridDescription& d = describe(grid);
    std::vector<std::pair<Index, char>> spread; // cells of a grid with column_step > 1
    std::int32_t phase = -1; // (column - line * row_indent) mod column_step of every cell
    std::int32_t x = 0;
    std::int32_t y = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] == '\n'))) {
            if (c == '\n') {
                ++y;
                x = 0;
            }
            continue;
        }
        if (is_cell_character(c)) {
            if (d.column_step == 1) {
                found(Index(x, y), c);
            } else {
                // x + row_indent * (INT32_MAX - y) >= 0, so % gives the phase; the division
                // below rounds down.
                const std::int64_t across = std::int64_t(x) - std::int64_t(y) * d.row_indent
                    + std::int64_t(d.column_step) * (std::int64_t(1) << 32);
                const auto cell_phase = std::int32_t(across % d.column_step);
                if (phase < 0)
                    phase = cell_phase;
                if (cell_phase != phase)
                    throw DrawingError(function, std::int64_t(y) + 1, std::int64_t(x) + 1,
                        quoted(c) + " stands between two " + d.cell_name
                            + "s: each line's cells stand " + std::to_string(d.column_step)
                            + " columns apart, each line one column right of the line above");
                spread.emplace_back(
                    Index(std::int32_t(across / d.column_step - (std::int64_t(1) << 32)), y), c);
            }
        } else if (c != '.' && c != ' ') {
            throw DrawingError(
                function, std::int64_t(y) + 1, std::int64_t(x) + 1, "unexpected " + quoted(c));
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
        const char c = label.character_of(entry);
        if (!is_cell_character(c))
            throw InvalidArgument(std::string("tazu::") + function,
                "cell " + to_string(cell) + " is labelled " + quoted(c)
                    + ", not '#', a letter or a digit");
        text[std::size_t(std::uint64_t(cell.y - min_y) * line_length
            + std::uint64_t(column_of(cell) - first_column))]
            = c;
    }
    if (d.column_step > 1)
        blank_outside_cells(text, line_length, d.column_step);
    return text;
}

struct Hashes {
    static const Index& cell_of(const Index& cell) { return cell; }
    static char character_of(const Index&) { return '#'; }
};

struct Labels {
    static const Index& cell_of(const std::pair<const Index, char>& entry) { return entry.first; }
    static char character_of(const std::pair<const Index, char>& entry) { return entry.second; }
};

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
    std::map<Index, char> labels;
    read_drawing(
        "labels_from_text", text, grid, [&](const Index& cell, char c) { labels[cell] = c; });
    return labels;
}

std::string text_of(const IndexSet& cells, Grid grid)
{
    return draw("text_of", cells, grid, Hashes {});
}

std::string text_of(const CellSet& cells, Grid grid)
{
    return draw("text_of", cells, grid, Hashes {});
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

} // namespace tazu
