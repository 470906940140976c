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
    /// form, the smallest index_list() (compared cell by cell) of the piece's orientations.
    /// Neither of two pieces is less than the other exactly when they are ==.
    bool operator<(const SquarePiece& other) const;

    /// The piece's distinct orientations, normalized: under turns and mirrors (free), turns
    /// only (one_sided) or the piece alone (fixed); free gives orientation_count() of them.
    /// Ordered by the lowest of grid.h's symmetry numbers that turns the piece into each: the
    /// piece itself first, then its clockwise quarter turns, then its mirror image (left to
    /// right) and that one's clockwise turns, each shape once. An empty (moved-from) piece gives
    /// one empty piece.
    std::vector<SquarePiece> orientations(Freedom freedom = Freedom::free) const;

    /// Every free polyomino of size cells, once each (OEIS A000105).
    static std::vector<SquarePiece> generate_set(unsigned int size);
    /// Every polyomino of size cells, once each under freedom.
    static std::vector<SquarePiece> generate_set(unsigned int size, Freedom freedom);

private:
    SquarePiece(IndexSet normalized_cells, std::int32_t orientation_count) noexcept;
};

} // namespace tazu
