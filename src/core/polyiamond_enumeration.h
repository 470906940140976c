#pragma once

// Internal to libtazucore: enumeration of the free polyiamonds of one size.

#include <array>
#include <cstdint>
#include <vector>

namespace tazu::detail {

/// One polyiamond in its canonical orientation (see TrianglePiece::generate_set), packed so
/// that comparing the words compares the orientations: 20 fields of 16 bits, four to a word,
/// the first field most significant.
///   field 0              the orientation key: the rows spanned less one, then triangles
///                        outside the top row, then outside the bottom row, 5 bits each
///   fields 1 to size     the triangles, normalized, as x * 64 + y, ascending
///   field 19             the number of distinct orientations
class PackedPolyiamond {
public:
    static constexpr unsigned max_size = 18;
    static constexpr unsigned cells_field = 1;
    static constexpr unsigned orientation_count_field = 19;

    /// A normalized triangle as one field, and back.
    static constexpr std::uint16_t pack(std::int32_t x, std::int32_t y)
    {
        return std::uint16_t(x * 64 + y);
    }
    static constexpr std::int32_t x_of(std::uint16_t packed) { return packed / 64; }
    static constexpr std::int32_t y_of(std::uint16_t packed) { return packed % 64; }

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

    friend bool operator<(const PackedPolyiamond& a, const PackedPolyiamond& b) noexcept
    {
        return a.m_words < b.m_words;
    }

private:
    static constexpr unsigned shift(unsigned at) noexcept { return 48 - 16 * (at % 4); }

    std::array<std::uint64_t, 5> m_words {};
};

/// The free polyiamonds of one size, in canonical order: Redelmeier's enumeration of the
/// fixed polyiamonds, keeping each free one in its canonical orientation.
/// size must be at most PackedPolyiamond::max_size.
std::vector<PackedPolyiamond> enumerate_polyiamonds(unsigned size);

} // namespace tazu::detail
