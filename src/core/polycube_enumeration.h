#pragma once

// Internal to libtazucore: enumeration of the polycubes of one size.

#include "enumeration.h"
#include "index.h"
#include "piece.h"

#include <cstdint>
#include <vector>

namespace tazu::detail {

/// The largest size enumerate_polycubes() takes: a normalized coordinate and each count of the
/// orientation key must fit in 4 bits.
constexpr unsigned max_polycube_size = 16;
static_assert(max_polycube_size <= PackedShape::max_size);

/// A cube of a shape in normalized position as one field, x, y and z 4 bits each, so that
/// ascending fields list the cubes in CellOrder; and back.
constexpr std::uint16_t pack_cube(std::int32_t x, std::int32_t y, std::int32_t z)
{
    return std::uint16_t(x << 8 | y << 4 | z);
}
constexpr Index unpack_cube(std::uint16_t packed)
{
    return Index(packed >> 8, packed >> 4 & 15, packed & 15);
}

/// The polycubes of one size under freedom, each in its canonical orientation among those that
/// freedom allows, in canonical order (CubePiece::generate_set): Redelmeier's enumeration of the
/// fixed polycubes, keeping each shape that is its own canonical orientation. Each record holds
/// in field 0 the orientation key, layers spanned less one, rows spanned less one, cubes outside
/// the top row and outside the bottom row, 4 bits each; the cubes as pack_cube() in fields
/// PackedShape::cells_field on; the orientations under all 48 symmetries in
/// PackedShape::orientation_count_field. size must be at most max_polycube_size.
std::vector<PackedShape> enumerate_polycubes(unsigned size, Freedom freedom);

} // namespace tazu::detail
