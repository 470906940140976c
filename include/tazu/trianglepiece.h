#pragma once

#include "piece.h"

#include <vector>

namespace tazu {

/// A polyiamond: a piece of equal triangles joined edge to edge.
///
/// The triangle grid: triangle Index(x, y) (z == 0) lies in row y, rows growing downward, at
/// position x in its row (drawn in grid.h). It points up when x + y is even and down when it is
/// odd. Its edge neighbors are (x - 1, y) and (x + 1, y), and (x, y + 1) below it when it points
/// up, or (x, y - 1) above it when it points down. A translation of the grid moves by (dx, dy) with
/// dx + dy even; the grid has 12 symmetries: six turns by multiples of 60 degrees, each with or
/// without a mirror.
///
/// A piece holds its triangles normalized: moved so that the smallest y is 0 and the smallest x
/// is 0 or 1, whichever keeps every triangle's direction.
class TAZUCORE_EXPORT TrianglePiece : public Piece {
public:
    /// The largest size that generate_set() accepts: generate_set(18) makes 1,736,328 pieces,
    /// and a fresh process that makes them peaks at 2.0 GiB resident (2,083 MiB measured, the
    /// result 2,014 MiB of it); the next size would need about three times as much.
    static constexpr unsigned int max_generated_size = 18;

    /// The piece made of these triangles, in their orientation. Throws std::invalid_argument
    /// unless cells is a non-empty, edge-connected set of triangles with z == 0.
    explicit TrianglePiece(const IndexSet& cells);

    TrianglePiece(const TrianglePiece& other) = default;
    TrianglePiece& operator=(const TrianglePiece& other) = default;
    /// Leaves other an empty piece (see Piece).
    TrianglePiece(TrianglePiece&&) = default;
    TrianglePiece& operator=(TrianglePiece&&) = default;
    ~TrianglePiece() override = default;

    /// vertical mirrors top to bottom, horizontal left to right; both is a half turn.
    void flip(bool vertical, bool horizontal) override;
    /// Turns the piece by 120 degrees: three turns give it back.
    void rotate(Rotation direction) override;
    /// True when offset.x + offset.y is even and offset.z is 0.
    bool is_translation(const Index& offset) const override;
    Grid grid() const override;

    /// True when one piece is the other turned and/or mirrored (and moved). To compare two
    /// orientations exactly, compare their index_list().
    bool operator==(const TrianglePiece& other) const;
    bool operator!=(const TrianglePiece& other) const;
    /// A strict weak order, for keys of std::map and std::set: by triangle count, then by
    /// canonical orientation in the order that generate_set() documents, so each generate_set(n)
    /// comes sorted by it. Neither of two pieces is less than the other exactly when they are ==.
    bool operator<(const TrianglePiece& other) const;

    /// Every polyiamond of size triangles, once each (OEIS A000577: 1, 1, 1, 3, 4, 12, 24, 66,
    /// ...), each in its canonical orientation. Of a piece's orientations, the canonical one spans
    /// the fewest rows, then has the most triangles in its top row, then the most in its bottom
    /// row, then has the smallest index_list(), compared cell by cell. The pieces come sorted by
    /// the same comparison. Empty for size 0; throws std::length_error above max_generated_size.
    static std::vector<TrianglePiece> generate_set(unsigned int size);
    /// Every polyiamond of size triangles, once each under freedom: free as generate_set(size);
    /// one_sided (OEIS A006534: 1, 1, 1, 4, 6, 19, 43, 120, ...) keeps mirror images apart,
    /// fixed (A001420: 2, 3, 6, 14, 36, 94, 250, 675, ...) every orientation. Each piece comes in
    /// its canonical orientation among those that freedom allows (its turns for one_sided; for
    /// fixed, the piece as it is), compared as for generate_set(size), and the pieces come
    /// sorted by that comparison. orientation_count() is always under all 12 symmetries.
    /// Empty for size 0; throws std::length_error above max_generated_size_for(freedom).
    static std::vector<TrianglePiece> generate_set(unsigned int size, Freedom freedom);
    /// The largest size that generate_set() accepts under freedom, the largest whose set a fresh
    /// process makes within about 2 GiB: free 18, one_sided 17 (1,207,477 pieces, a peak of
    /// 1.3 GiB) and fixed 15 (886,160 pieces, 0.9 GiB); the next size of each would need about
    /// three times as much.
    static constexpr unsigned int max_generated_size_for(Freedom freedom)
    {
        return freedom == Freedom::free     ? max_generated_size
            : freedom == Freedom::one_sided ? 17
                                            : 15;
    }

    /// The piece's distinct orientations, normalized: under turns and mirrors (free), turns
    /// by multiples of 60 degrees only (one_sided) or the piece alone (fixed); free gives
    /// orientation_count() of them. Ordered by the lowest of grid.h's symmetry numbers that turns
    /// the piece into each: the piece itself first, then its clockwise turns by 60, 120, ...
    /// degrees, then its mirror image (left to right) and that one's clockwise turns, each shape
    /// once. An empty (moved-from) piece gives one empty piece.
    std::vector<TrianglePiece> orientations(Freedom freedom = Freedom::free) const;

private:
    TrianglePiece(IndexSet normalized_cells, std::int32_t orientation_count) noexcept;
};

} // namespace tazu
