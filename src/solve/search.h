#pragma once

// Internal to libtazusolve: the search over a SearchModel, on any number of threads.

#include "search_model.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace tazu::detail {

struct SearchProgress {
    std::uint64_t solutions;
    std::uint64_t nodes;
    std::chrono::duration<double> elapsed;
    double fraction_done;
};

struct SearchSettings {
    unsigned threads = 1;
    unsigned part_index = 0;
    unsigned part_count = 1;
    std::uint64_t limit = 0; ///< 0: none
    /// Called with the placement ids of each solution, one call at a time; false stops.
    std::function<bool(const std::uint32_t* placements, std::size_t count)> visitor;
    /// Called about every progress_interval; false cancels.
    std::function<bool(const SearchProgress&)> progress;
    std::chrono::duration<double> progress_interval = std::chrono::milliseconds(250);
    const std::atomic<bool>* cancel = nullptr;
};

struct SearchOutcome {
    enum class End { complete, limit, stopped, cancelled };
    std::uint64_t solutions = 0;
    std::uint64_t nodes = 0;
    End end = End::complete;
    std::chrono::duration<double> elapsed {};
};

/// How many subtrees the search is split into, deterministically for a model: parts and
/// threads share them out.
std::size_t subtree_count(const SearchModel& model);

/// Runs the search; the model must have no impossibility.
SearchOutcome run_search(const SearchModel& model, const SearchSettings& settings);

} // namespace tazu::detail
