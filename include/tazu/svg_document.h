#pragma once

#include "picture.h"
#include "tazucore_export.h"

#include <string>
#include <vector>

namespace tazu {

/// How svg_document lays pictures out.
struct SvgStyle {
    /// A square's side, a triangle's side, a hexagon's width (between opposite sides) or a cube's
    /// edge, in pixels.
    double pixels_per_unit = 32;
    unsigned columns = 0; ///< pictures per row; 0 chooses a near-square layout
    std::string title; ///< the document's <title>; may be empty
    std::string caption; ///< text above the pictures, '\n' between its lines; may be empty
    /// The longest side of the document in pixels at most: a document that pixels_per_unit
    /// would make larger gets fewer pixels per unit (smaller cells), as a large gallery does; 0
    /// sets no bound.
    double max_pixels = 4096;
    /// Whether a key to the colours stands under the caption: each region name (the first 62,
    /// then how many more) after a swatch of each of its colours, one per region of the name in
    /// a picture (at most five).
    bool legend = false;
};

/// A standalone SVG document (UTF-8, with a viewBox) showing the pictures in a grid of equal
/// frames, each with its label underneath (a <text> per line), under the caption (its lines
/// broken at spaces to the document's width) and the key to the colours (SvgStyle::legend);
/// unless SvgStyle::columns says, the frames take as many columns as make the document about
/// as wide as high. A text too wide for its room is drawn in smaller letters. Each region is one
/// <path> outlining its cells, with a fill colour of its own and a <title> holding its name: names
/// take clearly different colours of a palette of twelve, in the order they first come, and regions
/// of the same name share their name's hue and differ in lightness (names past the palette's twelve
/// take its colours again in other lightnesses); a picture's empty board cells are one light grey
/// <path> (class "empty") with white lines between them ("empty-lines"), and the pieces' cells have
/// grey lines between them ("cells"): where the sides of cells line up (squares, triangles) the
/// lines are the straight lines that they make, each an open subpath "M x y L x y", so that a large
/// board stays small; on the hexagon grid each cell is a loop. Each cell is the polygon of its
/// corners (grid.h, GridDescription): square cells are unit squares; triangles are equilateral with
/// side 1: triangle (x, y) spans x / 2 to x / 2 + 1 across and rows sqrt(3) / 2 high; hexagons are
/// regular, pointy-top (a corner up, vertical sides left and right) and 1 wide: hexagon (x, y) has
/// its centre at (x + y / 2, y * sqrt(3) / 2), rows sqrt(3) / 2 apart, each half a hexagon right of
/// the row above.
///
/// The cube grid is drawn in isometric projection, seen from the front (+y), the right (+x) and
/// above, and exploded: the layers that hold cubes lie one under another, the top one (the
/// smallest z) first; when there are several, each is labelled "z=Z" on its left and shows the
/// outline of the floor under the picture's extent. Every edge is 1 long: in a layer, top corner
/// (x, y) lies at ((x - y) * sqrt(3) / 2, (x + y) / 2), x running down to the right and y down to
/// the left, and the sides hang 1 below the tops. Each layer spans the x and y of the whole
/// picture, (w + h) / 2 + 1 high for w values of x and h of y, and the next lies 0.8 below it, so
/// that a cube lies straight under the one above it and every top shows. Each cube of a region
/// is a <g class="cube"> holding a <title> with the region's name and <path>s of its three
/// visible faces, "top", "front" (+y) and "side" (+x), shaded from the region's colour (the top
/// lighter, the side darker); within a layer farther cubes come first, so that nearer ones hide
/// them. The tops of a region in a layer have one outline, and when there are several regions
/// each top shows its region's letter (region_letters(), text_drawing.h). Empty board cells show
/// as light grey floors under where their cubes would stand.
TAZUCORE_EXPORT std::string svg_document(
    const std::vector<Picture>& pictures, const SvgStyle& style = {});

} // namespace tazu
