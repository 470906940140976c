// Fuzzes the text drawings of drawing.h: whatever cells_from_text reads, text_of draws back to a
// text that reads as the same cells moved by a translation of the grid (unchanged when they lie
// in normalized position), and labels_from_text reads the same cells with their characters.
// What it refuses is a DrawingError naming a line and column inside the input, at a character
// that no drawing holds.

#include "fuzz_support.h"

#include "drawing.h"
#include "grid.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

using tazu::DrawingError;
using tazu::Grid;
using tazu::Index;
using tazu::IndexSet;
using tazu::fuzz::check;
using tazu::fuzz::fail;

namespace {

bool is_cell_character(char c)
{
    return c == '#' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The input's lines as the format counts them: split at "\n", a "\r" before it dropped.
std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (end < text.size() && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == text.size())
            return lines;
        text.remove_prefix(end + 1);
    }
}

// The cells of the text by the format's definition: cell characters, by line and column.
std::map<Index, char> model_labels(const std::vector<std::string_view>& lines)
{
    std::map<Index, char> labels;
    for (std::size_t y = 0; y < lines.size(); ++y)
        for (std::size_t x = 0; x < lines[y].size(); ++x)
            if (is_cell_character(lines[y][x]))
                labels.emplace(Index(std::int32_t(x), std::int32_t(y)), lines[y][x]);
    return labels;
}

// Whether `moved` is `cells` moved by one translation of grid.
bool is_translated(Grid grid, const IndexSet& cells, const IndexSet& moved)
{
    if (cells.size() != moved.size())
        return false;
    if (cells.empty())
        return true;
    const Index offset(moved.begin()->x - cells.begin()->x, moved.begin()->y - cells.begin()->y);
    if (!tazu::is_translation(grid, offset))
        return false;
    IndexSet shifted;
    for (const Index& cell : cells)
        shifted.emplace(cell.x + offset.x, cell.y + offset.y);
    return shifted == moved;
}

bool is_normalized(Grid grid, const IndexSet& cells)
{
    int min_x = INT_MAX;
    int min_y = INT_MAX;
    for (const Index& cell : cells) {
        min_x = std::min(min_x, cell.x);
        min_y = std::min(min_y, cell.y);
    }
    return min_y == 0 && (min_x == 0 || (grid == Grid::triangle && min_x == 1));
}

void check_refusal(const DrawingError& error, const std::vector<std::string_view>& lines)
{
    const std::int64_t line = error.line();
    const std::int64_t column = error.column();
    if (line < 1 || line > std::int64_t(lines.size()))
        fail("line " + std::to_string(line) + " outside the input's " + std::to_string(lines.size())
            + " lines: " + error.what());
    const std::string_view text = lines[std::size_t(line - 1)];
    // A "\r" not before a "\n" stays in its line, and is what the reader refuses.
    if (column < 1 || column > std::int64_t(text.size()))
        fail("column " + std::to_string(column) + " outside line " + std::to_string(line) + " of "
            + std::to_string(text.size()) + " bytes: " + error.what());
    const char c = text[std::size_t(column - 1)];
    if (is_cell_character(c) || c == '.' || c == ' ')
        fail(std::string("refused a character that drawings hold: ") + error.what());
    const std::string prefix = "tazu::cells_from_text: line " + std::to_string(line) + ", column "
        + std::to_string(column) + ": ";
    if (std::string(error.what()).rfind(prefix, 0) != 0)
        fail(std::string("what() does not start with \"") + prefix + "\": " + error.what());
}

void check_round_trip(Grid grid, const IndexSet& cells)
{
    const std::string drawing = tazu::text_of(cells, grid);
    if (cells.empty()) {
        check(drawing.empty(), "no cells must draw as \"\"");
        return;
    }
    const IndexSet again = tazu::cells_from_text(drawing);
    if (!is_translated(grid, cells, again))
        fail("the drawing\n" + drawing + "reads back as other cells");
    if (is_normalized(grid, cells) && again != cells)
        fail("normalized cells moved on the way through\n" + drawing);
    check(is_normalized(grid, again), "a drawing read back gives cells in normalized position");
    check(tazu::text_of(again, grid) == drawing, "drawing the cells read back changes the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Grid grid = (data[0] & 1) != 0 ? Grid::triangle : Grid::square;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::string_view> lines = lines_of(text);

    IndexSet cells;
    try {
        cells = tazu::cells_from_text(text);
    } catch (const DrawingError& error) {
        check_refusal(error, lines);
        try {
            (void)tazu::labels_from_text(text);
            fail("labels_from_text reads what cells_from_text refuses");
        } catch (const DrawingError& again) {
            check(again.line() == error.line() && again.column() == error.column(),
                "labels_from_text refuses at another place");
        }
        return 0;
    } catch (const std::exception& error) {
        fail(std::string("cells_from_text threw another type: ") + error.what());
    }

    const std::map<Index, char> expected = model_labels(lines);
    IndexSet expected_cells;
    for (const auto& [cell, label] : expected)
        expected_cells.insert(cell);
    if (cells != expected_cells)
        fail("cells_from_text read other cells than the text holds");
    const std::map<Index, char> labels = tazu::labels_from_text(text);
    check(labels == expected, "labels_from_text read other cells or characters");

    check_round_trip(grid, cells);

    // The labels drawn back read back as the same characters, moved as the cells are.
    const std::string labelled = tazu::text_of(labels, grid);
    check(labelled.size() == tazu::text_of(cells, grid).size(),
        "a labelled drawing differs in size from the plain one");
    const std::map<Index, char> labels_again = tazu::labels_from_text(labelled);
    IndexSet cells_again;
    for (const auto& [cell, label] : labels_again)
        cells_again.insert(cell);
    check(is_translated(grid, cells, cells_again), "labels drawn back read as other cells");
    if (!labels.empty()) {
        const int dx = labels_again.begin()->first.x - labels.begin()->first.x;
        const int dy = labels_again.begin()->first.y - labels.begin()->first.y;
        for (const auto& [cell, label] : labels)
            if (labels_again.at(Index(cell.x + dx, cell.y + dy)) != label)
                fail("a label changed on the way through its drawing");
    }
    return 0;
}
