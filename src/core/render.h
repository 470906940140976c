#pragma once

#include "grid.h"
#include "index.h"
#include "placement.h"
#include "tazucore_export.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tazu {

/// A named group of cells in a picture: a piece of a set, or a piece placed on a board.
struct Region {
    std::string name;
    IndexSet cells;
};

/// What a drawing shows: cells of one grid grouped in named regions, and board cells that no
/// region covers. It works alike for a piece set (one region per piece), a board (no regions,
/// every cell empty) and a solution (one region per piece copy on the board).
struct Picture {
    Grid grid = Grid::square;
    std::vector<Region> regions;
    IndexSet empty_cells; ///< board cells without a region
    std::string label; ///< the caption under the picture in a gallery; may be empty
};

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
TAZUCORE_EXPORT std::string text_drawing(const Picture& picture);

/// Several pictures as text: each one's label on a line of its own (when it has one), then its
/// drawing, the pictures separated by blank lines.
TAZUCORE_EXPORT std::string text_drawing(const std::vector<Picture>& pictures);

/// How svg_document lays pictures out.
struct SvgStyle {
    double pixels_per_unit = 32; ///< a square cell, or a triangle's side, in pixels
    unsigned columns = 0; ///< pictures per row; 0 chooses a near-square layout
    std::string title; ///< the document's <title>; may be empty
    std::string caption; ///< a line of text above the pictures; may be empty
};

/// A standalone SVG document (UTF-8, with a viewBox) showing the pictures in a grid of equal
/// frames, each with its label underneath. Each region is one <path> outlining its cells, with a
/// fill colour of its own (regions of the same name share a hue and differ in lightness) and a
/// <title> holding its name; a picture's empty board cells are light grey. Square cells are unit
/// squares; triangles are equilateral with side 1: triangle (x, y) spans x / 2 to x / 2 + 1
/// across and rows sqrt(3) / 2 high.
TAZUCORE_EXPORT std::string svg_document(
    const std::vector<Picture>& pictures, const SvgStyle& style = {});

/// The picture of a solution: one region per placed piece, named after its piece in
/// piece_names, and the board's other cells empty. Throws std::out_of_range for a placement
/// whose piece has no name.
TAZUCORE_EXPORT Picture solution_picture(Grid grid, const std::vector<std::string>& piece_names,
    const std::vector<Placement>& placements, const IndexSet& board_cells);

/// What json_document tells; the members left empty are left out of the document.
struct Listing {
    Grid grid = Grid::square;
    std::vector<Region> pieces; ///< each piece's name and cells
    std::vector<unsigned> copies; ///< copies of each piece; empty when not told
    std::optional<IndexSet> board;
    std::vector<std::vector<Placement>> solutions;
    std::optional<std::uint64_t> count; ///< how many solutions (or pieces) were counted
    std::optional<bool> up_to_symmetry; ///< whether the count is up to the board's symmetries
    std::string end; ///< how a search ended: "complete", "limit", ...
    std::string impossibility; ///< why there is no solution, when that is known
};

/// The listing as a JSON object (one line, then '\n'):
/// {"grid": "square"|"triangle", "pieces": [{"name": ..., "cells": [[x, y], ...], "copies": n}],
///  "board": [[x, y], ...], "solutions": [[{"piece": i, "name": ..., "copy": c, "cells": [...]},
///  ...], ...], "count": n, "up_to_symmetry": b, "end": ..., "impossibility": ...}.
/// Throws std::out_of_range for a placement whose piece is not in pieces.
TAZUCORE_EXPORT std::string json_document(const Listing& listing);

/// Writes json_document's text as a search goes, so that its solutions need not be kept: the
/// start (grid, pieces, board) at once, each solution as it comes, the rest (count, end, ...)
/// at the end. The stream must outlive the writer.
class TAZUCORE_EXPORT JsonListingWriter {
public:
    /// Writes the start of the listing's document: its grid, pieces and board.
    JsonListingWriter(std::ostream& out, const Listing& start);
    /// Writes one solution. Throws std::out_of_range for a placement whose piece is not among
    /// the pieces.
    void add_solution(const std::vector<Placement>& solution);
    /// Writes the listing's count, up_to_symmetry, end and impossibility and ends the document.
    /// Nothing may be written after it.
    void finish(const Listing& end);

private:
    std::ostream& m_out;
    std::vector<std::string> m_piece_names;
    bool m_solutions = false; ///< whether a solution has been written
};

} // namespace tazu
