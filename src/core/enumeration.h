#pragma once

// Internal to libtazucore: what the enumerations of polyominoes, polyiamonds and polyhexes share.
// Each grows every fixed shape of one size by Redelmeier's method (Growth), keeps a shape when it
// is the canonical orientation among those that the freedom allows (canonical_symmetry_count), and
// records it packed so that sorting the records sorts the pieces (PackedShape).
//
// The order of orientations, on every grid: fewer rows, then more cells in the top row, then
// more cells in the bottom row (together the orientation key), then the smaller list of cells
// in IndexSet order (by x, then y), compared cell by cell.

#include "grid.h"
#include "piece.h"
#include "triangle_lattice.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint> // INT32_MAX, INT32_MIN
#include <vector>

namespace tazu::detail {

/// One shape in its canonical orientation, packed so that comparing the words compares the
/// orientations in the order above: 20 fields of 16 bits, four to a word, the first field most
/// significant.
///   field 0              the orientation key: the rows spanned less one, then cells outside the
///                        top row, then outside the bottom row, 5 bits each
///   fields 1 to size     the cells, normalized, as x * 64 + y, ascending
///   field 19             the number of distinct orientations under all the grid's symmetries
class PackedShape {
public:
    static constexpr unsigned max_size = 18;
    static constexpr unsigned cells_field = 1;
    static constexpr unsigned orientation_count_field = 19;

    /// A normalized cell as one field, and back.
    static constexpr std::uint16_t pack(std::int32_t x, std::int32_t y)
    {
        return std::uint16_t(x * 64 + y);
    }
    static constexpr std::int32_t x_of(std::uint16_t packed) { return packed / 64; }
    static constexpr std::int32_t y_of(std::uint16_t packed) { return packed % 64; }

    /// Smaller for fewer rows, then more cells in the top row, then more in the bottom row.
    static constexpr std::uint16_t orientation_key(int row_span, int top, int bottom, int size)
    {
        return std::uint16_t(row_span << 10 | (size - top) << 5 | (size - bottom));
    }

    std::uint16_t field(unsigned at) const noexcept
    {
        return std::uint16_t(m_words[at / 4] >> shift(at));
    }
    void set_field(unsigned at, std::uint16_t value) noexcept
    {
        m_words[at / 4] |= std::uint64_t(value) << shift(at);
    }

    friend bool operator<(const PackedShape& a, const PackedShape& b) noexcept
    {
        return a.m_words < b.m_words;
    }

private:
    static constexpr unsigned shift(unsigned at) noexcept { return 48 - 16 * (at % 4); }

    std::array<std::uint64_t, 5> m_words {};
};

static_assert(2 * PackedShape::max_size < 64, "a normalized x or y must fit in 6 bits");
static_assert(PackedShape::max_size < 32, "the orientation key's counts must fit in 5 bits");

/// The most bits that a Drawing of a shape of size cells uses, as derived there.
constexpr int max_drawing_bits(Grid grid, int size)
{
    return grid == Grid::square  ? (size + 1) * (size + 1) / 4
        : grid == Grid::triangle ? (size + 2) * (size + 2) / 4
                                 : size * size;
}

/// A normalized orientation of a shape drawn as bits, cell (x, y) at bit x * rows + y: the order
/// of the bits is IndexSet's order of the cells, so comparing two drawings of the same number of
/// rows compares the sorted lists of cells.
///
/// Width: a spanning tree of a connected shape of n cells has n - 1 edges, each changing one
/// coordinate by one, and a coordinate that spans s needs s of them. On the square grid that
/// gives columns + rows <= n + 1, so columns * rows <= ((n + 1) / 2)^2. On the triangle grid the
/// spans s0 (the rows less one), s1 and s2 of the three lattice coordinates of
/// triangle_lattice.h add up to at most n - 1; x = b - c spans at most s1 + s2, and normalizing
/// may start x at 1, so there are at most n + 1 - s0 columns and (n + 1 - s0) * (s0 + 1) <=
/// ((n + 2) / 2)^2 bits. For n = 18 that is 90 and 100 bits: two words. On the hexagon grid a
/// step changes x by one at most and y by one at most, so there are at most n columns and n rows,
/// n^2 bits, which a straight line along (1, -1) reaches; an orientation with the fewest rows
/// needs fewer (polyhex_enumeration.cpp).
class Drawing {
public:
    static constexpr int words = 2;
    static_assert(max_drawing_bits(Grid::square, PackedShape::max_size) <= 64 * words);
    static_assert(max_drawing_bits(Grid::triangle, PackedShape::max_size) <= 64 * words);

    /// Normalizes the cells (smallest x and y 0; on the triangle grid the smallest x 0 or 1,
    /// keeping the triangles' directions) and draws them; they must span the given rows.
    Drawing(Grid grid, const Cell* cells, int count, int rows)
        : m_rows(rows)
    {
        std::int32_t min_x = cells[0].x;
        std::int32_t min_y = cells[0].y;
        for (int i = 1; i < count; ++i) {
            min_x = std::min(min_x, cells[i].x);
            min_y = std::min(min_y, cells[i].y);
        }
        for (int i = 0; i < count; ++i) {
            const Index cell = tazu::normalized(grid, Index(cells[i].x, cells[i].y), min_x, min_y);
            assert(cell.y < rows);
            const int bit = cell.x * rows + cell.y;
            assert(bit < max_drawing_bits(grid, count) && bit < 64 * words);
            m_bits[bit / 64] |= std::uint64_t(1) << (bit % 64);
        }
    }

    /// Negative when this drawing's cells, in order, come before the other's; 0 when equal.
    /// Of two sets of equal size, the one holding the first cell that is not in both comes
    /// first.
    int compare(const Drawing& other) const
    {
        for (int w = 0; w < words; ++w) {
            const std::uint64_t differ = m_bits[w] ^ other.m_bits[w];
            if (differ != 0)
                return (m_bits[w] & differ & (~differ + 1)) != 0 ? -1 : 1;
        }
        return 0;
    }

    /// Calls visit with each cell, packed, in order.
    template <typename Visit> void for_each_cell(Visit visit) const
    {
        for (int w = 0; w < words; ++w) {
            for (std::uint64_t bits = m_bits[w]; bits != 0; bits &= bits - 1) {
                const int bit = w * 64 + count_trailing_zeros(bits);
                visit(PackedShape::pack(bit / m_rows, bit % m_rows));
            }
        }
    }

private:
    static int count_trailing_zeros(std::uint64_t bits)
    {
#if defined(__GNUC__)
        return __builtin_ctzll(bits);
#else
        int count = 0;
        for (; (bits & 1) == 0; bits >>= 1)
            ++count;
        return count;
#endif
    }

    int m_rows;
    std::array<std::uint64_t, words> m_bits {};
};

/// Extents of N coordinates of a shape, and how many cells lie at each extreme: an image's rows,
/// top row and bottom row follow from them without building the image.
template <int N> struct Extents {
    std::array<std::int32_t, N> low;
    std::array<std::int32_t, N> high;
    std::array<int, N> at_low {};
    std::array<int, N> at_high {};

    Extents()
    {
        low.fill(INT32_MAX);
        high.fill(INT32_MIN);
    }

    int span(int k) const { return high[k] - low[k]; }

    void add(const std::array<std::int32_t, N>& coordinates)
    {
        for (int k = 0; k < N; ++k) {
            const std::int32_t v = coordinates[k];
            if (v < low[k]) {
                low[k] = v;
                at_low[k] = 1;
            } else if (v == low[k]) {
                ++at_low[k];
            }
            if (v > high[k]) {
                high[k] = v;
                at_high[k] = 1;
            } else if (v == high[k]) {
                ++at_high[k];
            }
        }
    }

    /// The orientation key of the image whose rows run along coordinate k, growing with it
    /// (reversed false) or against it (reversed true).
    std::uint16_t key(int k, bool reversed, int size) const
    {
        return reversed ? PackedShape::orientation_key(span(k), at_high[k], at_low[k], size)
                        : PackedShape::orientation_key(span(k), at_low[k], at_high[k], size);
    }
};

/// Redelmeier's growth of every fixed shape of some size that starts at an origin cell, over a
/// work area whose cells are numbered. The caller marks the cells that no shape may hold (those
/// before the origin in the order in which shapes are counted, the origin itself included);
/// then every connected set of cells holding the origin and no marked cell is made exactly once,
/// a cell at a time: each new cell is one of the untried neighbors of the cells before it, and
/// the untried cells before it in the list stay excluded below it.
class Growth {
public:
    // Room for the untried cells, 1 + 4 + 3 * (size - 1) at most on the plane grids: the origin
    // adds at most 4 and every later cell at most 3, as the neighbor that made it untried is
    // marked (on the hexagon grid, so are the two cells next to both). A grid whose cells add
    // more gives the room.
    Growth(std::size_t area_size, int size)
        : Growth(area_size, size, 4 * std::size_t(size) + 4)
    {
    }
    Growth(std::size_t area_size, int size, std::size_t untried_room)
        : m_marked(area_size)
        , m_untried(untried_room)
        , m_shape(std::size_t(size))
    {
    }

    /// Per cell of the work area: in the shape, untried, or out of bounds.
    std::vector<std::uint8_t>& marked() { return m_marked; }
    /// The cells of the shape being grown; the first depth + 1 are valid in place().
    const std::vector<std::int32_t>& shape() const { return m_shape; }

    /// Grows from origin. neighbors(at) gives the work-area numbers of a cell's edge neighbors,
    /// place(depth, at) is called with each cell as it becomes cell number depth of the shape
    /// and says whether to grow the shape further from there.
    template <typename Neighbors, typename Place>
    void grow(std::int32_t origin, const Neighbors& neighbors, Place& place)
    {
        m_untried[0] = origin;
        extend(0, 0, 1, neighbors, place);
    }

private:
    // Tries each untried cell in [begin, end) as cell number depth; the cells before it stay
    // untried, so no shape is made twice.
    template <typename Neighbors, typename Place>
    void extend(int depth, int begin, int end, const Neighbors& neighbors, Place& place)
    {
        for (int i = begin; i < end; ++i) {
            const std::int32_t at = m_untried[std::size_t(i)];
            m_shape[std::size_t(depth)] = at;
            if (!place(depth, at))
                continue;
            int new_end = end;
            for (const std::int32_t neighbor : neighbors(at)) {
                if (!m_marked[std::size_t(neighbor)]) {
                    m_marked[std::size_t(neighbor)] = true;
                    m_untried[std::size_t(new_end++)] = neighbor;
                }
            }
            extend(depth + 1, i + 1, new_end, neighbors, place);
            for (int k = end; k < new_end; ++k)
                m_marked[std::size_t(m_untried[std::size_t(k)])] = false;
        }
    }

    std::vector<std::uint8_t> m_marked;
    std::vector<std::int32_t> m_untried;
    std::vector<std::int32_t> m_shape;
};

/// How a symmetry of the grid moves a shape's rows: they run along coordinate `row_coordinate`
/// of the enumerator's coordinates, reversed or not; `turn` tells a turn from a mirror image.
struct SymmetryRows {
    int row_coordinate;
    bool reversed;
    bool turn;
};

/// Whether an image under one of the symmetries that freedom allows has a smaller orientation
/// key than the shape's own, keys[0]; keys[s] is the key of the image under symmetry s. Turns
/// alone reach every key on every grid, so this is the same for free and one-sided.
template <std::size_t Count>
bool has_smaller_key(Freedom freedom, const std::array<std::uint16_t, Count>& keys)
{
    return freedom != Freedom::fixed && *std::min_element(keys.begin(), keys.end()) < keys[0];
}

/// Decides whether a complete shape whose key is not beaten (see has_smaller_key) is kept: it is
/// when none of the symmetries that freedom allows (all, the turns, or none besides the
/// identity) gives a smaller orientation. keys[s] is the orientation key of the image under
/// symmetry s (0 is the identity), own the shape's drawing, draw(s) the image's drawing.
/// Returns 0 when the shape is not kept, else how many of all the symmetries map it onto itself.
template <std::size_t Count, typename Draw>
int canonical_symmetry_count(Freedom freedom, const std::array<SymmetryRows, Count>& symmetries,
    const std::array<std::uint16_t, Count>& keys, const Drawing& own, const Draw& draw)
{
    int symmetric = 1;
    for (std::size_t s = 1; s < Count; ++s) {
        if (keys[s] != keys[0])
            continue; // an image with another key is another orientation
        const int order = draw(s).compare(own);
        if (order == 0)
            ++symmetric;
        else if (order < 0
            && (freedom == Freedom::free || (freedom == Freedom::one_sided && symmetries[s].turn)))
            return 0;
    }
    return symmetric;
}

/// Records a kept shape: its key, its cells from its drawing, its number of orientations.
inline void record(std::vector<PackedShape>& shapes, std::uint16_t key, const Drawing& drawing,
    int orientation_count)
{
    PackedShape& shape = shapes.emplace_back();
    shape.set_field(0, key);
    unsigned field = PackedShape::cells_field;
    drawing.for_each_cell([&](std::uint16_t cell) { shape.set_field(field++, cell); });
    shape.set_field(PackedShape::orientation_count_field, std::uint16_t(orientation_count));
}

/// The symmetries of a grid on which each is a linear map of (x, y) (the square and hexagon
/// grids), as matrices: image = matrix * (x, y), numbered as in grid.h.
using Matrix2 = std::array<std::array<std::int32_t, 2>, 2>;

template <Grid grid> std::array<Matrix2, symmetry_count(grid)> symmetry_matrices()
{
    std::array<Matrix2, symmetry_count(grid)> result {};
    for (int s = 0; s < symmetry_count(grid); ++s) {
        const Index x_image = transformed(grid, s, Index(1, 0));
        const Index y_image = transformed(grid, s, Index(0, 1));
        result[std::size_t(s)] = { { { x_image.x, y_image.x }, { x_image.y, y_image.y } } };
    }
    return result;
}

/// The last stages on a grid of linear symmetries: records the grown shape (the work area's
/// cells at the numbers in shape) unless an image under a symmetry that freedom allows has a
/// smaller orientation key or, at an equal key, a smaller drawing. extents are those of the
/// shape's coordinates, moved_rows says which of them each symmetry makes the image's rows.
template <Grid grid, int N, std::size_t Count>
inline void record_if_canonical(Freedom freedom, int size, const Extents<N>& extents,
    const std::array<Matrix2, Count>& matrices, const std::array<SymmetryRows, Count>& moved_rows,
    const std::vector<std::int32_t>& shape, const std::vector<Cell>& area,
    std::vector<PackedShape>& shapes)
{
    std::array<std::uint16_t, Count> keys;
    for (std::size_t s = 0; s < keys.size(); ++s)
        keys[s] = extents.key(moved_rows[s].row_coordinate, moved_rows[s].reversed, size);

    if (has_smaller_key(freedom, keys))
        return;

    const int rows = extents.span(1) + 1;
    std::array<Cell, PackedShape::max_size> cells;
    for (int i = 0; i < size; ++i)
        cells[std::size_t(i)] = area[std::size_t(shape[std::size_t(i)])];
    const Drawing own(grid, cells.data(), size, rows);
    const auto draw = [&](std::size_t s) {
        const Matrix2& m = matrices[s];
        std::array<Cell, PackedShape::max_size> image;
        for (int i = 0; i < size; ++i) {
            const Cell cell = cells[std::size_t(i)];
            image[std::size_t(i)]
                = { m[0][0] * cell.x + m[0][1] * cell.y, m[1][0] * cell.x + m[1][1] * cell.y };
        }
        return Drawing(grid, image.data(), size, rows);
    };
    const int symmetric = canonical_symmetry_count(freedom, moved_rows, keys, own, draw);
    if (symmetric != 0)
        record(shapes, keys[0], own, int(Count) / symmetric);
}

} // namespace tazu::detail
