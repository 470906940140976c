#pragma once

// Internal to libtazucore: enumeration of the polyominoes of one size.

#include "enumeration.h"
#include "piece.h"

#include <vector>

namespace tazu::detail {

/// The polyominoes of one size under freedom, each in its canonical orientation among those
/// that freedom allows, in canonical order (see enumeration.h): Redelmeier's enumeration of the
/// fixed polyominoes, keeping each shape that is its own canonical orientation.
/// size must be at most PackedShape::max_size.
std::vector<PackedShape> enumerate_polyominoes(unsigned size, Freedom freedom);

} // namespace tazu::detail
