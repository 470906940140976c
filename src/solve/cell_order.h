#pragma once

// Internal to libtazusolve: the order in which the search fills the board, and the numbers the
// cells take in it. The model numbers its cells 0 ... n - 1 in that order, and every other table
// (placements, candidates, symmetries) speaks of cells by those numbers.

#include "search_model.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace tazu::detail {

/// The order in which the search fills the board: along its short side, so that the first empty
/// cell has few cells around it that are still open.
std::vector<Index> search_order(Grid grid, const CellSet& board);

/// The cells of the board in the order the search is to fill them: the model's own order unless
/// another simple order (by rows or by columns, either way round) promises a much smaller
/// search tree. The model needs only its cells and placements; the count is taken up to
/// `symmetry_count` symmetries of the puzzle (1: raw).
std::vector<Index> least_estimated_order(const SearchModel& model, std::size_t symmetry_count);

/// Cell numbers by position: a table over the bounding box when it is not much larger than the
/// board, else a sorted map.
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

} // namespace tazu::detail
