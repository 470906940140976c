#pragma once

#include "grid.h"
#include "index.h"
#include "tazucore_export.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tazu {

/// When two pieces count as the same: free, when one is a turned or mirrored copy of the other;
/// one_sided, when one is a turned copy (mirror images differ); fixed, only when one is a moved
/// copy.
enum class Freedom { free, one_sided, fixed };

/// The freedom's name: "free", "one-sided" or "fixed", as users write it (the command's --kind).
TAZUCORE_EXPORT std::string to_string(Freedom freedom);

/// The freedom that to_string() names name; none for any other text (matched exactly).
TAZUCORE_EXPORT std::optional<Freedom> freedom_named(std::string_view name);

/// Every freedom's name, in the order of the enum: "free", "one-sided", "fixed".
TAZUCORE_EXPORT std::vector<std::string> freedom_names();

/// A piece: a set of cells of some grid, which it can turn and mirror in place.
///
/// Pieces are values of their own class (TrianglePiece, SquarePiece): they copy, assign and
/// compare as such; equality and order are per class, so a square piece and a triangle piece are
/// never compared (that does not compile). This base only lends them its interface: it cannot be
/// copied or assigned on its own, so a Piece& cannot be assigned a piece of another grid (or any
/// piece) by mistake: assign through the derived class. A moved-from piece is an empty piece (no
/// cells, one orientation): it turns and mirrors to itself, equals only empty pieces, and can be
/// assigned. The cells are kept normalized, in a position that depends only on the piece's shape
/// and orientation; index_list() hands them out, optionally moved.
class TAZUCORE_EXPORT Piece {
public:
    /// One turn step; its angle is the grid's (120 degrees on the triangle grid).
    enum Rotation : std::int32_t { clockwise = 1, counterclockwise = -1 };

    /// Mirrors the piece top to bottom (vertical) and/or left to right (horizontal).
    virtual void flip(bool vertical, bool horizontal) = 0;
    /// Turns the piece by one step.
    virtual void rotate(Rotation direction) = 0;
    /// Whether moving every cell by offset maps the grid onto itself.
    virtual bool is_translation(const Index& offset) const = 0;
    virtual ~Piece();
    /// The grid the piece lies on.
    virtual Grid grid() const = 0;

    /// The cells in normalized position, moved by offset. Throws std::invalid_argument when
    /// is_translation(offset) is false, std::out_of_range when a cell would leave the range of
    /// Index. To compare two orientations exactly (not up to turns and mirrors, as the pieces'
    /// operator== does), compare their index_list().
    IndexSet index_list(const Index& offset = Index(0, 0, 0)) const;

    /// How many cells the piece has: 0 only for an empty (moved-from) piece.
    std::size_t cell_count() const noexcept { return m_cells.size(); }

    /// How many distinct orientations the piece takes under the grid's turns and mirrors:
    /// a piece without symmetry has as many as the grid has symmetries, a fully symmetric one 1.
    std::int32_t orientation_count() const noexcept { return m_orientation_count; }

protected:
    Piece(IndexSet cells, std::int32_t orientation_count) noexcept;

    // Protected, so that a piece cannot be sliced or assigned across grids through this base.
    Piece(const Piece& other) = default;
    Piece& operator=(const Piece& other) = default;
    /// Leaves other an empty piece.
    Piece(Piece&& other) noexcept
        : m_cells(std::move(other.m_cells))
        , m_orientation_count(other.m_orientation_count)
    {
        other.make_empty();
    }
    /// Leaves other an empty piece (and this piece valid when other is this piece).
    Piece& operator=(Piece&& other) noexcept
    {
        if (this != &other) {
            m_cells = std::move(other.m_cells);
            m_orientation_count = other.m_orientation_count;
            other.make_empty();
        }
        return *this;
    }

    IndexSet m_cells;
    std::int32_t m_orientation_count;

private:
    void make_empty() noexcept
    {
        m_cells.clear();
        m_orientation_count = 1;
    }
};

} // namespace tazu
