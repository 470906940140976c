#include "drawing.h"

#include "board.h"
#include "piece.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>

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

// Calls found(cell, character) for each cell of the drawing, in reading order.
template <typename Found>
void read_drawing(const char* function, std::string_view text, Found found)
{
    if (text.size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw LengthError(std::string("tazu::") + function,
            "a text of " + std::to_string(text.size())
                + " characters is too long for cell coordinates");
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
        if (is_cell_character(c))
            found(Index(x, y), c);
        else if (c != '.' && c != ' ')
            throw DrawingError(
                function, std::int64_t(y) + 1, std::int64_t(x) + 1, "unexpected " + quoted(c));
        ++x;
    }
}

// The drawing of the cells, each drawn as the character label(cell) gives.
template <typename Cells, typename Label>
std::string draw(const char* function, const Cells& cells, Grid grid, Label label)
{
    if (cells.empty())
        return {};
    std::int64_t min_x = std::numeric_limits<std::int64_t>::max();
    std::int64_t min_y = min_x;
    std::int64_t max_x = std::numeric_limits<std::int64_t>::min();
    std::int64_t max_y = max_x;
    for (const auto& entry : cells) {
        const Index& cell = label.cell_of(entry);
        if (cell.z != 0)
            throw InvalidArgument(std::string("tazu::") + function,
                "cell " + to_string(cell) + " has a z other than 0, which a drawing cannot show");
        min_x = std::min<std::int64_t>(min_x, cell.x);
        min_y = std::min<std::int64_t>(min_y, cell.y);
        max_x = std::max<std::int64_t>(max_x, cell.x);
        max_y = std::max<std::int64_t>(max_y, cell.y);
    }
    // On the triangle grid the first column must be a move of the grid away from column 0.
    const std::int64_t first_x = grid == Grid::triangle ? min_x - ((min_x ^ min_y) & 1) : min_x;
    const std::uint64_t line_length = std::uint64_t(max_x - first_x) + 2; // with its "\n"
    const std::uint64_t rows = std::uint64_t(max_y - min_y) + 1;
    if (rows > std::string().max_size() / line_length)
        throw LengthError(std::string("tazu::") + function,
            "a drawing of " + std::to_string(rows) + " rows of " + std::to_string(line_length - 1)
                + " characters does not fit in a string");

    std::string text(std::size_t(rows * line_length), '.');
    for (std::uint64_t row = 0; row < rows; ++row)
        text[std::size_t(row * line_length + line_length - 1)] = '\n';
    for (const auto& entry : cells) {
        const Index& cell = label.cell_of(entry);
        const char c = label.character_of(entry);
        if (!is_cell_character(c))
            throw InvalidArgument(std::string("tazu::") + function,
                "cell " + to_string(cell) + " is labelled " + quoted(c)
                    + ", not '#', a letter or a digit");
        text[std::size_t(
            std::uint64_t(cell.y - min_y) * line_length + std::uint64_t(cell.x - first_x))]
            = c;
    }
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

IndexSet cells_from_text(std::string_view text)
{
    IndexSet cells;
    read_drawing("cells_from_text", text, [&](const Index& cell, char) { cells.insert(cell); });
    return cells;
}

std::map<Index, char> labels_from_text(std::string_view text)
{
    std::map<Index, char> labels;
    read_drawing("labels_from_text", text, [&](const Index& cell, char c) { labels[cell] = c; });
    return labels;
}

std::string text_of(const IndexSet& cells, Grid grid)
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
