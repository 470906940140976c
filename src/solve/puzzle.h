#pragma once

#include "board.h"
#include "piece.h"
#include "placement.h"
#include "squarepiece.h"
#include "tazusolve_export.h"
#include "trianglepiece.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tazu {

/// A solution: one placement per piece copy used, ordered by piece, then copy.
using Solution = std::vector<Placement>;

/// What a running search reports to a progress callback.
struct Progress {
    std::uint64_t solutions;
    std::uint64_t nodes; ///< placements made so far: the nodes of the search tree
    std::chrono::duration<double> elapsed;
    double fraction_done; ///< an estimate in [0, 1]
};

/// How a search ended.
struct SearchResult {
    enum class End { complete, limit, stopped, cancelled, impossible };
    std::uint64_t solutions = 0; ///< counted (up to symmetry unless raw) before it ended
    std::uint64_t nodes = 0;
    End end = End::complete;
    std::chrono::duration<double> elapsed {};
    bool complete() const noexcept { return end == End::complete || end == End::impossible; }
};

/// A puzzle: a board, pieces of the board's grid with a number of copies each, and the rules of
/// the search. Configure it, then count() or solve(). A puzzle keeps its own copy of the board's
/// cells and of the pieces.
class TAZUSOLVE_EXPORT Puzzle {
public:
    explicit Puzzle(const Board& board);
    ~Puzzle();
    Puzzle(Puzzle&&) noexcept;
    Puzzle& operator=(Puzzle&&) noexcept;

    /// Adds a piece with its number of copies; returns the piece's index. Throws
    /// std::invalid_argument for a piece of the other grid, a piece with more cells than the
    /// board, or zero copies.
    std::size_t add(const SquarePiece& piece, unsigned copies = 1);
    std::size_t add(const TrianglePiece& piece, unsigned copies = 1);

    /// How pieces may be placed: turned and mirrored (free, the default), turned only, or as given.
    Puzzle& set_freedom(Freedom freedom);
    /// Whether pieces may be left over (the board must still be covered exactly). Default false.
    Puzzle& set_leftover(bool allowed);
    /// Whether solutions that are images of each other under a symmetry of the board count
    /// once (the default) or every placement counts (raw).
    Puzzle& set_up_to_symmetry(bool on);
    /// Worker threads; 0 (the default) means one per core. Counts do not depend on it.
    Puzzle& set_threads(unsigned threads);
    /// Restricts the search to part `index` (0 <= index < count) of `count` disjoint parts,
    /// chosen deterministically, whose union is the whole search.
    Puzzle& set_part(unsigned index, unsigned count);
    /// Stops after this many solutions; 0 (the default) means no limit.
    Puzzle& set_limit(std::uint64_t solutions);
    /// Called from the search, at most a few times a second (every 0.25 s), on the thread that
    /// runs count() or solve(); returning false cancels it.
    Puzzle& set_progress(std::function<bool(const Progress&)> callback);

    /// Why the puzzle has no solution, when a check before the search proves it; else empty.
    std::optional<std::string> impossibility() const;

    /// The number of solutions (see set_up_to_symmetry). last_result() tells how it ended.
    std::uint64_t count();
    /// Calls visitor with each solution until it returns false or the search ends. Up to
    /// symmetry, one solution of each class is visited. The visitor runs on the search's
    /// threads, one call at a time; an exception from it ends the search and is rethrown here.
    SearchResult solve(const std::function<bool(const Solution&)>& visitor);
    /// The first solution found, if any.
    std::optional<Solution> first();
    /// How the last count() or solve() ended.
    const SearchResult& last_result() const noexcept;

    /// Asks a running count() or solve() to stop; safe from any thread.
    void cancel() noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tazu
