#pragma once

// The commands of the tazu program, each given its options already parsed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tazu::cli {

/// What every command shares: --grid, --format and -o.
struct CommonOptions {
    std::string grid; ///< "", "square" or "triangle"
    std::string format = "text"; ///< "text", "svg" or "json"
    std::string output; ///< a file, or "" for standard output
};

struct PiecesOptions {
    CommonOptions common;
    unsigned size = 0;
    std::string kind = "free";
    bool count = false;
};

struct SolveOptions {
    CommonOptions common;
    std::vector<std::string> sets;
    std::string board;
    std::string board_file;
    std::string kind = "free";
    bool leftover = false;
    bool raw = false;
    bool count = false;
    std::uint64_t limit = 0; ///< 0: none given
    unsigned threads = 0; ///< 0: one per core
    std::string part; ///< "I/K" or ""
    bool progress = false;
    bool no_progress = false;
};

struct DrawOptions {
    CommonOptions common;
    std::vector<std::string> sets;
    std::string board;
    std::string board_file;
};

/// Each runs one command, writing its result to standard output or the -o file and returning
/// the exit status. They throw UsageError for a mistake in the options, before writing anything.
int run_pieces(const PiecesOptions& options);
int run_solve(const SolveOptions& options);
int run_draw(const DrawOptions& options);

} // namespace tazu::cli
