#pragma once

#include "grid.h"
#include "index.h"
#include "piece.h"
#include "tazucore_export.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tazu {

/// A polycube: a solid piece of equal cubes joined face to face.
///
/// The cube grid (drawn in grid.h): cube Index(x, y, z) lies in layer z, x growing to the right,
/// y toward the viewer and z downward. Its six face neighbors differ by one in one coordinate.
/// Every move is a translation; the grid has 48 symmetries: 24 rotations, each with or without a
/// mirror.
///
/// Cells: a CubePiece gives its cubes as a CellSet (index.h), ordered by x, then y, then z. An
/// IndexSet would merge cubes that differ only in z, so this class holds and returns none, and
/// it is not a Piece: it has the same members where they mean the same, and rotates about three
/// axes. A piece holds its cubes normalized: moved so that the smallest x, y and z are 0.
///
/// Freedom on this grid: one_sided, the 24 rotations (what a solid piece can do: a mirror image is
/// another piece); free, with the mirror images too; fixed, the piece as it is.
class TAZUCORE_EXPORT CubePiece {
public:
    /// The axis a rotation turns about.
    enum class Axis { x, y, z };

    /// The piece made of these cubes, in their orientation. Throws std::invalid_argument unless
    /// cells is a non-empty, face-connected set of cubes.
    explicit CubePiece(const CellSet& cells);

    CubePiece(const CubePiece& other) = default;
    CubePiece& operator=(const CubePiece& other) = default;
    /// Leaves other an empty piece: no cubes, one orientation.
    CubePiece(CubePiece&& other) noexcept;
    CubePiece& operator=(CubePiece&& other) noexcept;

    /// A quarter turn about the axis, through the piece's cubes as grid.h numbers the cube
    /// grid's symmetries: clockwise about z maps (x, y, z) to (-y, x, z) (clockwise in a layer's
    /// drawing), about x (x, -z, y), about y (z, y, -x); counterclockwise is the inverse. Four
    /// turns about one axis give the piece back.
    void rotate(Axis axis, Piece::Rotation direction = Piece::clockwise);
    /// The mirror image, left to right: (x, y, z) to (-x, y, z). No rotation makes it out of a
    /// piece without a mirror symmetry.
    void mirror();

    /// Grid::cube.
    Grid grid() const noexcept { return Grid::cube; }
    /// True: every move of the cube grid is a translation.
    bool is_translation(const Index& offset) const noexcept;

    /// The cubes in normalized position, moved by offset, ordered by x, then y, then z. Throws
    /// std::out_of_range when a cube would leave the range of Index.
    CellSet index_list(const Index& offset = Index(0, 0, 0)) const;
    /// How many cubes the piece has: 0 only for a moved-from piece.
    std::size_t cell_count() const noexcept { return m_cells.size(); }
    /// How many distinct orientations the piece takes under the grid's 48 rotations and mirrors:
    /// 48 for a piece without symmetry, 1 for a single cube.
    std::int32_t orientation_count() const noexcept { return m_orientation_count; }

    /// True when one piece is the other rotated (and moved): the same solid piece. Mirror images
    /// differ unless a rotation makes one of the other.
    bool operator==(const CubePiece& other) const;
    bool operator!=(const CubePiece& other) const;
    /// Whether the pieces are the same under freedom: free, up to rotations and mirrors;
    /// one_sided, up to rotations (as ==); fixed, exactly (same index_list()).
    bool same_as(const CubePiece& other, Freedom freedom) const;
    /// A strict weak order that agrees with ==, for keys of std::map and std::set: by cube count,
    /// then by canonical orientation under the rotations, in the order generate_set() documents.
    bool operator<(const CubePiece& other) const;

    /// Every polycube of size cubes once under freedom: one_sided (the default for a solid
    /// piece, OEIS A000162: 1, 1, 2, 8, 29, 166, 1023, 6922, ...), free (mirror images count as
    /// one, A038119: 1, 1, 2, 7, 23, 112, 607, 3811, ...) or fixed (every orientation,
    /// A001931: 1, 3, 15, 86, 534, 3481, 23502, ...). Each piece comes in its canonical
    /// orientation among those that freedom allows, and the pieces come sorted by it. Of a
    /// piece's orientations, the canonical one spans the fewest layers, then the fewest rows,
    /// then has the most cubes in its top row, then the most in its bottom row (rows counted over
    /// all layers), then has the smallest index_list(), compared cube by cube. So a flat piece
    /// lies in layer 0, in the orientation that SquarePiece::generate_set() gives its polyomino.
    /// Empty for size 0; throws std::length_error above max_generated_size_for(freedom).
    static std::vector<CubePiece> generate_set(
        unsigned int size, Freedom freedom = Freedom::one_sided);
    /// The largest size that generate_set() accepts under freedom, the largest whose set a fresh
    /// process makes within about 2 GiB: free 11 (1,279,537 pieces, a peak of 1.0 GiB, 15 s in a
    /// Release build), one_sided 11 (2,522,522 pieces, 1.9 GiB, 21 s) and fixed 9 (1,152,870
    /// pieces, 0.7 GiB, 6 s); the next size of each would need about eight times as much.
    static constexpr unsigned int max_generated_size_for(Freedom freedom)
    {
        return freedom == Freedom::fixed ? 9 : 11;
    }

    /// The piece's distinct orientations, normalized: under the rotations (one_sided, the
    /// default), rotations and mirrors (free) or the piece alone (fixed). Ordered by the lowest of
    /// grid.h's symmetry numbers that makes each: the piece itself first.
    std::vector<CubePiece> orientations(Freedom freedom = Freedom::one_sided) const;

private:
    CubePiece(CellSet normalized_cells, std::int32_t orientation_count) noexcept;

    CellSet m_cells;
    std::int32_t m_orientation_count;
};

} // namespace tazu
