// Fuzzes SquareGridBoard against its definition: a cell is on the board when it has z == 0, lies
// in the rectangle, has an Index, and is no hole; its edge neighbors are the cells of the board
// one step away along a side, its vertex neighbors those one step away along a diagonal.
//
// Small boards are checked by brute force on every cell of the rectangle and a ring around it,
// comparing each query with a scan of all the board's cells; boards of any size up to 2^32 - 1
// cells a side are asked fuzzed queries near their corners, edges, holes and the ends of the
// range of Index.

#include "fuzz_support.h"
#include "squaregridboard.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib> // std::abs
#include <exception>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using tazu::Index;
using tazu::IndexSet;
using tazu::SquareGridBoard;
using tazu::fuzz::fail;

namespace {

constexpr std::size_t max_holes = 48;
// Boards whose rectangle and the ring around it have at most this many cells are swept.
constexpr std::uint64_t max_swept_cells = 400;
constexpr int max_queries = 32;
constexpr std::int64_t int32_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t int32_max = std::numeric_limits<std::int32_t>::max();

bool fits_int32(std::int64_t value) { return int32_min <= value && value <= int32_max; }

std::string to_text(const Index& cell)
{
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ", "
        + std::to_string(cell.z) + ")";
}

std::string to_text(const IndexSet& cells)
{
    std::string text = "{";
    for (const Index& cell : cells)
        text += " " + to_text(cell);
    return text + " }";
}

using Point = std::pair<std::int64_t, std::int64_t>;

// The board as its definition states it.
class Model {
public:
    Model(std::uint32_t width, std::uint32_t height, const IndexSet& holes)
        : m_width(width)
        , m_height(height)
    {
        for (const Index& hole : holes)
            m_holes.insert({ hole.x, hole.y });
    }

    bool is_cell(std::int64_t x, std::int64_t y) const
    {
        return 0 <= x && x < m_width && 0 <= y && y < m_height && fits_int32(x) && fits_int32(y)
            && m_holes.count({ x, y }) == 0;
    }

    bool has_index(const Index& cell) const { return cell.z == 0 && is_cell(cell.x, cell.y); }

    // The cells of the board in the 3 x 3 square around cell that are `steps` steps away, a step
    // being one along x or y: 1 for the edge neighbors, 2 for the vertex neighbors.
    IndexSet neighbors(const Index& cell, int steps) const
    {
        IndexSet result;
        if (cell.z != 0)
            return result;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const std::int64_t x = std::int64_t(cell.x) + dx;
                const std::int64_t y = std::int64_t(cell.y) + dy;
                if (std::abs(dx) + std::abs(dy) == steps && is_cell(x, y))
                    result.insert(Index(std::int32_t(x), std::int32_t(y)));
            }
        }
        return result;
    }

    // Every cell of the board; only for a small board.
    std::vector<Index> all_cells() const
    {
        std::vector<Index> cells;
        for (std::int64_t y = 0; y < m_height; ++y)
            for (std::int64_t x = 0; x < m_width; ++x)
                if (is_cell(x, y))
                    cells.push_back(Index(std::int32_t(x), std::int32_t(y)));
        return cells;
    }

private:
    std::int64_t m_width;
    std::int64_t m_height;
    std::set<Point> m_holes;
};

std::uint32_t fuzzed_size(FuzzedDataProvider& input)
{
    return input.ConsumeBool() ? input.ConsumeIntegralInRange<std::uint32_t>(0, 17)
                               : tazu::fuzz::interesting_uint32(input);
}

// A coordinate of a hole or a query on a side of `size` cells: mostly inside or at the ends,
// sometimes just outside or anywhere.
std::int32_t fuzzed_coordinate(FuzzedDataProvider& input, std::uint32_t size)
{
    const std::int64_t last = std::min<std::int64_t>(std::int64_t(size) - 1, int32_max);
    const int kind = input.ConsumeIntegralInRange(0, 7);
    if (kind <= 3 && last >= 0)
        return std::int32_t(input.ConsumeIntegralInRange<std::int64_t>(0, last));
    switch (kind) {
    case 4:
        return std::int32_t(std::clamp<std::int64_t>(std::int64_t(size) - 1, -1, int32_max));
    case 5:
        return std::int32_t(std::clamp<std::int64_t>(std::int64_t(size), 0, int32_max));
    case 6:
        return input.ConsumeIntegralInRange(-1, 1);
    default:
        return tazu::fuzz::interesting_int32(input);
    }
}

Index fuzzed_index(FuzzedDataProvider& input, std::uint32_t width, std::uint32_t height)
{
    const std::int32_t x = fuzzed_coordinate(input, width);
    const std::int32_t y = fuzzed_coordinate(input, height);
    const bool off_the_plane = input.ConsumeIntegralInRange(0, 15) == 0;
    return Index(x, y, off_the_plane ? tazu::fuzz::interesting_int32(input) | 1 : 0);
}

void check_query(const SquareGridBoard& board, const Index& cell, bool has_index,
    const IndexSet& edge_neighbors, const IndexSet& vertex_neighbors, const std::string& board_text)
{
    const std::string context = board_text + ", cell " + to_text(cell);
    if (board.has_index(cell) != has_index)
        fail(context + ": has_index " + (has_index ? "false" : "true"));
    const IndexSet edge = board.edge_neighbors(cell);
    if (edge != edge_neighbors)
        fail(context + ": edge_neighbors " + to_text(edge) + ", not " + to_text(edge_neighbors));
    const IndexSet vertex = board.vertex_neighbors(cell);
    if (vertex != vertex_neighbors)
        fail(context + ": vertex_neighbors " + to_text(vertex) + ", not "
            + to_text(vertex_neighbors));
}

// Every cell of the rectangle and the ring around it, and some off the plane, against a scan of
// all the board's cells.
void sweep(const SquareGridBoard& board, const Model& model, std::uint32_t width,
    std::uint32_t height, const std::string& board_text)
{
    const std::vector<Index> cells = model.all_cells();
    const auto query = [&](const Index& cell) {
        bool has_index = false;
        IndexSet edge;
        IndexSet vertex;
        for (const Index& other : cells) {
            if (cell.z != 0)
                break;
            const std::int64_t dx = std::abs(std::int64_t(other.x) - cell.x);
            const std::int64_t dy = std::abs(std::int64_t(other.y) - cell.y);
            if (dx == 0 && dy == 0)
                has_index = true;
            else if (dx + dy == 1)
                edge.insert(other);
            else if (dx == 1 && dy == 1)
                vertex.insert(other);
        }
        check_query(board, cell, has_index, edge, vertex, board_text);
    };
    for (std::int32_t y = -1; y <= std::int32_t(height); ++y) {
        for (std::int32_t x = -1; x <= std::int32_t(width); ++x) {
            query(Index(x, y));
            if (x == y)
                query(Index(x, y, x == 0 ? 1 : -x));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    try {
        const std::uint32_t width = fuzzed_size(input);
        const std::uint32_t height = fuzzed_size(input);
        IndexSet holes;
        const std::size_t hole_count = input.ConsumeIntegralInRange<std::size_t>(0, max_holes);
        for (std::size_t i = 0; i < hole_count && input.remaining_bytes() > 0; ++i)
            holes.insert(fuzzed_index(input, width, height));
        const bool valid = std::all_of(holes.begin(), holes.end(), [&](const Index& hole) {
            return hole.z == 0 && 0 <= hole.x && hole.x < std::int64_t(width) && 0 <= hole.y
                && hole.y < std::int64_t(height);
        });
        const std::string board_text = "board " + std::to_string(width) + " x "
            + std::to_string(height) + " without " + to_text(holes);

        std::optional<SquareGridBoard> board;
        try {
            board.emplace(width, height, holes);
        } catch (const std::invalid_argument&) {
            if (valid)
                fail("rejected the " + board_text);
            return 0;
        }
        if (!valid)
            fail("accepted the " + board_text);
        if (board->width() != width || board->height() != height)
            fail(board_text + ": width() " + std::to_string(board->width()) + ", height() "
                + std::to_string(board->height()));

        const Model model(width, height, holes);
        if (width < max_swept_cells && height < max_swept_cells
            && (std::uint64_t(width) + 2) * (height + 2) <= max_swept_cells)
            sweep(*board, model, width, height, board_text);
        for (int i = 0; i < max_queries && input.remaining_bytes() > 0; ++i) {
            Index cell = fuzzed_index(input, width, height);
            if (!holes.empty() && input.ConsumeBool()) {
                // Around a hole.
                auto hole = holes.begin();
                std::advance(hole, input.ConsumeIntegralInRange<std::size_t>(0, holes.size() - 1));
                cell = Index(std::int32_t(std::clamp<std::int64_t>(
                                 std::int64_t(hole->x) + input.ConsumeIntegralInRange(-1, 1),
                                 int32_min, int32_max)),
                    std::int32_t(std::clamp<std::int64_t>(
                        std::int64_t(hole->y) + input.ConsumeIntegralInRange(-1, 1), int32_min,
                        int32_max)));
            }
            check_query(*board, cell, model.has_index(cell), model.neighbors(cell, 1),
                model.neighbors(cell, 2), board_text);
        }
    } catch (const std::exception& error) {
        fail(std::string("unexpected exception: ") + error.what());
    }
    return 0;
}
