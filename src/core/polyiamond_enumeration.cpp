#include "polyiamond_enumeration.h"

#include "triangle_lattice.h"

#include <algorithm>
#include <array>
#include <cstdint> // INT32_MAX, INT32_MIN

namespace tazu::detail {

namespace {

// A normalized orientation of a shape drawn as bits, triangle (x, y) at bit x * rows + y: the
// order of the bits is IndexSet's order of the triangles.
class Drawing {
public:
    static constexpr int max_words
        = (2 * PackedPolyiamond::max_size + 2) * PackedPolyiamond::max_size / 64 + 1;

    // Normalizes the cells (smallest y 0, smallest x 0 or 1 keeping the triangles' directions)
    // and draws them; they must span the given number of rows.
    Drawing(const Cell* cells, int count, int rows)
        : m_rows(rows)
        , m_words(((2 * count + 2) * rows + 63) / 64)
    {
        std::int32_t min_x = cells[0].x;
        std::int32_t min_y = cells[0].y;
        for (int i = 1; i < count; ++i) {
            min_x = std::min(min_x, cells[i].x);
            min_y = std::min(min_y, cells[i].y);
        }
        for (int i = 0; i < count; ++i) {
            const Cell cell = normalized(cells[i], min_x, min_y);
            const int bit = cell.x * rows + cell.y;
            m_bits[bit / 64] |= std::uint64_t(1) << (bit % 64);
        }
    }

    // Negative when this drawing's triangles, in order, come before the other's; 0 when equal.
    // Of two sets of equal size, the one holding the first triangle that is not in both comes
    // first.
    int compare(const Drawing& other) const
    {
        for (int w = 0; w < m_words; ++w) {
            const std::uint64_t differ = m_bits[w] ^ other.m_bits[w];
            if (differ != 0)
                return (m_bits[w] & differ & (~differ + 1)) != 0 ? -1 : 1;
        }
        return 0;
    }

    // Calls visit with each triangle, packed, in order.
    template <typename Visit> void for_each_cell(Visit visit) const
    {
        for (int w = 0; w < m_words; ++w) {
            for (std::uint64_t bits = m_bits[w]; bits != 0; bits &= bits - 1) {
                const int bit = w * 64 + count_trailing_zeros(bits);
                visit(PackedPolyiamond::pack(bit / m_rows, bit % m_rows));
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
    int m_words;
    std::array<std::uint64_t, max_words> m_bits {};
};

// Extents of the lattice coordinates of a shape, and how many triangles lie at each extreme:
// an image's rows, top row and bottom row follow from them without building the image.
struct Extents {
    std::array<std::int32_t, 3> low { INT32_MAX, INT32_MAX, INT32_MAX };
    std::array<std::int32_t, 3> high { INT32_MIN, INT32_MIN, INT32_MIN };
    std::array<int, 3> at_low {};
    std::array<int, 3> at_high {};

    int span(int k) const { return high[k] - low[k]; }

    void add(const Lattice& l)
    {
        for (int k = 0; k < 3; ++k) {
            if (l[k] < low[k]) {
                low[k] = l[k];
                at_low[k] = 1;
            } else if (l[k] == low[k]) {
                ++at_low[k];
            }
            if (l[k] > high[k]) {
                high[k] = l[k];
                at_high[k] = 1;
            } else if (l[k] == high[k]) {
                ++at_high[k];
            }
        }
    }
};

// The fixed polyiamonds are grown one triangle at a time by Redelmeier's method: every shape
// comes once, from its first triangle in reading order (smallest y, then smallest x), which
// sits at the origin: (0, 0) when it points up, (1, 0) when down. Each complete shape is kept
// only when it is the canonical one of its orientations.
class Enumerator {
public:
    explicit Enumerator(unsigned size)
        : m_size(int(size))
        , m_columns(2 * m_size + 4)
        , m_rows(m_size + 3)
        , m_cells(std::size_t(m_columns) * m_rows)
        , m_lattice(m_cells.size())
        , m_vertical_step(m_cells.size())
        , m_marked(m_cells.size())
        , m_untried(4 * std::size_t(m_size) + 4)
        , m_shape(m_size)
        , m_extents(m_size + 1)
    {
        for (int row = 0; row < m_rows; ++row) {
            for (int column = 0; column < m_columns; ++column) {
                const std::size_t at = std::size_t(row) * m_columns + column;
                const Cell cell { column - m_size - 1, row - 1 };
                m_cells[at] = cell;
                m_lattice[at] = to_lattice(cell);
                const bool up = ((cell.x + cell.y) & 1) == 0;
                m_vertical_step[at] = up ? m_columns : -m_columns;
            }
        }
    }

    std::vector<PackedPolyiamond> run()
    {
        for (const std::int32_t origin_x : { 0, 1 }) {
            // Everything before the origin in reading order is out of bounds.
            for (std::size_t at = 0; at < m_cells.size(); ++at) {
                const Cell cell = m_cells[at];
                m_marked[at] = cell.y < 0 || (cell.y == 0 && cell.x <= origin_x);
            }
            m_untried[0] = grid_index({ origin_x, 0 });
            extend(0, 0, 1);
        }
        std::sort(m_shapes.begin(), m_shapes.end());
        return std::move(m_shapes);
    }

private:
    std::int32_t grid_index(Cell cell) const
    {
        return (cell.y + 1) * m_columns + cell.x + m_size + 1;
    }

    // Tries each untried triangle in [begin, end) as the next one of the shape; the triangles
    // before it stay marked, so no shape is made twice.
    void extend(int depth, int begin, int end)
    {
        for (int i = begin; i < end; ++i) {
            const std::int32_t at = m_untried[i];
            m_shape[depth] = at;
            Extents& extents = m_extents[depth + 1];
            extents = m_extents[depth];
            extents.add(m_lattice[at]);
            if (depth + 1 == m_size) {
                visit(extents);
                continue;
            }
            // Each further triangle widens each coordinate's span by one at most: a shape that
            // spans too many rows already has no canonical completion.
            const int still_to_add = m_size - depth - 1;
            if (extents.span(0) > std::min(extents.span(1), extents.span(2)) + still_to_add)
                continue;
            int new_end = end;
            for (const std::int32_t neighbour : { at - 1, at + 1, at + m_vertical_step[at] }) {
                if (!m_marked[neighbour]) {
                    m_marked[neighbour] = true;
                    m_untried[new_end++] = neighbour;
                }
            }
            extend(depth + 1, i + 1, new_end);
            for (int k = end; k < new_end; ++k)
                m_marked[m_untried[k]] = false;
        }
    }

    void visit(const Extents& extents)
    {
        const std::array<int, 3>& at_low = extents.at_low;
        const std::array<int, 3>& at_high = extents.at_high;
        // The key that orders orientations before their triangles are compared: fewer rows,
        // then more triangles in the top row, then more in the bottom row. It depends only on
        // which coordinate becomes the row and on the sign, so it takes six values.
        std::array<std::array<std::uint16_t, 2>, 3> keys;
        std::uint16_t smallest_key = UINT16_MAX;
        for (int k = 0; k < 3; ++k) {
            const int span = extents.span(k);
            keys[k][0] = PackedPolyiamond::orientation_key(span, at_low[k], at_high[k], m_size);
            keys[k][1] = PackedPolyiamond::orientation_key(span, at_high[k], at_low[k], m_size);
            smallest_key = std::min({ smallest_key, keys[k][0], keys[k][1] });
        }
        const std::uint16_t own_key = keys[0][0];
        if (smallest_key < own_key)
            return;

        // Only orientations with the same key can tie: draw them and compare.
        const int rows = extents.span(0) + 1;
        std::array<Cell, max_size> cells;
        for (int i = 0; i < m_size; ++i)
            cells[i] = m_cells[m_shape[i]];
        const Drawing own(cells.data(), m_size, rows);
        int symmetry_count = 1;
        for (std::size_t s = 1; s < symmetries.size(); ++s) {
            const Symmetry& symmetry = symmetries[s];
            if (keys[symmetry.source[0]][symmetry.sign < 0] != own_key)
                continue;
            for (int i = 0; i < m_size; ++i)
                cells[i] = to_cell(apply(symmetry, m_lattice[m_shape[i]]));
            const int order = Drawing(cells.data(), m_size, rows).compare(own);
            if (order < 0)
                return;
            if (order == 0)
                ++symmetry_count;
        }

        PackedPolyiamond& shape = m_shapes.emplace_back();
        shape.set_field(0, own_key);
        unsigned field = PackedPolyiamond::cells_field;
        own.for_each_cell([&](std::uint16_t cell) { shape.set_field(field++, cell); });
        shape.set_field(PackedPolyiamond::orientation_count_field,
            std::uint16_t(int(symmetries.size()) / symmetry_count));
    }

    static constexpr int max_size = PackedPolyiamond::max_size;

    const int m_size;
    const int m_columns;
    const int m_rows;
    // Per triangle of the work area, row by row:
    std::vector<Cell> m_cells;
    std::vector<Lattice> m_lattice;
    std::vector<std::int32_t> m_vertical_step; // to the neighbour sharing its horizontal edge
    std::vector<std::uint8_t> m_marked; // in the shape, untried, or out of bounds

    std::vector<std::int32_t> m_untried;
    std::vector<std::int32_t> m_shape;
    std::vector<Extents> m_extents; // m_extents[d]: of the first d triangles of the shape
    std::vector<PackedPolyiamond> m_shapes;
};

} // namespace

std::vector<PackedPolyiamond> enumerate_polyiamonds(unsigned size)
{
    if (size == 0)
        return {};
    return Enumerator(size).run();
}

} // namespace tazu::detail
