// Fuzzes TrianglePiece against a model that shares no code with the library: the model turns and
// mirrors triangle centres in the plane, tells edge contact by the distance between centres, and
// compares shapes by the smallest of their twelve images.
//
// Each input builds pieces from fuzzed cells anywhere in the range of Index, then runs a fuzzed
// sequence of turns, flips, copies, moves, comparisons, index_list calls, small changes of shape,
// look-ups in generate_set() and the grid's symmetries (tazu::transformed), checking every piece
// against its model after each step.

#include "fuzz_support.h"
#include "grid.h"
#include "trianglepiece.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using tazu::Index;
using tazu::IndexSet;
using tazu::Piece;
using tazu::TrianglePiece;
using tazu::fuzz::check;
using tazu::fuzz::fail;

namespace {

constexpr std::size_t max_cells = 32;
constexpr int max_operations = 48;
constexpr std::int64_t int32_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t int32_max = std::numeric_limits<std::int32_t>::max();

// A cell of the model: 64 bits, so that no move or turn overflows.
struct Cell {
    std::int64_t x;
    std::int64_t y;

    friend bool operator==(Cell a, Cell b) { return a.x == b.x && a.y == b.y; }
    friend bool operator<(Cell a, Cell b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }
};

// Cells sorted as in an IndexSet, without repeats.
using Shape = std::vector<Cell>;

bool is_even(std::int64_t value) { return value % 2 == 0; }

bool fits_int32(std::int64_t value) { return int32_min <= value && value <= int32_max; }

std::string to_text(const Shape& shape)
{
    std::string text = "{";
    for (const Cell cell : shape)
        text += " (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
    return text + " }";
}

std::string to_text(const IndexSet& cells)
{
    std::string text = "{";
    for (const Index& cell : cells)
        text += " (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ", "
            + std::to_string(cell.z) + ")";
    return text + " }";
}

std::string to_text(const Index& offset)
{
    return "(" + std::to_string(offset.x) + ", " + std::to_string(offset.y) + ", "
        + std::to_string(offset.z) + ")";
}

// The shape moved by the translation (dx, dy), dx + dy even, that brings its smallest y to 0 and
// its smallest x to 0 or 1.
Shape normalized(Shape shape)
{
    if (shape.empty())
        return shape;
    std::int64_t min_x = shape.front().x;
    std::int64_t min_y = shape.front().y;
    for (const Cell cell : shape) {
        min_x = std::min(min_x, cell.x);
        min_y = std::min(min_y, cell.y);
    }
    const std::int64_t dx = -min_x + (is_even(min_x + min_y) ? 0 : 1);
    const std::int64_t dy = -min_y;
    for (Cell& cell : shape)
        cell = { cell.x + dx, cell.y + dy };
    std::sort(shape.begin(), shape.end());
    return shape;
}

// The x and y of cells, which must all have z == 0.
Shape shape_of(const IndexSet& cells, const std::string& context)
{
    Shape shape;
    for (const Index& cell : cells) {
        if (cell.z != 0)
            fail(context + ": a cell with z != 0 in " + to_text(cells));
        shape.push_back({ cell.x, cell.y });
    }
    return shape;
}

// Where a triangle's centre lies in the plane, scaled to integers. Triangles have side 2 and
// rows are √3 high, y growing downward, and a vertex of triangle (0, 0) is at the origin. Along a
// row the centres are 1 apart; in its row, a triangle pointing up has its centre two thirds of
// the way down, one pointing down a third. The centre is at (a / 3, b · √3 / 3).
struct Centre {
    std::int64_t a;
    std::int64_t b;
};

Centre centre_of(Cell cell)
{
    const bool points_up = is_even(cell.x + cell.y);
    return { 3 * cell.x, 3 * cell.y + (points_up ? 2 : 1) };
}

std::int64_t floor_div(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// Whether a triangle has its centre at centre.
bool is_centre(Centre centre)
{
    const std::int64_t row = floor_div(centre.b, 3);
    const std::int64_t third = centre.b - 3 * row;
    return centre.a % 3 == 0 && third != 0 && (third == 2) == is_even(centre.a / 3 + row);
}

// The triangle whose centre is centre; fails when no triangle has its centre there.
Cell cell_at(Centre centre)
{
    if (!is_centre(centre))
        fail("the model's centre (" + std::to_string(centre.a) + ", " + std::to_string(centre.b)
            + ") is no triangle's centre");
    return { centre.a / 3, floor_div(centre.b, 3) };
}

// The motions of the plane that pieces make, about the origin, a vertex of the grid.
enum class Motion {
    turn_clockwise,
    turn_counterclockwise,
    mirror_left_right,
    mirror_top_bottom,
    half_turn
};

Centre moved(Motion motion, Centre centre)
{
    const auto [a, b] = centre;
    switch (motion) {
    case Motion::turn_clockwise: // by 120 degrees as drawn: (1, 0) goes down and to the left
    case Motion::turn_counterclockwise: {
        const std::int64_t sign = motion == Motion::turn_clockwise ? 1 : -1;
        const std::int64_t twice_a = -a - sign * 3 * b;
        const std::int64_t twice_b = sign * a - b;
        check(is_even(twice_a) && is_even(twice_b), "the model's turn left the grid");
        return { twice_a / 2, twice_b / 2 };
    }
    case Motion::mirror_left_right:
        return { -a, b };
    case Motion::mirror_top_bottom:
        return { a, -b };
    case Motion::half_turn:
        return { -a, -b };
    }
    fail("no such motion");
}

Shape image(const Shape& shape, Motion motion)
{
    Shape result;
    for (const Cell cell : shape)
        result.push_back(cell_at(moved(motion, centre_of(cell))));
    return normalized(std::move(result));
}

// The motion of flip(vertical, horizontal); none when both are false.
std::optional<Motion> flip_motion(bool vertical, bool horizontal)
{
    if (vertical && horizontal)
        return Motion::half_turn;
    if (vertical)
        return Motion::mirror_top_bottom;
    if (horizontal)
        return Motion::mirror_left_right;
    return std::nullopt;
}

Shape flipped(const Shape& shape, bool vertical, bool horizontal)
{
    const std::optional<Motion> motion = flip_motion(vertical, horizontal);
    return motion ? image(shape, *motion) : shape;
}

Motion turn_motion(Piece::Rotation direction)
{
    return direction == Piece::clockwise ? Motion::turn_clockwise : Motion::turn_counterclockwise;
}

// The shape under each of the grid's twelve symmetries: the three turns by 120 degrees, each
// alone, mirrored left to right, mirrored top to bottom, or turned by half.
std::vector<Shape> all_images(const Shape& shape)
{
    std::vector<Shape> images;
    Shape turned = normalized(shape);
    for (int turn = 0; turn < 3; ++turn) {
        images.push_back(turned);
        images.push_back(image(turned, Motion::mirror_left_right));
        images.push_back(image(turned, Motion::mirror_top_bottom));
        images.push_back(image(turned, Motion::half_turn));
        turned = image(turned, Motion::turn_clockwise);
    }
    return images;
}

Shape canonical(const Shape& shape)
{
    const std::vector<Shape> images = all_images(shape);
    return *std::min_element(images.begin(), images.end());
}

std::int32_t orientation_count(const Shape& shape)
{
    std::vector<Shape> images = all_images(shape);
    std::sort(images.begin(), images.end());
    return std::int32_t(std::unique(images.begin(), images.end()) - images.begin());
}

// Triangles of side 2 share an edge when their centres are 2 / √3 apart, the closest two
// triangles come: (Δa / 3)² + 3 (Δb / 3)² = 4 / 3.
bool share_an_edge(Cell p, Cell q)
{
    const Centre s = centre_of(p);
    const Centre t = centre_of(q);
    const std::int64_t da = s.a - t.a;
    const std::int64_t db = s.b - t.b;
    if (da < -3 || da > 3 || db < -3 || db > 3)
        return false;
    return da * da + 3 * db * db == 12;
}

// The three triangles that share an edge with cell: of the six points around its centre where
// share_an_edge() holds, those that are centres.
std::vector<Cell> edge_neighbors(Cell cell)
{
    static constexpr Centre steps[]
        = { { 3, 1 }, { 3, -1 }, { -3, 1 }, { -3, -1 }, { 0, 2 }, { 0, -2 } };
    const Centre centre = centre_of(cell);
    std::vector<Cell> neighbors;
    for (const Centre step : steps) {
        const Centre other { centre.a + step.a, centre.b + step.b };
        if (is_centre(other))
            neighbors.push_back(cell_at(other));
    }
    if (neighbors.size() != 3)
        fail("the model finds " + std::to_string(neighbors.size()) + " edge neighbors");
    return neighbors;
}

bool is_connected(const Shape& shape)
{
    std::vector<bool> reached(shape.size(), false);
    std::vector<std::size_t> frontier { 0 };
    reached[0] = true;
    while (!frontier.empty()) {
        const std::size_t i = frontier.back();
        frontier.pop_back();
        for (std::size_t j = 0; j < shape.size(); ++j) {
            if (!reached[j] && share_an_edge(shape[i], shape[j])) {
                reached[j] = true;
                frontier.push_back(j);
            }
        }
    }
    return std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
}

// Whether the constructor must accept cells: at least one, all with z == 0, edge-connected.
bool is_piece(const IndexSet& cells)
{
    if (cells.empty())
        return false;
    Shape shape;
    for (const Index& cell : cells) {
        if (cell.z != 0)
            return false;
        shape.push_back({ cell.x, cell.y });
    }
    return is_connected(shape);
}

// A fuzzed set of cells: grown mostly from edge neighbors of cells placed before, so that many
// sets are connected, with cells that touch only at a corner, jumps and cells off the plane.
IndexSet fuzzed_cells(FuzzedDataProvider& input)
{
    IndexSet cells;
    std::vector<Index> placed;
    const auto place = [&](std::int64_t x, std::int64_t y, std::int32_t z) {
        if (!fits_int32(x) || !fits_int32(y))
            return;
        const Index cell(std::int32_t(x), std::int32_t(y), z);
        if (cells.insert(cell).second)
            placed.push_back(cell);
    };
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, max_cells);
    for (std::size_t attempt = 0;
         cells.size() < count && attempt < 4 * max_cells && input.remaining_bytes() > 0;
         ++attempt) {
        const int kind = placed.empty() ? 0 : input.ConsumeIntegralInRange(0, 15);
        if (kind == 0) {
            place(tazu::fuzz::interesting_int32(input), tazu::fuzz::interesting_int32(input), 0);
            continue;
        }
        const Index base = placed[input.ConsumeIntegralInRange<std::size_t>(0, placed.size() - 1)];
        if (kind <= 12) {
            // Beside, above or below: above an upward triangle or below a downward one, the
            // cells touch only at a corner.
            static constexpr int steps[4][2] = { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } };
            place(std::int64_t(base.x) + steps[kind % 4][0],
                std::int64_t(base.y) + steps[kind % 4][1], 0);
        } else if (kind <= 14) {
            place(std::int64_t(base.x) + input.ConsumeIntegralInRange(-3, 3),
                std::int64_t(base.y) + input.ConsumeIntegralInRange(-3, 3), 0);
        } else {
            const std::int32_t z = tazu::fuzz::interesting_int32(input);
            place(std::int64_t(base.x) + input.ConsumeIntegralInRange(-1, 1),
                std::int64_t(base.y) + input.ConsumeIntegralInRange(-1, 1), z == 0 ? 1 : z);
        }
    }
    return cells;
}

// A piece under test and what index_list() must give: its normalized cells, none for a
// moved-from piece.
struct Slot {
    std::optional<TrianglePiece> piece;
    Shape model;
};

constexpr std::size_t slot_count = 3;
using Slots = std::array<Slot, slot_count>;

void check_piece(const Slot& slot, const std::string& context)
{
    const Shape cells = shape_of(slot.piece->index_list(), context);
    if (cells != slot.model)
        fail(context + ": the piece is " + to_text(cells) + ", the model " + to_text(slot.model));
    if (slot.piece->cell_count() != slot.model.size())
        fail(context + ": wrong cell_count()");
    const std::int32_t orientations = orientation_count(slot.model);
    if (slot.piece->orientation_count() != orientations)
        fail(context + ": orientation_count() " + std::to_string(slot.piece->orientation_count())
            + " for " + to_text(slot.model) + ", which has " + std::to_string(orientations));
    if (slot.piece->grid() != tazu::Grid::triangle)
        fail(context + ": grid() is not the triangle grid");
}

void check_equality(
    const TrianglePiece& p, const TrianglePiece& q, bool expected, const std::string& context)
{
    if (!((p == q) == expected && (q == p) == expected && (p != q) == !expected
            && (q != p) == !expected))
        fail(context + ": " + to_text(p.index_list()) + " and " + to_text(q.index_list())
            + (expected ? " compare unequal" : " compare equal"));
}

// Builds a piece from cells into slot when the constructor accepts them, as it must exactly when
// they make a piece; a rejected slot stays as it is.
void construct(Slot& slot, const IndexSet& cells)
{
    const bool valid = is_piece(cells);
    try {
        TrianglePiece piece(cells);
        if (!valid)
            fail("the constructor accepted " + to_text(cells));
        slot.piece = std::move(piece);
    } catch (const std::invalid_argument&) {
        if (valid)
            fail("the constructor rejected " + to_text(cells));
        return;
    }
    slot.model = normalized(shape_of(cells, "construct"));
    check_piece(slot, "after construction from " + to_text(cells));
}

// A shape near the source's: with an edge neighbor added, a cell taken away, or both (a cell
// moved); from small changes come the near misses that equality and the constructor must tell.
void reshape(Slot& target, const Slot& source, FuzzedDataProvider& input)
{
    Shape cells = source.model;
    if (cells.empty())
        return;
    const int change = input.ConsumeIntegralInRange(0, 2);
    if (change != 1 && cells.size() < max_cells) {
        const Cell cell = cells[input.ConsumeIntegralInRange<std::size_t>(0, cells.size() - 1)];
        const std::vector<Cell> neighbors = edge_neighbors(cell);
        const Cell added = neighbors[input.ConsumeIntegralInRange<std::size_t>(0, 2)];
        if (!std::binary_search(cells.begin(), cells.end(), added))
            cells.insert(std::lower_bound(cells.begin(), cells.end(), added), added);
    }
    if (change != 0)
        cells.erase(
            cells.begin() + input.ConsumeIntegralInRange<std::ptrdiff_t>(0, cells.size() - 1));
    IndexSet index_set;
    for (const Cell cell : cells)
        index_set.insert(Index(std::int32_t(cell.x), std::int32_t(cell.y)));
    construct(target, index_set);
}

// Every polyiamond of a size from generate_set(), with its canonical form in the model.
struct Catalogue {
    std::vector<TrianglePiece> pieces;
    std::vector<Shape> canonical_forms;
};

constexpr std::size_t max_catalogued_size = 9;

const Catalogue& catalogue(std::size_t size)
{
    static std::array<std::optional<Catalogue>, max_catalogued_size + 1> catalogues;
    std::optional<Catalogue>& entry = catalogues[size];
    if (!entry) {
        entry.emplace();
        entry->pieces = TrianglePiece::generate_set(unsigned(size));
        for (const TrianglePiece& piece : entry->pieces)
            entry->canonical_forms.push_back(
                canonical(shape_of(piece.index_list(), "generate_set")));
        std::vector<Shape> forms = entry->canonical_forms;
        std::sort(forms.begin(), forms.end());
        if (std::adjacent_find(forms.begin(), forms.end()) != forms.end())
            fail("generate_set(" + std::to_string(size) + ") holds a piece twice");
    }
    return *entry;
}

// tazu::transformed(Grid::triangle, symmetry, cell) maps the piece's cells onto its image under
// the symmetry: mirrored left to right for symmetry 6 and above, then turned clockwise by 60
// degrees symmetry % 6 times (a turn by 60 degrees is a half turn after a turn back by 120).
void transform_by_grid_symmetries(const Slot& slot)
{
    for (int symmetry = 0; symmetry < tazu::symmetry_count(tazu::Grid::triangle); ++symmetry) {
        IndexSet cells;
        for (const Cell cell : slot.model)
            cells.insert(tazu::transformed(
                tazu::Grid::triangle, symmetry, Index(std::int32_t(cell.x), std::int32_t(cell.y))));
        Shape expected = symmetry >= 6 ? image(slot.model, Motion::mirror_left_right) : slot.model;
        for (int turn = 0; turn < symmetry % 6; ++turn)
            expected = image(image(expected, Motion::turn_counterclockwise), Motion::half_turn);
        const std::string context = "transformed(Grid::triangle, " + std::to_string(symmetry) + ")";
        const Shape actual = normalized(shape_of(cells, context));
        if (actual != expected)
            fail(context + " of " + to_text(slot.model) + " gave " + to_text(cells) + ", not "
                + to_text(expected));
    }
}

// The piece equals exactly one piece of generate_set() of its size, the one of its shape.
void find_in_catalogue(const Slot& slot)
{
    const std::size_t size = slot.model.size();
    if (size == 0 || size > max_catalogued_size)
        return;
    const Catalogue& all = catalogue(size);
    const Shape form = canonical(slot.model);
    int matches = 0;
    for (std::size_t i = 0; i < all.pieces.size(); ++i) {
        const bool same = all.canonical_forms[i] == form;
        check_equality(all.pieces[i], *slot.piece, same, "a piece of generate_set");
        matches += same;
    }
    if (matches != 1)
        fail("generate_set(" + std::to_string(size) + ") holds " + to_text(slot.model) + " "
            + std::to_string(matches) + " times");
}

Piece::Rotation fuzzed_direction(FuzzedDataProvider& input)
{
    return input.ConsumeBool() ? Piece::clockwise : Piece::counterclockwise;
}

void rotate(Slot& slot, FuzzedDataProvider& input)
{
    const Piece::Rotation direction = fuzzed_direction(input);
    if (input.ConsumeBool())
        slot.piece->rotate(direction);
    else
        static_cast<Piece&>(*slot.piece).rotate(direction);
    slot.model = image(slot.model, turn_motion(direction));
    check_piece(slot,
        direction == Piece::clockwise ? "after rotate(clockwise)"
                                      : "after rotate(counterclockwise)");
}

void flip(Slot& slot, FuzzedDataProvider& input)
{
    const bool vertical = input.ConsumeBool();
    const bool horizontal = input.ConsumeBool();
    if (input.ConsumeBool())
        slot.piece->flip(vertical, horizontal);
    else
        static_cast<Piece&>(*slot.piece).flip(vertical, horizontal);
    slot.model = flipped(slot.model, vertical, horizontal);
    check_piece(
        slot, "after flip(" + std::to_string(vertical) + ", " + std::to_string(horizontal) + ")");
}

void turn_three_times(Slot& slot, FuzzedDataProvider& input)
{
    const Piece::Rotation direction = fuzzed_direction(input);
    for (int turn = 0; turn < 3; ++turn)
        slot.piece->rotate(direction);
    check_piece(slot, "after three turns the same way");
}

void turn_there_and_back(Slot& slot, FuzzedDataProvider& input)
{
    const Piece::Rotation direction = fuzzed_direction(input);
    slot.piece->rotate(direction);
    slot.piece->rotate(direction == Piece::clockwise ? Piece::counterclockwise : Piece::clockwise);
    check_piece(slot, "after a turn and a turn back");
}

void flip_twice(Slot& slot, FuzzedDataProvider& input)
{
    const bool vertical = input.ConsumeBool();
    const bool horizontal = input.ConsumeBool();
    slot.piece->flip(vertical, horizontal);
    slot.piece->flip(vertical, horizontal);
    check_piece(slot, "after the same flip twice");
}

// Every turned and mirrored copy equals the piece, and making it leaves the piece alone.
void compare_with_every_image(const Slot& slot)
{
    for (int turns = 0; turns < 3; ++turns) {
        for (int mirrors = 0; mirrors < 4; ++mirrors) {
            Slot copy { *slot.piece, slot.model };
            for (int turn = 0; turn < turns; ++turn) {
                copy.piece->rotate(Piece::clockwise);
                copy.model = image(copy.model, Motion::turn_clockwise);
            }
            copy.piece->flip(mirrors & 1, mirrors & 2);
            copy.model = flipped(copy.model, mirrors & 1, mirrors & 2);
            const std::string context = "image " + std::to_string(turns) + " turns, flip("
                + std::to_string(mirrors & 1) + ", " + std::to_string((mirrors & 2) != 0) + ")";
            check_piece(copy, context);
            check_equality(*slot.piece, *copy.piece, true, context);
        }
    }
    check_piece(slot, "after making its images");
}

void compare(const Slot& p, const Slot& q)
{
    check_equality(
        *p.piece, *q.piece, canonical(p.model) == canonical(q.model), "comparing two pieces");
}

// The moved-from piece stays in play as the empty piece it must be: later steps turn, mirror,
// compare, list and assign it.
void left_behind(Slot& source)
{
    source.model.clear();
    check_piece(source, "a moved-from piece");
}

std::int32_t clamped(std::int64_t value)
{
    return std::int32_t(std::clamp(value, int32_min, int32_max));
}

// One component of an offset for cells from low to high: one that reaches the end of the range
// exactly or passes it by one, an interesting value, or a small one.
std::int32_t offset_component(FuzzedDataProvider& input, std::int64_t low, std::int64_t high)
{
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return clamped(int32_min - low);
    case 1:
        return clamped(int32_max - high);
    case 2:
        return clamped(int32_max - high + 1);
    case 3:
        return tazu::fuzz::interesting_int32(input);
    default:
        return input.ConsumeIntegralInRange(-3, 3);
    }
}

void list_moved(const Slot& slot, FuzzedDataProvider& input)
{
    std::int64_t min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    if (!slot.model.empty()) {
        min_x = max_x = slot.model.front().x;
        min_y = max_y = slot.model.front().y;
        for (const Cell cell : slot.model) {
            min_x = std::min(min_x, cell.x);
            max_x = std::max(max_x, cell.x);
            min_y = std::min(min_y, cell.y);
            max_y = std::max(max_y, cell.y);
        }
    }
    const std::int32_t x = offset_component(input, min_x, max_x);
    std::int32_t y = offset_component(input, min_y, max_y);
    if (input.ConsumeBool() && !is_even(std::int64_t(x) + y))
        y ^= 1;
    std::int32_t z = 0;
    if (input.ConsumeIntegralInRange(0, 3) == 0) // no translation: z != 0
        z = input.ConsumeBool() ? 1 : tazu::fuzz::interesting_int32(input);
    const Index offset(x, y, z);

    enum class Outcome { listed, invalid_argument, out_of_range };
    Outcome expected = Outcome::listed;
    Shape expected_cells;
    if (!is_even(std::int64_t(x) + y) || z != 0) {
        expected = Outcome::invalid_argument;
    } else {
        for (const Cell cell : slot.model) {
            const Cell target { cell.x + x, cell.y + y };
            if (!fits_int32(target.x) || !fits_int32(target.y))
                expected = Outcome::out_of_range;
            expected_cells.push_back(target);
        }
    }

    Outcome outcome = Outcome::listed;
    IndexSet listed;
    try {
        listed = slot.piece->index_list(offset);
    } catch (const std::invalid_argument&) {
        outcome = Outcome::invalid_argument;
    } catch (const std::out_of_range&) {
        outcome = Outcome::out_of_range;
    }
    const std::string context = "index_list" + to_text(offset) + " of " + to_text(slot.model);
    static const char* const names[] = { "a list", "std::invalid_argument", "std::out_of_range" };
    if (outcome != expected)
        fail(context + " gave " + names[int(outcome)] + ", not " + names[int(expected)]);
    if (outcome == Outcome::listed) {
        const Shape cells = shape_of(listed, context);
        if (cells != expected_cells)
            fail(context + " gave " + to_text(cells) + ", not " + to_text(expected_cells));
    }
}

enum Operation {
    construct_new,
    rotate_once,
    flip_once,
    three_turns,
    turn_and_back,
    two_flips,
    images,
    comparison,
    copy_construction,
    copy_assignment,
    move_construction,
    move_assignment,
    moved_list,
    reshaped,
    catalogued,
    grid_symmetries,
    operation_count
};

void run(Slots& slots, FuzzedDataProvider& input)
{
    const auto operation = Operation(input.ConsumeIntegralInRange(0, operation_count - 1));
    const std::size_t first = input.ConsumeIntegralInRange<std::size_t>(0, slot_count - 1);
    const std::size_t second = input.ConsumeIntegralInRange<std::size_t>(0, slot_count - 1);
    Slot& target = slots[first];
    Slot& source = slots[second];
    if (operation == construct_new) {
        construct(target, fuzzed_cells(input));
        return;
    }
    if (!target.piece || !source.piece)
        return;
    switch (operation) {
    case rotate_once:
        return rotate(target, input);
    case flip_once:
        return flip(target, input);
    case three_turns:
        return turn_three_times(target, input);
    case turn_and_back:
        return turn_there_and_back(target, input);
    case two_flips:
        return flip_twice(target, input);
    case images:
        return compare_with_every_image(target);
    case comparison:
        return compare(target, source);
    case copy_construction:
        if (first != second) {
            target.piece.emplace(*source.piece);
            target.model = source.model;
            check_piece(target, "a copy");
            check_piece(source, "the original of a copy");
        }
        return;
    case copy_assignment: // to itself too
        *target.piece = *source.piece;
        target.model = source.model;
        check_piece(target, "a piece assigned a copy");
        check_piece(source, "the original of an assigned copy");
        return;
    case move_construction:
        if (first != second) {
            target.piece.emplace(std::move(*source.piece));
            target.model = source.model;
            check_piece(target, "a piece moved into a new one");
            left_behind(source);
        }
        return;
    case move_assignment:
        if (first != second) {
            *target.piece = std::move(*source.piece);
            target.model = source.model;
            check_piece(target, "a piece moved into an existing one");
            left_behind(source);
        }
        return;
    case moved_list:
        return list_moved(target, input);
    case reshaped:
        return reshape(target, source, input);
    case catalogued:
        return find_in_catalogue(target);
    case grid_symmetries:
        return transform_by_grid_symmetries(target);
    case construct_new:
    case operation_count:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    Slots slots;
    try {
        construct(slots[0], fuzzed_cells(input));
        for (int step = 0; step < max_operations && input.remaining_bytes() > 0; ++step)
            run(slots, input);
    } catch (const std::exception& error) {
        fail(std::string("unexpected exception: ") + error.what());
    }
    return 0;
}
