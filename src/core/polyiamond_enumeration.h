#pragma once

// Internal to libtazucore: enumeration of the polyiamonds of one size.

#include "enumeration.h"
#include "piece.h"

#include <vector>

namespace tazu::detail {

/// The polyiamonds of one size under freedom, each in its canonical orientation among those
/// that freedom allows, in canonical order (see enumeration.h): Redelmeier's enumeration of the
/// fixed polyiamonds, keeping each shape that is its own canonical orientation.
/// size must be at most PackedShape::max_size.
std::vector<PackedShape> enumerate_polyiamonds(unsigned size, Freedom freedom);

} // namespace tazu::detail
