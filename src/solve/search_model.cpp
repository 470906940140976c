#include "search_model.h"

#include "cell_order.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace tazu::detail {

namespace {

std::string cell_text(const Index& cell)
{
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// The order in which the search fills the board: along its short side, so that the first empty
// cell has few cells around it that are still open. A triangle is half as wide as a square and
// a row of triangles sqrt(3) / 2 as high.
std::vector<Index> search_order(Grid grid, const IndexSet& board)
{
    std::vector<Index> cells(board.begin(), board.end()); // by x, then y
    if (cells.empty())
        return cells;
    std::int64_t min_x = cells.front().x, max_x = cells.back().x;
    std::int64_t min_y = cells.front().y, max_y = min_y;
    for (const Index& cell : cells) {
        min_y = std::min<std::int64_t>(min_y, cell.y);
        max_y = std::max<std::int64_t>(max_y, cell.y);
    }
    double width = double(max_x - min_x + 1);
    double height = double(max_y - min_y + 1);
    if (grid == Grid::triangle) {
        width = (width + 1) / 2;
        height *= 0.8660254037844386;
    }
    if (height > width) // fill row by row
        std::stable_sort(cells.begin(), cells.end(),
            [](const Index& a, const Index& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    return cells;
}

// Cell numbers by position: a table over the bounding box when it is not much larger than the
// board, else a sorted map.
class CellNumbers {
public:
    static constexpr std::uint32_t none = ~std::uint32_t(0);

    explicit CellNumbers(const std::vector<Index>& cells)
    {
        if (cells.empty())
            return;
        m_min_x = m_max_x = cells.front().x;
        m_min_y = m_max_y = cells.front().y;
        for (const Index& cell : cells) {
            m_min_x = std::min<std::int64_t>(m_min_x, cell.x);
            m_max_x = std::max<std::int64_t>(m_max_x, cell.x);
            m_min_y = std::min<std::int64_t>(m_min_y, cell.y);
            m_max_y = std::max<std::int64_t>(m_max_y, cell.y);
        }
        const std::int64_t area = (m_max_x - m_min_x + 1) * (m_max_y - m_min_y + 1);
        m_dense = area <= std::int64_t(16 * cells.size() + 4096);
        if (m_dense)
            m_table.assign(std::size_t(area), none);
        for (std::uint32_t number = 0; number < cells.size(); ++number) {
            if (m_dense)
                m_table[slot(cells[number].x, cells[number].y)] = number;
            else
                m_map.emplace(std::make_pair(cells[number].x, cells[number].y), number);
        }
    }

    std::uint32_t find(std::int64_t x, std::int64_t y) const
    {
        if (x < m_min_x || x > m_max_x || y < m_min_y || y > m_max_y)
            return none;
        if (m_dense)
            return m_table[slot(x, y)];
        const auto found = m_map.find(std::make_pair(x, y));
        return found == m_map.end() ? none : found->second;
    }

private:
    std::size_t slot(std::int64_t x, std::int64_t y) const
    {
        return std::size_t((y - m_min_y) * (m_max_x - m_min_x + 1) + (x - m_min_x));
    }

    std::int64_t m_min_x = 0, m_max_x = -1, m_min_y = 0, m_max_y = -1;
    bool m_dense = true;
    std::vector<std::uint32_t> m_table;
    std::map<std::pair<std::int64_t, std::int64_t>, std::uint32_t> m_map;
};

// A piece's shape up to translation: its cells relative to the first one, and on the triangle
// grid whether the first one points down (a translation keeps every triangle's direction).
struct Shape {
    int parity;
    std::vector<std::pair<std::int64_t, std::int64_t>> offsets;
    bool operator<(const Shape& other) const
    {
        return std::tie(parity, offsets) < std::tie(other.parity, other.offsets);
    }
};

std::set<Shape> orientations(Grid grid, const IndexSet& cells, Freedom freedom)
{
    const int count = freedom == Freedom::free ? symmetry_count(grid)
        : freedom == Freedom::one_sided        ? turn_count(grid)
                                               : 1;
    std::set<Shape> shapes;
    for (int symmetry = 0; symmetry < count; ++symmetry) {
        IndexSet image;
        for (const Index& cell : cells)
            image.insert(transformed(grid, symmetry, cell));
        const Index& anchor = *image.begin();
        Shape shape { grid == Grid::triangle ? int((anchor.x ^ anchor.y) & 1) : 0, {} };
        for (const Index& cell : image)
            shape.offsets.emplace_back(
                std::int64_t(cell.x) - anchor.x, std::int64_t(cell.y) - anchor.y);
        shapes.insert(std::move(shape));
    }
    return shapes;
}

// +1 for a cell of one colour, -1 for the other: the checkerboard colouring of the square grid,
// up and down triangles on the triangle grid.
int colour(const Index& cell) { return ((cell.x ^ cell.y) & 1) == 0 ? 1 : -1; }

// Whether some choice of one option per copy (or of none, for a piece that may be left over)
// reaches the target. An option is a (cells, colour balance) pair of a piece. The table is
// indexed by [cells][balance + cell_count]; no answer (true) when it would be too large to check.
bool balance_reachable(const std::vector<std::vector<std::pair<int, int>>>& options,
    const std::vector<unsigned>& copies, bool leftover, int cell_count, int target_balance)
{
    const std::size_t width = std::size_t(2 * cell_count + 1);
    const std::size_t rows = leftover ? std::size_t(cell_count + 1) : 1;
    std::uint64_t work = 0;
    for (std::size_t group = 0; group < options.size(); ++group)
        work += std::uint64_t(copies[group]) * options[group].size() * width * rows;
    if (work > 50'000'000)
        return true;
    std::vector<char> reachable(width * rows, 0), next;
    reachable[std::size_t(cell_count)] = 1; // no cells, balance 0
    for (std::size_t group = 0; group < options.size(); ++group) {
        for (unsigned copy = 0; copy < copies[group]; ++copy) {
            next.assign(reachable.size(), 0);
            if (leftover)
                next = reachable;
            for (std::size_t row = 0; row < rows; ++row)
                for (std::size_t column = 0; column < width; ++column) {
                    if (!reachable[row * width + column])
                        continue;
                    for (const auto& [cells, balance] : options[group]) {
                        const std::size_t to_row = leftover ? row + std::size_t(cells) : 0;
                        const std::int64_t to_column = std::int64_t(column) + balance;
                        if (to_row < rows && to_column >= 0 && to_column < std::int64_t(width))
                            next[to_row * width + std::size_t(to_column)] = 1;
                    }
                }
            reachable.swap(next);
        }
    }
    const std::size_t row = leftover ? std::size_t(cell_count) : 0;
    return reachable[row * width + std::size_t(cell_count + target_balance)] != 0;
}

// Whether some choice of copies, at most copies[group] of each, has exactly cell_count cells:
// per piece, a cell total is reachable when one of the last copies[group] totals before it in
// steps of the piece's area was reachable, which one pass over each step's residue tells.
bool area_reachable(const std::vector<std::size_t>& areas, const std::vector<unsigned>& copies,
    std::size_t cell_count)
{
    std::vector<char> reachable(cell_count + 1, 0);
    reachable[0] = 1;
    for (std::size_t group = 0; group < areas.size(); ++group) {
        const std::size_t area = areas[group];
        if (copies[group] == 0 || area == 0 || area > cell_count)
            continue;
        for (std::size_t residue = 0; residue < area; ++residue) {
            std::size_t last = ~std::size_t(0); // steps since the last reachable total
            for (std::size_t total = residue; total <= cell_count; total += area) {
                if (reachable[total])
                    last = 0;
                else if (last <= copies[group])
                    reachable[total] = 1;
                if (last != ~std::size_t(0))
                    ++last;
            }
        }
    }
    return reachable[cell_count] != 0;
}

std::string colour_message(Grid grid, std::size_t cell_count, int board_balance)
{
    const std::size_t first = std::size_t((std::int64_t(cell_count) + board_balance) / 2);
    const std::size_t second = cell_count - first;
    if (grid == Grid::triangle)
        return "the board has " + std::to_string(first) + " triangles pointing up and "
            + std::to_string(second)
            + " pointing down, a difference that no choice of the pieces' orientations makes";
    return "the board has " + std::to_string(first) + " cells of one checkerboard colour and "
        + std::to_string(second)
        + " of the other, a difference that no placement of the pieces makes";
}

int balance_of(const IndexSet& cells)
{
    int balance = 0;
    for (const Index& cell : cells)
        balance += colour(cell);
    return balance;
}

// The checks on the pieces' areas, which need neither placements nor the board's shape; `usable`
// counts the copies of each piece that may be placed (none of a piece larger than the board).
std::optional<std::string> area_impossibility(
    const PuzzleInput& input, std::size_t n, const std::vector<unsigned>& usable)
{
    std::vector<std::size_t> areas;
    std::size_t total = 0, usable_total = 0;
    for (std::size_t group = 0; group < input.pieces.size(); ++group) {
        areas.push_back(input.pieces[group].cells.size());
        total += areas[group] * input.pieces[group].copies;
        usable_total += areas[group] * usable[group];
    }
    const std::string board_cells = "the board has " + std::to_string(n) + " cells";
    if (!input.leftover && total != n)
        return "the pieces cover " + std::to_string(total) + " cells, " + board_cells;
    if (input.leftover && total < n)
        return "the pieces cover only " + std::to_string(total) + " cells, " + board_cells;
    for (std::size_t group = 0; group < input.pieces.size(); ++group)
        if (!input.leftover && usable[group] == 0)
            return "piece " + std::to_string(group) + " (" + std::to_string(areas[group])
                + " cells) fits nowhere on the board";
    if (usable_total < n)
        return "the pieces that fit somewhere cover only " + std::to_string(usable_total)
            + " cells, " + board_cells;
    if (input.leftover && !area_reachable(areas, usable, n))
        return "no choice of the pieces covers exactly " + std::to_string(n) + " cells";
    return std::nullopt;
}

// Whether some choice of the pieces' colour balances (balances[group]: what one copy of the
// piece can cover) matches the board's; usable copies as for the areas.
std::optional<std::string> colour_impossibility(const PuzzleInput& input,
    const std::vector<std::set<int>>& balances, const std::vector<unsigned>& usable, std::size_t n)
{
    std::vector<std::vector<std::pair<int, int>>> options(balances.size());
    for (std::size_t group = 0; group < balances.size(); ++group)
        for (int balance : balances[group])
            options[group].emplace_back(int(input.pieces[group].cells.size()), balance);
    const int board_balance = balance_of(input.board);
    if (!balance_reachable(options, usable, input.leftover, int(n), board_balance))
        return colour_message(input.grid, n, board_balance);
    return std::nullopt;
}

// The checks that need no placements: the areas, with the pieces larger than the board left
// out, and, where asked, the colours that each orientation of each piece can cover anywhere.
std::optional<std::string> impossibility_before_placements(
    const PuzzleInput& input, const std::vector<std::set<Shape>>& shapes, bool colours)
{
    const std::size_t n = input.board.size();
    std::vector<unsigned> usable;
    for (const auto& piece : input.pieces)
        usable.push_back(piece.cells.size() <= n ? piece.copies : 0);
    if (auto why = area_impossibility(input, n, usable))
        return why;
    if (!colours)
        return std::nullopt;
    // A translation on the square grid may swap the colours; on the triangle grid it keeps them.
    std::vector<std::set<int>> balances(input.pieces.size());
    for (std::size_t group = 0; group < input.pieces.size(); ++group)
        for (const Shape& shape : shapes[group]) {
            int balance = 0;
            for (const auto& [dx, dy] : shape.offsets)
                balance += colour(Index(std::int32_t(shape.parity + dx), std::int32_t(dy)));
            balances[group].insert(balance);
            if (input.grid == Grid::square)
                balances[group].insert(-balance);
        }
    return colour_impossibility(input, balances, usable, n);
}

// The checks on the placements made: pieces and cells that no placement takes, and the colours.
std::optional<std::string> impossibility(const PuzzleInput& input, const SearchModel& model)
{
    const std::size_t n = model.cell_count;
    const std::size_t groups = model.group_count;
    std::vector<unsigned> usable(groups);
    for (std::size_t group = 0; group < groups; ++group) {
        const bool fits = model.first_of_group[group + 1] > model.first_of_group[group];
        usable[group] = fits ? input.pieces[group].copies : 0;
    }
    if (auto why = area_impossibility(input, n, usable))
        return why;

    std::vector<char> covered(n, 0);
    for (std::uint32_t cell : model.placement_cells)
        covered[cell] = 1;
    for (std::size_t cell = 0; cell < n; ++cell)
        if (!covered[cell])
            return "no piece can cover cell " + cell_text(model.cells[cell]);

    std::vector<std::set<int>> balances(groups);
    for (std::size_t group = 0; group < groups; ++group)
        for (std::uint32_t p = model.first_of_group[group]; p < model.first_of_group[group + 1];
             ++p) {
            int balance = 0;
            for (std::uint32_t i = model.placement_begin[p]; i < model.placement_begin[p + 1]; ++i)
                balance += colour(model.cells[model.placement_cells[i]]);
            balances[group].insert(balance);
        }
    return colour_impossibility(input, balances, usable, n);
}

void add_placements(const PuzzleInput& input, const std::vector<std::set<Shape>>& shapes,
    const CellNumbers& numbers, SearchModel& model)
{
    model.first_of_group.push_back(0);
    model.placement_begin.push_back(0);
    for (std::uint32_t group = 0; group < model.group_count; ++group) {
        std::vector<std::vector<std::uint32_t>> placements;
        for (const Shape& shape : shapes[group]) {
            if (shape.offsets.size() > model.cell_count)
                break;
            for (const Index& anchor : model.cells) {
                if (input.grid == Grid::triangle && int((anchor.x ^ anchor.y) & 1) != shape.parity)
                    continue;
                std::vector<std::uint32_t> cells;
                for (const auto& [dx, dy] : shape.offsets) {
                    const std::uint32_t number = numbers.find(anchor.x + dx, anchor.y + dy);
                    if (number == CellNumbers::none)
                        break;
                    cells.push_back(number);
                }
                if (cells.size() != shape.offsets.size())
                    continue;
                std::sort(cells.begin(), cells.end());
                placements.push_back(std::move(cells));
            }
        }
        std::sort(placements.begin(), placements.end());
        for (const auto& cells : placements) {
            model.placement_cells.insert(model.placement_cells.end(), cells.begin(), cells.end());
            model.placement_begin.push_back(std::uint32_t(model.placement_cells.size()));
            model.placement_group.push_back(group);
        }
        model.first_of_group.push_back(std::uint32_t(model.placement_group.size()));
    }
}

// The board's symmetries, as images of placements, the full ones first (see SearchModel). A
// symmetry may exchange pieces whose placements it exchanges (a piece and its mirror image,
// one-sided); pieces with the same placements (the same shape given twice) keep their order.
// A symmetry under which no placement has an image maps no solution: it is left out.
void add_symmetries(const PuzzleInput& input, const CellNumbers& numbers, SearchModel& model)
{
    const std::uint32_t groups = model.group_count;
    const auto placements_of = [&](std::uint32_t group) {
        return model.first_of_group[group + 1] - model.first_of_group[group];
    };
    const auto same_placements = [&](std::uint32_t a, std::uint32_t b) {
        const auto range = [&](std::uint32_t group) {
            return std::make_pair(model.placement_begin[model.first_of_group[group]],
                model.placement_begin[model.first_of_group[group + 1]]);
        };
        const auto [a_begin, a_end] = range(a);
        const auto [b_begin, b_end] = range(b);
        return placements_of(a) == placements_of(b)
            && std::equal(model.placement_cells.begin() + a_begin,
                model.placement_cells.begin() + a_end, model.placement_cells.begin() + b_begin,
                model.placement_cells.begin() + b_end);
    };
    // Classes of groups with the same placements; each class is named by its first group.
    std::vector<std::vector<std::uint32_t>> classes;
    std::vector<std::uint32_t> class_of(groups);
    for (std::uint32_t group = 0; group < groups; ++group) {
        if (placements_of(group) == 0)
            continue;
        auto found = std::find_if(classes.begin(), classes.end(),
            [&](const auto& members) { return same_placements(members.front(), group); });
        if (found == classes.end()) {
            classes.push_back({ group });
            class_of[group] = std::uint32_t(classes.size() - 1);
        } else {
            found->push_back(group);
            class_of[group] = std::uint32_t(found - classes.begin());
        }
    }
    // Placements by the hash of their cells, each as (class, index in its group's placements).
    const auto hash_of = [](const std::uint32_t* cells, std::size_t count) {
        std::uint64_t hash = 0xcbf29ce484222325u;
        for (std::size_t i = 0; i < count; ++i)
            hash = (hash ^ cells[i]) * 0x100000001b3u;
        return hash;
    };
    std::unordered_multimap<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>> lookup;
    for (std::uint32_t c = 0; c < classes.size(); ++c) {
        const std::uint32_t group = classes[c].front();
        for (std::uint32_t p = model.first_of_group[group]; p < model.first_of_group[group + 1];
             ++p) {
            const std::uint32_t* cells = &model.placement_cells[model.placement_begin[p]];
            lookup.emplace(hash_of(cells, model.placement_begin[p + 1] - model.placement_begin[p]),
                std::make_pair(c, p - model.first_of_group[group]));
        }
    }
    const auto find = [&](const std::vector<std::uint32_t>& cells)
        -> std::optional<std::pair<std::uint32_t, std::uint32_t>> {
        const auto [first, last] = lookup.equal_range(hash_of(cells.data(), cells.size()));
        for (auto entry = first; entry != last; ++entry) {
            const auto [c, index] = entry->second;
            const std::uint32_t p = model.first_of_group[classes[c].front()] + index;
            if (std::equal(cells.begin(), cells.end(),
                    model.placement_cells.begin() + model.placement_begin[p],
                    model.placement_cells.begin() + model.placement_begin[p + 1]))
                return entry->second;
        }
        return std::nullopt;
    };

    const std::size_t placements = model.placement_count();
    std::vector<std::uint32_t> full, partial; // images, symmetry after symmetry
    std::vector<std::uint32_t> image(placements);
    std::vector<std::uint32_t> cells;
    for (const BoardSymmetry& symmetry : input.symmetries) {
        std::vector<std::uint32_t> permutation(model.cell_count);
        bool on_board = true, identity = true;
        for (std::uint32_t cell = 0; cell < model.cell_count && on_board; ++cell) {
            const Index to = transformed(input.grid, symmetry, model.cells[cell]);
            permutation[cell] = numbers.find(to.x, to.y);
            on_board = permutation[cell] != CellNumbers::none && to.z == 0;
            identity = identity && permutation[cell] == cell;
        }
        if (!on_board || identity)
            continue;
        // The placements of a class map onto those of one class (the image of their shape), or
        // onto none: member k of the one onto member k of the other, when both have as many.
        std::fill(image.begin(), image.end(), SearchModel::no_image);
        bool maps_all = true;
        for (std::uint32_t c = 0; c < classes.size(); ++c) {
            const std::uint32_t group = classes[c].front();
            for (std::uint32_t i = 0; i < placements_of(group); ++i) {
                const std::uint32_t p = model.first_of_group[group] + i;
                cells.clear();
                for (std::uint32_t j = model.placement_begin[p]; j < model.placement_begin[p + 1];
                     ++j)
                    cells.push_back(permutation[model.placement_cells[j]]);
                std::sort(cells.begin(), cells.end());
                const auto found = find(cells);
                const auto& from = classes[c];
                if (!found || classes[found->first].size() != from.size()) {
                    maps_all = false;
                    continue;
                }
                const auto& to = classes[found->first];
                for (std::size_t member = 0; member < from.size(); ++member) {
                    maps_all = maps_all
                        && input.pieces[from[member]].copies == input.pieces[to[member]].copies;
                    image[model.first_of_group[from[member]] + i]
                        = model.first_of_group[to[member]] + found->second;
                }
            }
        }
        if (std::all_of(image.begin(), image.end(),
                [](std::uint32_t p) { return p == SearchModel::no_image; }))
            continue;
        auto& target = maps_all ? full : partial;
        target.insert(target.end(), image.begin(), image.end());
    }
    model.full_symmetry_count = std::uint32_t(full.size() / std::max<std::size_t>(placements, 1));
    model.symmetry_count = std::uint32_t(
        model.full_symmetry_count + partial.size() / std::max<std::size_t>(placements, 1));
    model.image = std::move(full);
    model.image.insert(model.image.end(), partial.begin(), partial.end());
}

// Pieces of one copy that every full symmetry maps onto itself are decided first, each restricted
// to one placement per orbit under the full symmetries: the symmetric copies of the whole search
// below are never visited. A solution holding a representative with a non-trivial stabilizer
// must be the least of its images under the stabilizer. Without pieces left over, the best such
// piece alone is decided (every solution holds it); with pieces left over, each in turn is
// placed or left out, and a solution without any of them is checked against every full
// symmetry. Without such a piece every solution is checked. Partial symmetries restrict
// nothing here: with them, every solution is checked (see least_of_images).
std::vector<char> decide_pieces_first(const PuzzleInput& input, SearchModel& model)
{
    const std::size_t placements = model.placement_count();
    std::vector<char> tried(placements, 1);
    model.stabilizer_of.assign(placements, SearchModel::no_check);
    if (model.symmetry_count == 0)
        return tried;
    const std::uint32_t full = model.full_symmetry_count;
    const bool partial = model.symmetry_count > full;
    const auto image
        = [&](std::uint32_t s, std::uint32_t p) { return model.image[s * placements + p]; };
    struct Choice {
        std::size_t orbits = 0;
        std::size_t with_stabilizer = 0;
        std::uint32_t group = 0;
        bool operator<(const Choice& other) const
        {
            return std::tie(orbits, with_stabilizer, group)
                < std::tie(other.orbits, other.with_stabilizer, other.group);
        }
    };
    std::vector<Choice> choices;
    for (std::uint32_t group = 0; group < model.group_count; ++group) {
        const std::uint32_t first = model.first_of_group[group];
        const std::uint32_t end = model.first_of_group[group + 1];
        if (input.pieces[group].copies != 1 || first == end || full == 0)
            continue;
        bool kept = true;
        for (std::uint32_t s = 0; s < full && kept; ++s)
            kept = image(s, first) >= first && image(s, first) < end;
        if (!kept)
            continue;
        Choice choice { 0, 0, group };
        std::vector<char> seen(end - first, 0);
        for (std::uint32_t p = first; p < end; ++p) {
            if (seen[p - first])
                continue;
            ++choice.orbits;
            bool stabilized = false;
            for (std::uint32_t s = 0; s < full; ++s) {
                seen[image(s, p) - first] = 1;
                stabilized = stabilized || image(s, p) == p;
            }
            choice.with_stabilizer += stabilized ? 1 : 0;
        }
        choices.push_back(choice);
    }
    std::sort(choices.begin(), choices.end());
    if (!input.leftover && choices.size() > 1)
        choices.resize(1);
    model.check_all = 0;
    model.check_sets.emplace_back(full);
    std::iota(model.check_sets.back().begin(), model.check_sets.back().end(), 0u);
    model.check_every_solution = choices.empty();
    model.decisions_skippable = input.leftover;
    const std::uint32_t no_full_check = partial ? std::uint32_t(model.check_sets.size()) : 0;
    if (partial)
        model.check_sets.emplace_back(); // the partial symmetries alone
    for (const Choice& choice : choices) {
        const std::uint32_t first = model.first_of_group[choice.group];
        const std::uint32_t end = model.first_of_group[choice.group + 1];
        model.decided_groups.push_back(choice.group);
        model.decided_placements.emplace_back();
        std::vector<char> seen(end - first, 0);
        for (std::uint32_t p = first; p < end; ++p) {
            if (seen[p - first])
                continue;
            model.decided_placements.back().push_back(p);
            std::vector<std::uint32_t> stabilizer;
            for (std::uint32_t s = 0; s < full; ++s) {
                seen[image(s, p) - first] = 1;
                if (image(s, p) == p)
                    stabilizer.push_back(s);
            }
            if (!stabilizer.empty()) {
                model.stabilizer_of[p] = std::uint32_t(model.check_sets.size());
                model.check_sets.push_back(std::move(stabilizer));
            } else if (partial) {
                model.stabilizer_of[p] = no_full_check;
            }
        }
    }
    // The first decided piece is always decided before the first empty cell is looked at.
    if (!choices.empty())
        std::fill(tried.begin() + model.first_of_group[choices.front().group],
            tried.begin() + model.first_of_group[choices.front().group + 1], 0);
    return tried;
}

// Files the candidates of each cell by the pattern of its most often covered nearby cells, so
// that the search reads only those that can fit there. More pattern bits filter better and take
// more memory: up to max_key_bits, while the table stays small.
void add_candidates(const PuzzleInput& input, const CellNumbers& numbers,
    const std::vector<char>& tried, SearchModel& model)
{
    constexpr std::uint32_t max_key_bits = 5;
    constexpr std::size_t max_entries = std::size_t(1) << 22;
    const std::size_t placements = model.placement_count();
    const std::uint32_t n = model.cell_count;
    std::uint32_t span = 1;
    std::vector<std::vector<std::uint32_t>> by_cell(n);
    for (std::uint32_t p = 0; p < placements; ++p) {
        const std::uint32_t first = model.placement_cells[model.placement_begin[p]];
        span = std::max(span, model.placement_cells[model.placement_begin[p + 1] - 1] - first + 1);
        if (tried[p])
            by_cell[first].push_back(p);
    }
    model.window_words = (span + 63) / 64;
    const std::uint32_t words = model.window_words;
    std::vector<std::uint64_t> masks(placements * words, 0);
    for (std::uint32_t p = 0; p < placements; ++p) {
        const std::uint32_t first = model.placement_cells[model.placement_begin[p]];
        for (std::uint32_t i = model.placement_begin[p]; i < model.placement_begin[p + 1]; ++i) {
            const std::uint32_t bit = model.placement_cells[i] - first;
            masks[p * words + bit / 64] |= std::uint64_t(1) << (bit % 64);
        }
    }
    const auto mask_of = [&](std::uint32_t p) { return &masks[p * words]; };
    const auto covers = [&](const std::uint64_t* mask, std::uint32_t offset) {
        return (mask[offset / 64] >> (offset % 64) & 1) != 0;
    };

    // The offsets each cell's candidates cover most often, the most frequent first.
    std::vector<std::vector<std::uint32_t>> ranked(n);
    for (std::uint32_t cell = 0; cell < n; ++cell) {
        std::vector<std::uint32_t> frequency(std::size_t(words) * 64, 0);
        for (std::uint32_t p : by_cell[cell])
            for (std::uint32_t i = model.placement_begin[p] + 1; i < model.placement_begin[p + 1];
                 ++i)
                ++frequency[model.placement_cells[i] - cell];
        std::vector<std::uint32_t> offsets;
        for (std::uint32_t offset = 1; offset < words * 64; ++offset)
            if (frequency[offset] > 0)
                offsets.push_back(offset);
        std::stable_sort(offsets.begin(), offsets.end(),
            [&](std::uint32_t a, std::uint32_t b) { return frequency[a] > frequency[b]; });
        ranked[cell] = std::move(offsets);
    }
    // Each candidate is filed under 2^(key_bits - covered keys) patterns.
    const auto entries_for = [&](std::uint32_t bits) {
        std::size_t entries = 0;
        for (std::uint32_t cell = 0; cell < n; ++cell)
            for (std::uint32_t p : by_cell[cell]) {
                const std::uint64_t* mask = mask_of(p);
                std::uint32_t free = bits;
                for (std::uint32_t j = 0; j < bits && j < ranked[cell].size(); ++j)
                    free -= covers(mask, ranked[cell][j]) ? 1 : 0;
                entries += std::size_t(1) << free;
            }
        return entries;
    };
    model.key_bits = 0;
    while (model.key_bits < max_key_bits && entries_for(model.key_bits + 1) <= max_entries)
        ++model.key_bits;

    // Neighbors as cell numbers; the window-relative masks of the cells ahead of each cell.
    std::vector<std::vector<std::uint32_t>> neighbors(n);
    for (std::uint32_t cell = 0; cell < n; ++cell)
        for_each_edge_neighbor(input.grid, model.cells[cell], [&](const Index& next) {
            const std::uint32_t number = numbers.find(std::int64_t(next.x), std::int64_t(next.y));
            if (number != CellNumbers::none)
                neighbors[cell].push_back(number);
        });
    std::size_t smallest = ~std::size_t(0);
    for (std::uint32_t group = 0; group < model.group_count; ++group)
        if (model.first_of_group[group + 1] > model.first_of_group[group])
            smallest = std::min(smallest, input.pieces[group].cells.size());
    // The table takes 512 bytes a cell: on huge boards the search goes without it.
    constexpr std::uint32_t max_pruned_cells = 1u << 15;
    model.prune_isolated = smallest >= 2 && n <= max_pruned_cells;
    const std::size_t table = model.prune_isolated ? std::size_t(n) * 64 : 0;
    model.neighbors_ahead.assign(table, 0);
    std::vector<char> inside(table, 0); // every neighbor within the 64 cells
    for (std::uint32_t cell = 0; cell < n && model.prune_isolated; ++cell)
        for (std::uint32_t i = 0; i < 64 && cell + i < n; ++i) {
            bool within = true;
            for (std::uint32_t next : neighbors[cell + i]) {
                if (next >= cell + 64)
                    within = false;
                else if (next >= cell)
                    model.neighbors_ahead[std::size_t(cell) * 64 + i] |= std::uint64_t(1)
                        << (next - cell);
            }
            inside[std::size_t(cell) * 64 + i] = within ? 1 : 0;
        }
    const auto adjacent_of = [&](std::uint32_t p) -> std::uint64_t {
        if (!model.prune_isolated)
            return 0;
        const std::uint32_t first = model.placement_cells[model.placement_begin[p]];
        std::uint64_t adjacent = 0;
        for (std::uint32_t i = model.placement_begin[p]; i < model.placement_begin[p + 1]; ++i)
            for (std::uint32_t next : neighbors[model.placement_cells[i]])
                if (next > first && next < first + 64
                    && inside[std::size_t(first) * 64 + (next - first)])
                    adjacent |= std::uint64_t(1) << (next - first);
        return adjacent & ~mask_of(p)[0];
    };

    const std::uint32_t patterns = model.pattern_count();
    model.key_offsets.assign(std::size_t(n) * model.key_bits, 0);
    model.candidate_begin.assign(std::size_t(n) * patterns + 1, 0);
    for (std::uint32_t cell = 0; cell < n; ++cell) {
        // A key without candidates behind it (near the end of the board) repeats the first one,
        // or points at the cell itself, always empty when the key is read.
        for (std::uint32_t j = 0; j < model.key_bits; ++j)
            model.key_offsets[std::size_t(cell) * model.key_bits + j]
                = j < ranked[cell].size() ? ranked[cell][j] : 0;
        for (std::uint32_t pattern = 0; pattern < patterns; ++pattern) {
            model.candidate_begin[std::size_t(cell) * patterns + pattern]
                = std::uint32_t(model.candidates.size() / model.candidate_stride());
            for (std::uint32_t p : by_cell[cell]) {
                const std::uint64_t* mask = mask_of(p);
                bool collides = false;
                for (std::uint32_t j = 0; j < model.key_bits; ++j)
                    collides = collides
                        || ((pattern >> j & 1) != 0
                            && covers(
                                mask, model.key_offsets[std::size_t(cell) * model.key_bits + j]));
                if (collides)
                    continue;
                model.candidates.insert(model.candidates.end(), mask, mask + words);
                model.candidates.push_back(adjacent_of(p));
                model.candidates.push_back(std::uint64_t(model.placement_group[p]) << 32 | p);
            }
        }
    }
    model.candidate_begin.back()
        = std::uint32_t(model.candidates.size() / model.candidate_stride());
}

std::vector<std::set<Shape>> orientations_of(const PuzzleInput& input)
{
    std::vector<std::set<Shape>> shapes;
    for (const auto& piece : input.pieces)
        shapes.push_back(orientations(input.grid, piece.cells, input.freedom));
    return shapes;
}

std::string bytes_text(std::uint64_t bytes)
{
    constexpr std::uint64_t mebibyte = std::uint64_t(1) << 20;
    return bytes < mebibyte ? std::to_string(bytes) + " bytes"
                            : std::to_string(bytes / mebibyte) + " MiB";
}

// Each orientation at each cell, at the bytes a placement takes in the model and while it is
// built (its cells, its images, the lists it is sorted in), its masks of as many words as its
// span along the search order takes (its extent times the board's short side), filed under up
// to 32 patterns while there are at most 2^22 entries; and the tables per cell. Measured: the
// estimate stays above the peak memory of building.
std::uint64_t estimated_bytes(const PuzzleInput& input, const std::vector<std::set<Shape>>& shapes)
{
    constexpr std::uint64_t per_cell = 1024;
    constexpr std::uint64_t per_placement = 96;
    constexpr std::uint64_t filed_entries = std::uint64_t(1) << 22;
    const std::uint64_t n = input.board.size();
    if (n == 0)
        return 0;
    const std::int64_t min_x = input.board.begin()->x, max_x = input.board.rbegin()->x;
    std::int64_t min_y = input.board.begin()->y, max_y = min_y;
    for (const Index& cell : input.board) {
        min_y = std::min<std::int64_t>(min_y, cell.y);
        max_y = std::max<std::int64_t>(max_y, cell.y);
    }
    const std::uint64_t line = std::uint64_t(std::min(max_x - min_x, max_y - min_y) + 2);
    const std::uint64_t symmetries = input.up_to_symmetry ? input.symmetries.size() : 0;
    const std::uint64_t most = ~std::uint64_t(0) / 2;
    std::uint64_t placements = 0, words = 1, bytes = n * per_cell;
    for (std::size_t group = 0; group < input.pieces.size() && bytes < most; ++group) {
        const IndexSet& cells = input.pieces[group].cells;
        if (cells.size() > n)
            continue;
        std::int64_t low = cells.begin()->y, high = low;
        for (const Index& cell : cells) {
            low = std::min<std::int64_t>(low, cell.y);
            high = std::max<std::int64_t>(high, cell.y);
        }
        const std::int64_t extent = std::max<std::int64_t>(
            std::int64_t(cells.rbegin()->x) - cells.begin()->x, high - low);
        // Without a bound on the extent's product: a piece spans at most the board.
        const std::uint64_t span = std::min(n, std::uint64_t(extent + 1) * line);
        words = std::max(words, (span + 63) / 64);
        const std::uint64_t count = shapes[group].size() * n;
        placements += count;
        // n <= 2^24 (Puzzle's limit) and at most 12 orientations: no product overflows.
        bytes += std::min(most, count * (8 * cells.size() + per_placement + 4 * symmetries));
    }
    const std::uint64_t entries = std::min(std::max(placements, filed_entries), 32 * placements);
    const double masks
        = (double(placements) * double(words) + double(entries) * double(words + 2)) * 8;
    bytes += masks < double(most / 2) ? std::uint64_t(masks) : most / 2;
    return std::min(bytes, most);
}

} // namespace

std::uint32_t SearchModel::max_depth() const noexcept
{
    std::uint64_t copies_total = 0;
    for (unsigned c : copies)
        copies_total += c;
    return std::uint32_t(std::min<std::uint64_t>(copies_total, cell_count));
}

std::uint64_t estimated_model_bytes(const PuzzleInput& input)
{
    return estimated_bytes(input, orientations_of(input));
}

bool SearchModel::least_of_images(const std::uint32_t* placements, std::uint32_t count,
    std::uint32_t check, std::uint32_t* sorted, std::uint32_t* scratch) const
{
    const std::size_t total = placement_count();
    std::copy(placements, placements + count, sorted);
    std::sort(sorted, sorted + count);
    // The image under symmetry s in scratch, sorted; false when it is no solution.
    const auto image_of = [&](std::uint32_t s) {
        const std::uint32_t* to = &image[std::size_t(s) * total];
        for (std::uint32_t i = 0; i < count; ++i) {
            scratch[i] = to[placements[i]];
            if (scratch[i] == no_image)
                return false;
        }
        std::sort(scratch, scratch + count);
        // Placements are numbered piece by piece: each piece's run must fit its copies.
        if (s >= full_symmetry_count)
            for (std::uint32_t i = 0, run = 0; i < count; ++i) {
                run = i > 0 && placement_group[scratch[i]] == placement_group[scratch[i - 1]]
                    ? run + 1
                    : 1;
                if (run > copies[placement_group[scratch[i]]])
                    return false;
            }
        return true;
    };
    const auto less = [count](const std::uint32_t* a, const std::uint32_t* b) {
        return std::lexicographical_compare(a, a + count, b, b + count);
    };
    for (std::uint32_t s : check_sets[check]) {
        image_of(s);
        if (less(scratch, sorted))
            return false;
    }
    if (symmetry_count == full_symmetry_count)
        return true;
    // Among the solutions that the full symmetries leave to count, one of each class under them,
    // the one whose least image under them is least counts: the partial images of a solution
    // together with their full images are its whole class.
    for (std::uint32_t s = 0; s < full_symmetry_count; ++s)
        if (image_of(s) && less(scratch, sorted))
            std::copy(scratch, scratch + count, sorted);
    for (std::uint32_t s = full_symmetry_count; s < symmetry_count; ++s)
        if (image_of(s) && less(scratch, sorted))
            return false;
    return true;
}

namespace {

// The model on the given order of the cells, or where `choose_order` and an estimate of the
// search tree prefers another order (cell_order.h), on that one.
SearchModel build_search_model(const PuzzleInput& input,
    const std::vector<std::set<Shape>>& shapes, std::vector<Index> cells, bool choose_order)
{
    SearchModel model;
    model.cells = std::move(cells);
    model.cell_count = std::uint32_t(model.cells.size());
    model.group_count = std::uint32_t(input.pieces.size());
    for (const auto& piece : input.pieces)
        model.copies.push_back(piece.copies);
    const CellNumbers numbers(model.cells);
    add_placements(input, shapes, numbers, model);
    model.impossibility = impossibility(input, model);
    if (model.impossibility)
        return model;
    if (choose_order) {
        std::vector<Index> order
            = least_estimated_order(model, input.up_to_symmetry ? input.symmetries.size() : 1);
        if (order != model.cells)
            return build_search_model(input, shapes, std::move(order), false);
    }
    if (input.up_to_symmetry)
        add_symmetries(input, numbers, model);
    add_candidates(input, numbers, decide_pieces_first(input, model), model);
    return model;
}

} // namespace

SearchModel build_search_model(const PuzzleInput& input)
{
    // What needs no placements is checked first, and the memory the placements would take.
    const std::vector<std::set<Shape>> shapes = orientations_of(input);
    const std::uint64_t bytes = estimated_bytes(input, shapes);
    const bool over_budget = bytes > input.memory_budget;
    if (std::optional<std::string> reason
        = impossibility_before_placements(input, shapes, over_budget)) {
        SearchModel model;
        model.group_count = std::uint32_t(input.pieces.size());
        for (const auto& piece : input.pieces)
            model.copies.push_back(piece.copies);
        model.impossibility = std::move(reason);
        return model;
    }
    if (over_budget)
        throw std::length_error("tazu::Puzzle: the placements of the pieces would take about "
            + bytes_text(bytes) + ", more than the memory budget of "
            + bytes_text(input.memory_budget));
    return build_search_model(input, shapes, search_order(input.grid, input.board), true);
}

} // namespace tazu::detail
