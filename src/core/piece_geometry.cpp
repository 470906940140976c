#include "piece_geometry.h"

#include "error.h"

#include <algorithm>

namespace tazu::detail {

namespace {

// The first cell, in the set's order, that no path of edge neighbors within cells joins to the
// first one; nullptr when the cells are connected.
template <typename Cells> const Index* first_cut_off(Grid grid, const Cells& cells)
{
    Cells reached { *cells.begin() };
    std::vector<Index> frontier { *cells.begin() };
    while (!frontier.empty()) {
        const Index cell = frontier.back();
        frontier.pop_back();
        for_each_edge_neighbor(grid, cell, [&](const Index& neighbor) {
            if (cells.count(neighbor) && reached.insert(neighbor).second)
                frontier.push_back(neighbor);
        });
    }
    if (reached.size() == cells.size())
        return nullptr;
    const auto cut_off = std::mismatch(cells.begin(), cells.end(), reached.begin(), reached.end());
    return &*cut_off.first;
}

} // namespace

template <typename Cells>
Cells checked_piece_cells(
    Grid grid, const Cells& cells, const char* piece_class, const char* cell_name)
{
    const std::string name = cell_name;
    if (cells.empty())
        throw InvalidArgument(piece_class, "a piece needs at least one " + name);
    for (const Index& cell : cells)
        if (cell.z != 0 && describe(grid).dimensions == 2)
            throw InvalidArgument(
                piece_class, to_string(cell) + " is not a " + name + " of the grid (z must be 0)");
    // Neighbors share an edge on a plane grid, a face on a solid one.
    const std::string joint = describe(grid).dimensions == 3 ? "face" : "edge";
    if (const Index* cut_off = first_cut_off(grid, cells))
        throw InvalidArgument(piece_class,
            "the " + name + "s are not " + joint + "-connected: " + to_string(grid, *cut_off)
                + " cannot be reached from " + to_string(grid, *cells.begin()));
    // Connected, so the cells span less than 2^31 in each direction and normalize safely.
    return normalized(grid, cells);
}

template <typename Cells>
std::vector<Index> normalized_image(Grid grid, int symmetry, const Cells& cells)
{
    std::vector<Index> image;
    if (cells.empty())
        return image;
    image.reserve(cells.size());
    for (const Index& cell : cells)
        image.push_back(transformed(grid, symmetry, cell));
    const auto by_y = [](const Index& a, const Index& b) { return a.y < b.y; };
    const auto by_z = [](const Index& a, const Index& b) { return a.z < b.z; };
    const std::int32_t min_x = std::min_element(image.begin(), image.end())->x;
    const std::int32_t min_y = std::min_element(image.begin(), image.end(), by_y)->y;
    // The plane grids' cells keep z == 0.
    const std::int32_t min_z = std::min_element(image.begin(), image.end(), by_z)->z;
    for (Index& cell : image)
        cell = Index(normalized(grid, cell, min_x, min_y), 0, 0, -min_z);
    std::sort(image.begin(), image.end(), CellOrder());
    return image;
}

template <typename Cells> void apply_symmetry(Grid grid, int symmetry, Cells& cells)
{
    cells = to_set<Cells>(normalized_image(grid, symmetry, cells));
}

template <typename Cells> bool same_cells(const std::vector<Index>& sorted, const Cells& cells)
{
    return std::equal(sorted.begin(), sorted.end(), cells.begin(), cells.end());
}

template <typename Cells> Cells to_set(const std::vector<Index>& sorted)
{
    Cells result;
    for (const Index& cell : sorted)
        result.emplace_hint(result.end(), cell);
    return result;
}

template <typename Cells> bool same_shape(Grid grid, const Cells& a, const Cells& b, int symmetries)
{
    if (a.size() != b.size())
        return false;
    for (int symmetry = 0; symmetry < symmetries; ++symmetry)
        if (same_cells(normalized_image(grid, symmetry, a), b))
            return true;
    return false;
}

namespace {

void orientation_key(const std::vector<Index>& normalized, std::vector<std::int32_t>& key)
{
    std::int32_t bottom_row = 0;
    std::int32_t last_layer = 0;
    for (const Index& cell : normalized) {
        bottom_row = std::max(bottom_row, cell.y);
        last_layer = std::max(last_layer, cell.z);
    }
    const auto in_row = [&](std::int32_t row) {
        return std::int32_t(std::count_if(normalized.begin(), normalized.end(),
            [row](const Index& cell) { return cell.y == row; }));
    };
    const auto size = std::int32_t(normalized.size());
    key.assign({ last_layer, bottom_row, size - in_row(0), size - in_row(bottom_row) });
    for (const Index& cell : normalized) {
        key.push_back(cell.x);
        key.push_back(cell.y);
        key.push_back(cell.z);
    }
}

} // namespace

template <typename Cells>
std::vector<std::int32_t> canonical_key(Grid grid, const Cells& cells, int symmetries)
{
    std::vector<std::int32_t> key;
    std::vector<std::int32_t> smallest;
    for (int symmetry = 0; symmetry < symmetries; ++symmetry) {
        orientation_key(normalized_image(grid, symmetry, cells), key);
        if (symmetry == 0 || key < smallest)
            smallest.swap(key);
    }
    return smallest;
}

template <typename Cells> bool shape_less(Grid grid, const Cells& a, const Cells& b, int symmetries)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return canonical_key(grid, a, symmetries) < canonical_key(grid, b, symmetries);
}

template <typename Cells> std::int32_t orientation_count(Grid grid, const Cells& cells)
{
    int keeping = 0;
    for (int symmetry = 0; symmetry < symmetry_count(grid); ++symmetry)
        keeping += same_cells(normalized_image(grid, symmetry, cells), cells) ? 1 : 0;
    return symmetry_count(grid) / keeping;
}

template <typename Cells>
std::vector<Cells> orientation_cells(Grid grid, const Cells& cells, Freedom freedom)
{
    const int symmetries = freedom == Freedom::free ? symmetry_count(grid)
        : freedom == Freedom::one_sided             ? turn_count(grid)
                                                    : 1;
    std::vector<Cells> images { cells };
    for (int symmetry = 1; symmetry < symmetries; ++symmetry) {
        const std::vector<Index> image = normalized_image(grid, symmetry, cells);
        if (std::none_of(images.begin(), images.end(),
                [&](const Cells& known) { return same_cells(image, known); }))
            images.push_back(to_set<Cells>(image));
    }
    return images;
}

// The instantiations for both sets. A type cannot stand in parentheses here, as the check of
// macro arguments asks.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TAZU_PIECE_GEOMETRY_FOR(Cells)                                                             \
    template Cells checked_piece_cells(Grid, const Cells&, const char*, const char*);              \
    template std::vector<Index> normalized_image(Grid, int, const Cells&);                         \
    template void apply_symmetry(Grid, int, Cells&);                                               \
    template bool same_cells(const std::vector<Index>&, const Cells&);                             \
    template Cells to_set(const std::vector<Index>&);                                              \
    template bool same_shape(Grid, const Cells&, const Cells&, int);                               \
    template std::vector<std::int32_t> canonical_key(Grid, const Cells&, int);                     \
    template bool shape_less(Grid, const Cells&, const Cells&, int);                               \
    template std::int32_t orientation_count(Grid, const Cells&);                                   \
    template std::vector<Cells> orientation_cells(Grid, const Cells&, Freedom);
// NOLINTEND(bugprone-macro-parentheses)

TAZU_PIECE_GEOMETRY_FOR(IndexSet)
TAZU_PIECE_GEOMETRY_FOR(CellSet)

} // namespace tazu::detail
