#pragma once

// Internal to libtazucore: enumeration of the free polyiamonds of one size.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tazu::detail {

/// The free polyiamonds of one size, each in its canonical orientation (see
/// TrianglePiece::generate_set), in canonical order. One record per polyiamond:
///   [0, 3)                     the sort key: rows, size - top row, size - bottom row
///   [3, 3 + size)              the triangles, normalized, as x * 64 + y, ascending
///   3 + size                   the number of distinct orientations
struct PolyiamondList {
    unsigned size = 0;
    std::vector<std::uint16_t> records;

    static constexpr unsigned cells_offset = 3;
    std::size_t record_length() const noexcept { return size + 4; }
    std::size_t count() const noexcept { return size ? records.size() / record_length() : 0; }
};

/// Redelmeier's enumeration of the fixed polyiamonds, keeping each free one in its canonical
/// orientation. size must be at most 60 (cells are packed in 16 bits).
PolyiamondList enumerate_polyiamonds(unsigned size);

} // namespace tazu::detail
