// Text drawings of pictures: each cell a character, its region's letter, so that a terminal or a
// plain text file shows pieces, boards and solutions. region_letters gives each region its
// character, preferring the region's own name so that the drawing reads without a legend; the
// triangle grid interleaves the triangles with their slanted edges, which tell up from down; the
// cube grid's layers stand side by side, each captioned with its z, so that a person can build
// the solid layer by layer.
#include "text_drawing.h"

#include "picture_extent.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace tazu {

namespace {

using detail::Extent;
using detail::extent_of;

bool is_letter_or_digit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char other_case(char c)
{
    if (c >= 'A' && c <= 'Z')
        return char(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z')
        return char(c - 'a' + 'A');
    return c;
}

// The characters a region may take, best first: its own letters and digits, each in both cases,
// then all others.
std::string letter_candidates(const std::string& name)
{
    std::string candidates;
    for (const char c : name) {
        if (is_letter_or_digit(c)) {
            candidates += c;
            candidates += other_case(c);
        }
    }
    candidates += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    return candidates;
}

// What each cell of the picture shows in text.
std::map<Index, char, CellOrder> cell_characters(const Picture& picture)
{
    std::map<Index, char, CellOrder> characters;
    for (const Index& cell : picture.empty_cells)
        characters[cell] = '.';
    const std::vector<char> letters = region_letters(picture.grid, picture.regions);
    for (std::size_t i = 0; i < picture.regions.size(); ++i)
        for (const Index& cell : picture.regions[i].cells)
            characters[cell] = letters[i];
    return characters;
}

void trim_and_end_line(std::string& line, std::string& text)
{
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
}

// Lines first ... last of characters placed by their position in the line, spaces between them;
// a line that holds none is empty.
using PlacedLines = std::map<std::int64_t, std::vector<std::pair<std::int64_t, char>>>;
std::string text_of_lines(const PlacedLines& lines, std::int64_t first, std::int64_t last)
{
    std::string text;
    for (std::int64_t y = first; y <= last; ++y) {
        std::string line;
        const auto found = lines.find(y);
        if (found != lines.end()) {
            for (const auto& [position, c] : found->second) {
                if (line.size() <= std::size_t(position))
                    line.resize(std::size_t(position) + 1, ' ');
                line[std::size_t(position)] = c;
            }
        }
        trim_and_end_line(line, text);
    }
    return text;
}

// The cube grid's picture: its layers side by side, from the smallest z, each drawn as the
// square grid draws a picture, under its caption "z=Z". Every layer spans the x and y of the
// whole picture, so that a column of a layer is one x throughout; the layers stand two spaces
// apart, each as wide as the widest of them and of the captions. A z without cells has no
// layer, so that the text grows with the cells and not with the distance between them.
std::string layers_side_by_side(const Picture& picture)
{
    const std::map<Index, char, CellOrder> characters = cell_characters(picture);
    if (characters.empty())
        return {};
    std::int64_t min_x = characters.begin()->first.x, max_x = min_x;
    std::int64_t min_y = characters.begin()->first.y, max_y = min_y;
    std::map<std::int32_t, std::string> captions; // by z; the layers that hold cells
    std::size_t widest = 0;
    for (const auto& [cell, c] : characters) {
        min_x = std::min<std::int64_t>(min_x, cell.x);
        max_x = std::max<std::int64_t>(max_x, cell.x);
        min_y = std::min<std::int64_t>(min_y, cell.y);
        max_y = std::max<std::int64_t>(max_y, cell.y);
        const std::string& caption
            = captions.emplace(cell.z, "z=" + std::to_string(cell.z)).first->second;
        widest = std::max(widest, caption.size());
    }
    const std::int64_t layer_width = std::max<std::int64_t>(max_x - min_x + 1, widest);
    const std::int64_t layer_step = layer_width + 2;
    std::map<std::int32_t, std::int64_t> layer_start;
    for (const auto& [z, caption] : captions)
        layer_start.emplace(z, std::int64_t(layer_start.size()) * layer_step);

    // Each line's characters by position (the captions' line first), as the plane grids' lines.
    PlacedLines lines;
    for (const auto& [z, caption] : captions)
        for (std::size_t i = 0; i < caption.size(); ++i)
            lines[min_y - 1].emplace_back(layer_start[z] + std::int64_t(i), caption[i]);
    for (const auto& [cell, c] : characters)
        lines[cell.y].emplace_back(layer_start[cell.z] + cell.x - min_x, c);
    return text_of_lines(lines, min_y - 1, max_y);
}

} // namespace

std::vector<char> region_letters(Grid grid, const std::vector<Region>& regions)
{
    std::vector<char> letters(regions.size(), '\0');
    std::set<char> taken;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const std::string& name = regions[i].name;
        if (name.size() == 1 && is_letter_or_digit(name[0]) && taken.insert(name[0]).second)
            letters[i] = name[0];
    }
    // Each cell's region, built once, when the characters first run out: regions without cells
    // leave it empty, so its emptiness does not tell whether it was built.
    std::map<Index, std::size_t, CellOrder> owner;
    bool owner_built = false;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        if (letters[i] != '\0')
            continue;
        const std::string candidates = letter_candidates(regions[i].name);
        for (const char c : candidates) {
            if (taken.insert(c).second) {
                letters[i] = c;
                break;
            }
        }
        if (letters[i] != '\0')
            continue;
        if (!owner_built) {
            for (std::size_t r = 0; r < regions.size(); ++r)
                for (const Index& cell : regions[r].cells)
                    owner.emplace(cell, r);
            owner_built = true;
        }
        std::set<char> beside;
        for (const Index& cell : regions[i].cells) {
            for_each_edge_neighbor(grid, cell, [&](const Index& neighbor) {
                const auto found = owner.find(neighbor);
                if (found != owner.end() && found->second != i)
                    beside.insert(letters[found->second]);
            });
        }
        letters[i] = candidates.back();
        for (const char c : candidates) {
            if (beside.count(c) == 0) {
                letters[i] = c;
                break;
            }
        }
    }
    return letters;
}

std::string text_drawing(const Picture& picture)
{
    if (describe(picture.grid).dimensions == 3)
        return layers_side_by_side(picture);
    const Extent extent = extent_of(picture);
    if (extent.empty())
        return {};
    const GridDescription& d = describe(picture.grid);
    // Where the kinds must show, each cell stands between its sides, which its row neighbors
    // share: cell characters at odd positions, sides at even ones.
    const bool with_sides = d.text_left_side[0] != '\0';
    // Each row's characters by position; a line is as long as its last character, so that a
    // picture of few cells far apart stays small.
    PlacedLines rows;
    for (const auto& [cell, c] : cell_characters(picture)) {
        std::vector<std::pair<std::int64_t, char>>& row = rows[cell.y];
        const std::int64_t column = detail::column_of(d, cell) - extent.min_column;
        if (!with_sides) {
            row.emplace_back(column, c);
            continue;
        }
        // The row neighbor's kind; wrapping at INT32_MAX keeps the parity that kind() reads.
        const Index right(std::int32_t(std::uint32_t(cell.x) + 1u), cell.y);
        row.emplace_back(2 * column, d.text_left_side[std::size_t(d.kind(cell))]);
        row.emplace_back(2 * column + 1, c);
        row.emplace_back(2 * column + 2, d.text_left_side[std::size_t(d.kind(right))]);
    }
    return text_of_lines(rows, extent.min_y, extent.max_y);
}

std::string text_drawing(const std::vector<Picture>& pictures)
{
    std::string text;
    for (const Picture& picture : pictures) {
        if (!text.empty())
            text += '\n';
        if (!picture.label.empty())
            text += picture.label + '\n';
        text += text_drawing(picture);
    }
    return text;
}

} // namespace tazu
