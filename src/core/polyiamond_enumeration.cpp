#include "polyiamond_enumeration.h"

#include "triangle_lattice.h"

#include <algorithm>
#include <array>
#include <numeric> // std::iota

namespace tazu::detail {

namespace {

constexpr std::uint16_t pack(Cell cell) { return std::uint16_t(cell.x * 64 + cell.y); }

// Moves the cells so that the smallest y is 0 and the smallest x is 0 or 1, keeping every
// triangle's direction, and packs them in ascending order.
template <typename Cells>
void normalize_and_pack(Cells& cells, std::size_t count, std::uint16_t* packed)
{
    std::int32_t min_x = cells[0].x;
    std::int32_t min_y = cells[0].y;
    for (std::size_t i = 1; i < count; ++i) {
        min_x = std::min(min_x, cells[i].x);
        min_y = std::min(min_y, cells[i].y);
    }
    const std::int32_t dx = -min_x + ((min_x + min_y) & 1);
    for (std::size_t i = 0; i < count; ++i)
        packed[i] = pack({ cells[i].x + dx, cells[i].y - min_y });
    std::sort(packed, packed + count);
}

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

    PolyiamondList run()
    {
        m_list.size = unsigned(m_size);
        for (const std::int32_t origin_x : { 0, 1 }) {
            // Everything before the origin in reading order is out of bounds.
            for (std::size_t at = 0; at < m_cells.size(); ++at) {
                const Cell cell = m_cells[at];
                m_marked[at] = cell.y < 0 || (cell.y == 0 && cell.x <= origin_x);
            }
            m_untried[0] = grid_index({ origin_x, 0 });
            extend(0, 0, 1);
        }
        sort_records();
        return std::move(m_list);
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
            if (depth + 1 == m_size) {
                visit();
                continue;
            }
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

    void visit()
    {
        // Extents of the lattice coordinates, and how many triangles lie at each extreme: an
        // image's rows and its top and bottom rows follow from them without building the image.
        std::array<std::int32_t, 3> low = m_lattice[m_shape[0]];
        std::array<std::int32_t, 3> high = low;
        std::array<int, 3> at_low { 1, 1, 1 };
        std::array<int, 3> at_high { 1, 1, 1 };
        for (int i = 1; i < m_size; ++i) {
            const Lattice& l = m_lattice[m_shape[i]];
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
        // The key that orders orientations before their triangles are compared: fewer rows,
        // then more triangles in the top row, then more in the bottom row.
        const auto key_of = [&](const Symmetry& s) {
            const int k = s.source[0];
            const bool upright = s.sign > 0;
            return std::array<int, 3> { high[k] - low[k],
                m_size - (upright ? at_low[k] : at_high[k]),
                m_size - (upright ? at_high[k] : at_low[k]) };
        };
        const std::array<int, 3> own_key = key_of(identity);
        std::array<const Symmetry*, 12> ties;
        int tie_count = 0;
        for (std::size_t s = 1; s < symmetries.size(); ++s) {
            const std::array<int, 3> key = key_of(symmetries[s]);
            if (key < own_key)
                return;
            if (key == own_key)
                ties[tie_count++] = &symmetries[s];
        }

        std::array<Cell, max_size> cells;
        for (int i = 0; i < m_size; ++i)
            cells[i] = m_cells[m_shape[i]];
        std::array<std::uint16_t, max_size> own;
        normalize_and_pack(cells, m_size, own.data());
        int symmetry_count = 1;
        for (int t = 0; t < tie_count; ++t) {
            for (int i = 0; i < m_size; ++i)
                cells[i] = to_cell(apply(*ties[t], m_lattice[m_shape[i]]));
            std::array<std::uint16_t, max_size> image;
            normalize_and_pack(cells, m_size, image.data());
            const auto [own_at, image_at]
                = std::mismatch(own.begin(), own.begin() + m_size, image.begin());
            if (own_at == own.begin() + m_size)
                ++symmetry_count;
            else if (*image_at < *own_at)
                return;
        }

        m_list.records.insert(m_list.records.end(), own_key.begin(), own_key.end());
        m_list.records.insert(m_list.records.end(), own.begin(), own.begin() + m_size);
        m_list.records.push_back(std::uint16_t(int(symmetries.size()) / symmetry_count));
    }

    void sort_records()
    {
        const std::size_t length = m_list.record_length();
        const std::size_t key_length = length - 1;
        const std::uint16_t* records = m_list.records.data();
        std::vector<std::uint32_t> order(m_list.count());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const std::uint16_t* ra = records + a * length;
            const std::uint16_t* rb = records + b * length;
            return std::lexicographical_compare(ra, ra + key_length, rb, rb + key_length);
        });
        std::vector<std::uint16_t> sorted;
        sorted.reserve(m_list.records.size());
        for (const std::uint32_t i : order)
            sorted.insert(sorted.end(), records + i * length, records + (i + 1) * length);
        m_list.records = std::move(sorted);
    }

    static constexpr int max_size = 60;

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
    PolyiamondList m_list;
};

} // namespace

PolyiamondList enumerate_polyiamonds(unsigned size)
{
    if (size == 0)
        return {};
    return Enumerator(size).run();
}

} // namespace tazu::detail
