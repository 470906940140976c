#pragma once

#include "grid.h"
#include "picture.h"
#include "tazucore_export.h"

#include <string>
#include <vector>

namespace tazu {

/// One character for each region, in order, for text drawings: the region's name when that is
/// one letter or digit and still free, else a free letter or digit of its name (either case),
/// else the first free one of A-Z, a-z, 0-9. Regions get distinct characters while those 62
/// last; after that a character that no edge-neighboring region has.
TAZUCORE_EXPORT std::vector<char> region_letters(Grid grid, const std::vector<Region>& regions);

/// The picture drawn with characters, one line per row, from the picture's smallest x and y;
/// each line ends with '\n' and has no trailing spaces. An empty picture gives "".
///
/// Square grid: character x of line y is cell (x, y): its region's letter (region_letters),
/// '.' for an empty board cell, ' ' for no cell.
/// Triangle grid: character 2x + 1 of line y is triangle (x, y), and the characters between
/// triangles are their shared slanted edges, so up and down triangles show apart: an up
/// triangle sits between '/' and '\', a down one between '\' and '/'. "/A\b/" is an up
/// triangle of region A beside a down triangle of region b.
/// Hexagon grid: the layout of drawing.h, hexagon (x, y) at character 2x + y of line y counted
/// from the picture's leftmost hexagon, so each line is indented half a hexagon more than the
/// line above and a line's hexagons stand apart with spaces between them: " A A\nA . B\n" is
/// region A on (1, 0), (2, 0) and (0, 1), an empty board cell (1, 1) and region B on (2, 1).
/// Cube grid: the layers side by side, left to right from the smallest z, each drawn as the
/// square grid draws a picture and headed by its caption "z=Z" on the first line. Every layer
/// spans the x and y of the whole picture (a column of a layer is one x throughout); the layers
/// stand two spaces apart, each as wide as the widest of them and of the captions, and a z
/// without cells has no layer. Three cubes of region A on (0, 0, 0), (1, 0, 0) and (0, 0, 1),
/// and one of region B on (1, 0, 1):
///     z=0  z=1
///     AA   AB
TAZUCORE_EXPORT std::string text_drawing(const Picture& picture);

/// Several pictures as text: each one's label on a line of its own (when it has one), then its
/// drawing, the pictures separated by blank lines.
TAZUCORE_EXPORT std::string text_drawing(const std::vector<Picture>& pictures);

} // namespace tazu
