#pragma once

#include "piece.h"

#include <vector>

namespace tazu {

/// A polyomino: a piece of unit squares joined edge to edge.
///
/// The square grid (drawn in grid.h): square Index(x, y) (z == 0), x growing to the right and y
/// downward. Its edge neighbors are (x - 1, y), (x + 1, y), (x, y - 1) and (x, y + 1). Any move
/// (dx, dy) is a translation of the grid; the grid has 8 symmetries: four quarter turns, each
/// with or without a mirror.
///
/// A piece holds its squares normalized: moved so that the smallest x and the smallest y are 0.
class TAZUCORE_EXPORT SquarePiece : public Piece {
public:
    /// Throws std::invalid_argument unless cells is a non-empty, edge-connected set with z == 0.
    explicit SquarePiece(const IndexSet& cells);

    SquarePiece(const SquarePiece& other) = default;
    SquarePiece& operator=(const SquarePiece& other) = default;
    SquarePiece(SquarePiece&&) = default;
    SquarePiece& operator=(SquarePiece&&) = default;
    ~SquarePiece() override;

    /// vertical mirrors top to bottom, horizontal left to right; both is a half turn.
    void flip(bool vertical, bool horizontal) override;
    /// A quarter turn; clockwise maps (x, y) to (-y, x) before normalizing.
    void rotate(Rotation direction) override;
    /// Any (dx, dy, 0).
    bool is_translation(const Index& offset) const override;
    Grid grid() const override;

    /// True when one piece is the other turned and/or mirrored (and moved). To compare two
    /// orientations exactly, compare their index_list().
    bool operator==(const SquarePiece& other) const;
    bool operator!=(const SquarePiece& other) const;
    /// A strict weak order, for keys of std::map and std::set: by cell count, then by canonical
    /// orientation in the order that generate_set() documents, so each generate_set(n) comes
    /// sorted by it. Neither of two pieces is less than the other exactly when they are ==.
    bool operator<(const SquarePiece& other) const;

    /// The piece's distinct orientations, normalized: under turns and mirrors (free), turns
    /// only (one_sided) or the piece alone (fixed); free gives orientation_count() of them.
    /// Ordered by the lowest of grid.h's symmetry numbers that turns the piece into each: the
    /// piece itself first, then its clockwise quarter turns, then its mirror image (left to
    /// right) and that one's clockwise turns, each shape once. An empty (moved-from) piece gives
    /// one empty piece.
    std::vector<SquarePiece> orientations(Freedom freedom = Freedom::free) const;

    /// The largest size that generate_set(size) accepts: generate_set(14) makes 901,971 pieces,
    /// and a fresh process that makes them peaks at 0.8 GiB resident; the next size would need
    /// about four times as much.
    static constexpr unsigned int max_generated_size = 14;

    /// Every free polyomino of size cells, once each (OEIS A000105: 1, 1, 2, 5, 12, 35, 108, 369,
    /// ...), each in its canonical orientation. Of a piece's orientations, the canonical one
    /// spans the fewest rows, then has the most cells in its top row, then the most in its
    /// bottom row, then has the smallest index_list(), compared cell by cell (by x, then y). The
    /// pieces come sorted by the same comparison: the 12 pentominoes come as I (one row); L, Y
    /// (two rows, four squares on top); P, U, N (two rows, three on top); V, T, Z, F, W, X
    /// (three rows). Empty for size 0; throws std::length_error above max_generated_size.
    static std::vector<SquarePiece> generate_set(unsigned int size);
    /// Every polyomino of size cells, once each under freedom: free as generate_set(size);
    /// one_sided (OEIS A000988: 1, 1, 2, 7, 18, 60, 196, ...) keeps mirror images apart, fixed
    /// (A001168: 1, 2, 6, 19, 63, 216, 760, ...) every orientation. Each piece comes in its
    /// canonical orientation among those that freedom allows (its turns for one_sided; for
    /// fixed, the piece as it is), compared as for generate_set(size), and the pieces come
    /// sorted by that comparison. orientation_count() is always under all 8 symmetries.
    /// Empty for size 0; throws std::length_error above max_generated_size_for(freedom).
    static std::vector<SquarePiece> generate_set(unsigned int size, Freedom freedom);
    /// The largest size that generate_set() accepts under freedom, the largest whose set a fresh
    /// process makes within about 2 GiB: free 14, one_sided 14 (1,802,312 pieces, a peak of
    /// 1.7 GiB) and fixed 13 (1,903,890 pieces, 1.7 GiB); the next size of each would need about
    /// four times as much.
    static constexpr unsigned int max_generated_size_for(Freedom freedom)
    {
        return freedom == Freedom::fixed ? 13 : max_generated_size;
    }

private:
    SquarePiece(IndexSet normalized_cells, std::int32_t orientation_count) noexcept;
};

} // namespace tazu
