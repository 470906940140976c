#pragma once

#include "piece.h"

#include <vector>

namespace tazu {

/// A polyomino: a piece of unit squares joined edge to edge, on the square grid of grid.h.
/// A piece holds its cells normalized: the smallest x and the smallest y are 0.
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

    /// True when one piece is the other turned and/or mirrored (and moved).
    bool operator==(const SquarePiece& other) const;
    bool operator!=(const SquarePiece& other) const;

    /// The piece's distinct orientations, normalized: under turns and mirrors (free), turns
    /// only (one_sided) or the piece alone (fixed); free gives orientation_count() of them.
    std::vector<SquarePiece> orientations(Freedom freedom = Freedom::free) const;

    /// Every free polyomino of size cells, once each (OEIS A000105).
    static std::vector<SquarePiece> generate_set(unsigned int size);
    /// Every polyomino of size cells, once each under freedom.
    static std::vector<SquarePiece> generate_set(unsigned int size, Freedom freedom);

private:
    SquarePiece(IndexSet normalized_cells, std::int32_t orientation_count) noexcept;
};

} // namespace tazu
