// The search: backtracking on bitboards over the model's precomputed candidates, on any number
// of threads (the terms are defined in symmetry.h).
//
// A node fills the first empty cell c in the model's cell order (cell_order.cpp). The cells
// before c are all covered, so the window of the occupied bits from c on decides whether a
// candidate of c fits with one AND per word, however large the board. The pattern of c's key
// cells in the window picks the candidates that can fit at all (candidates.cpp); of those, up
// to 64 at a time (a chunk) are tested without a branch each, whether the candidate fits and
// its group has a copy left, and the ones that pass are placed one by one. A placement that
// leaves an empty cell with every neighbor covered is skipped where the model prunes isolated
// cells. Placing and lifting a candidate toggle its mask, shifted to c, in the occupied bits.
// The window's words are a template argument (1 to 4, 0 for any number at run time), so the
// one-word case compiles to straight-line code. Nothing is allocated per node, and the search
// keeps its own stack of levels, one per placed piece: its depth is bounded by memory, not by
// the call stack.
//
// The decisions on the decided groups (symmetry.cpp) come first, one level per group, and the
// leaves check the least images; the decisions are always taken while the tree is split, so
// the loop below the split sees candidates only.
//
// Splitting: the top levels are expanded breadth first, in an order that depends on the model
// alone, until there are 1024 subtrees, or 64 for each of k parts, or one per 8 Mi nodes of
// the tree's estimated size, whichever is most (not counting the decisions, which add a level
// per group, not a factor). The subtrees j with
// j % k == i make the i-th of k parts (Puzzle::set_part), so that k processes anywhere give
// counts that add up to the total; neighbouring subtrees, often alike in size, go to different
// parts. A subtree is finished once every work item cut from it is: its counts then go to the
// part's state (SearchState), which a search can be continued from, and the progress estimate
// is the share of the part's subtrees that is finished.
//
// Threads take the part's subtrees in turn. A thread left without work waits as hungry, and a
// busy thread, at its next checkpoint (every 4096 nodes), gives it the untried candidates of
// the shallowest level of its path that has some. A visitor sees the solutions in the order of
// a one-thread search whatever the threads, and a limit keeps the first of them (Shared tells
// how): solutions found ahead of the first unfinished piece of work wait in a buffer, and
// beyond 4 Mi buffered placement ids (16 MB) the threads ahead wait too. Without a visitor or a
// limit, each thread counts its own solutions and adds them up at its checkpoints.

#include "search.h"

#include <algorithm>
#include <cassert>
#include <condition_variable>
#include <exception>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace tazu::detail {

namespace {

using Clock = std::chrono::steady_clock;
using End = SearchOutcome::End;

// The number of the lowest set bit; bits must not be 0.
inline unsigned lowest_bit(std::uint64_t bits) { return unsigned(__builtin_ctzll(bits)); }

// A piece of the search to do: the subtree below a list of placements (and decisions), in the
// part's order of subtrees. Its first level may be cut to the candidates from chunk `base` on
// (those of that chunk still in `open`, when `resumed`) and before `end`: the untried siblings
// a thread gave away.
struct WorkItem {
    enum class State { waiting, running, finished };
    std::vector<std::uint32_t> prefix;
    std::uint32_t base = 0;
    std::uint32_t end = ~std::uint32_t(0);
    std::uint64_t open = 0;
    bool resumed = false;
    std::size_t tree = 0; ///< the part's subtree it was cut from
    State state = State::waiting;
    /// Solutions found while an earlier item was unfinished: each its length, then its ids.
    std::vector<std::uint32_t> buffer;
};

using WorkItems = std::list<WorkItem>;

// What the threads of one search share. The work items are kept in the order of a one-thread
// depth-first search: a thread's own item, then what it gave away, then the later subtrees.
// Solutions reach the visitor in that order: those of the first unfinished item at once, the
// others buffered until every item before theirs is finished. When the buffers pass a bound,
// threads that are ahead wait; the thread on the first item never does.
//
// The part's subtrees are numbered in that order too. Counting, the state to save is every
// finished subtree. With a visitor, it is the subtrees before the frontier, the first whose
// solutions are not all visited, taken at the moment the last of the one before has left the
// list (pass_visited): the solutions visited then are exactly theirs (and none of the next).
class Shared {
public:
    using Item = WorkItems::iterator;

    /// What a thread counted on one work item.
    struct Counted {
        std::uint64_t nodes = 0;
        std::uint64_t solutions = 0;
    };

    Shared(const SearchModel& model, const SearchSettings& settings, const SearchSplit& split)
        : model(model)
        , settings(settings)
        , counts_centrally(settings.visitor || settings.limit != 0)
        , m_split(split)
        , m_done(split.part_size(settings.part_index), open_tree)
        , m_last_save(Clock::now())
    {
        if (const SearchState* state = settings.resume) {
            for (const auto& [first, last] : state->finished)
                std::fill(m_done.begin() + std::ptrdiff_t(first),
                    m_done.begin() + std::ptrdiff_t(last), resumed_tree);
            m_all = m_prefix = Counted { state->nodes, state->solutions };
            solutions.store(state->solutions);
            nodes.store(state->nodes);
            m_reported = state->solutions;
            finished_subtrees.store(
                std::size_t(std::count(m_done.begin(), m_done.end(), resumed_tree)));
            skip_resumed();
            m_saved_frontier = m_frontier;
        }
    }

    void halt(End reason)
    {
        int expected = int(End::complete);
        m_end.compare_exchange_strong(expected, int(reason));
        stop.store(true, std::memory_order_relaxed);
        m_changed.notify_all();
    }

    bool should_stop()
    {
        if (settings.cancel && settings.cancel->load(std::memory_order_relaxed))
            halt(End::cancelled);
        return stop.load(std::memory_order_relaxed);
    }

    // Marks the item that the caller finished (if any), with what it counted there, and hands
    // it the next one: the first waiting item, else the next unfinished subtree of the part,
    // else, while other items run, what one of their threads gives away. None when the search
    // is over.
    std::optional<Item> next(std::optional<Item> finished, Counted counted)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (finished) {
            (*finished)->state = WorkItem::State::finished;
            --m_running;
            finish_item((*finished)->tree, counted);
            advance();
        }
        for (bool waited = false;; waited = true) { // counted among the hungry once it waits
            if (should_stop())
                return none(waited);
            for (auto item = m_items.begin(); m_waiting != 0 && item != m_items.end(); ++item)
                if (item->state == WorkItem::State::waiting) {
                    --m_waiting;
                    return start(item, waited);
                }
            while (m_next_tree < m_done.size() && m_done[m_next_tree] != open_tree)
                ++m_next_tree;
            if (m_next_tree < m_done.size()) {
                const std::size_t tree = m_next_tree++;
                const std::size_t global = settings.part_index + tree * m_split.part_count;
                WorkItem item;
                item.prefix.assign(
                    m_split.candidates.begin() + std::ptrdiff_t(m_split.begin[global]),
                    m_split.candidates.begin() + std::ptrdiff_t(m_split.begin[global + 1]));
                item.tree = tree;
                m_tallies[tree].items = 1;
                return start(m_items.insert(m_items.end(), std::move(item)), waited);
            }
            if (m_running == 0) {
                m_changed.notify_all();
                return none(waited);
            }
            if (!waited)
                hungry.fetch_add(1, std::memory_order_relaxed);
            m_changed.wait_for(lock, wait_slice);
        }
    }

    // Whether a thread waits for work that nobody has offered yet.
    bool wants_work()
    {
        if (hungry.load(std::memory_order_relaxed) == 0)
            return false;
        const std::lock_guard<std::mutex> lock(m_mutex);
        return hungry.load(std::memory_order_relaxed) > m_waiting;
    }

    // Work given away by the thread on `from`: it comes right after `from`'s own.
    void give(Item from, WorkItem item)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        item.tree = from->tree;
        ++m_tallies[item.tree].items;
        m_items.insert(std::next(from), std::move(item));
        ++m_waiting;
        m_changed.notify_all();
    }

    // A solution of `item` while counting centrally; false stops the search.
    bool report(Item item, const std::uint32_t* placements, std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (stop.load(std::memory_order_relaxed))
            return false;
        ++m_tallies[item->tree].counted.solutions;
        if (item == m_items.begin())
            return deliver(placements, count);
        item->buffer.push_back(std::uint32_t(count));
        item->buffer.insert(item->buffer.end(), placements, placements + count);
        m_buffered += count + 1;
        while (m_buffered > max_buffered && item != m_items.begin() && !should_stop())
            m_changed.wait_for(lock, wait_slice);
        return !stop.load(std::memory_order_relaxed);
    }

    // The state to save: with a visitor, what it has seen (see the class); else every
    // finished subtree.
    SearchState state()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return state_locked();
    }

    // With a visitor, once the threads are done: saves the final state of a finished part
    // unless that is saved already.
    void save_finished()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (settings.checkpoint && m_frontier == m_done.size() && !m_saved_complete
            && !stop.load()) {
            m_saved_complete = true;
            settings.checkpoint(state_locked());
        }
    }

    // Saves the state when counting, every checkpoint interval.
    void save_now_and_then()
    {
        if (!settings.checkpoint || Clock::now() - m_last_save < settings.checkpoint_interval)
            return;
        m_last_save = Clock::now();
        settings.checkpoint(state());
    }

    End end() const { return End(m_end.load()); }
    std::size_t part_size() const { return m_done.size(); }

    const SearchModel& model;
    const SearchSettings& settings;
    const bool counts_centrally;
    std::atomic<bool> stop { false };
    std::atomic<std::uint64_t> solutions { 0 };
    std::atomic<std::uint64_t> nodes { 0 };
    std::atomic<std::size_t> finished_subtrees { 0 };
    /// Threads waiting for work: the others give some away at their next checkpoint.
    std::atomic<unsigned> hungry { 0 };

private:
    /// Placement ids buffered at most (4 bytes each) before threads that are ahead wait.
    static constexpr std::size_t max_buffered = std::size_t(1) << 22;
    static constexpr std::chrono::milliseconds wait_slice { 20 };
    /// What m_done holds for a subtree.
    static constexpr char open_tree = 0;
    static constexpr char finished_tree = 1;
    static constexpr char resumed_tree = 2; ///< finished before this run

    /// A subtree started and not yet behind the frontier: its items not finished yet, and what
    /// the finished ones counted.
    struct Tally {
        std::size_t items = 0;
        Counted counted;
    };

    std::optional<Item> none(bool was_hungry)
    {
        if (was_hungry)
            hungry.fetch_sub(1, std::memory_order_relaxed);
        return std::nullopt;
    }

    Item start(Item item, bool was_hungry)
    {
        if (was_hungry)
            hungry.fetch_sub(1, std::memory_order_relaxed);
        item->state = WorkItem::State::running;
        ++m_running;
        return item;
    }

    void finish_item(std::size_t tree, Counted counted)
    {
        Tally& tally = m_tallies[tree];
        tally.counted.nodes += counted.nodes;
        tally.counted.solutions += counted.solutions;
        if (--tally.items != 0)
            return;
        m_done[tree] = finished_tree;
        m_all.nodes += tally.counted.nodes;
        m_all.solutions += tally.counted.solutions;
        finished_subtrees.fetch_add(1, std::memory_order_relaxed);
        if (!counts_centrally)
            m_tallies.erase(tree);
    }

    void skip_resumed()
    {
        while (m_frontier < m_done.size() && m_done[m_frontier] == resumed_tree)
            ++m_frontier;
    }

    // With a visitor, once the last item of a finished subtree is delivered and dropped: every
    // solution before the next subtree is visited, and none after, the one moment the state is
    // exact. Saves it if the interval has passed, or the part is finished.
    void pass_visited(std::size_t tree)
    {
        m_frontier = tree + 1;
        skip_resumed();
        const auto tally = m_tallies.find(tree);
        m_prefix.nodes += tally->second.counted.nodes;
        m_prefix.solutions += tally->second.counted.solutions;
        m_tallies.erase(tally);
        save_at_frontier();
    }

    void save_at_frontier()
    {
        if (!settings.checkpoint || m_frontier == m_saved_frontier
            || stop.load(std::memory_order_relaxed))
            return;
        const Clock::time_point now = Clock::now();
        if (m_frontier < m_done.size() && now - m_last_save < settings.checkpoint_interval)
            return;
        m_last_save = now;
        m_saved_frontier = m_frontier;
        m_saved_complete = m_frontier == m_done.size();
        settings.checkpoint(state_locked());
    }

    SearchState state_locked() const
    {
        SearchState state;
        state.part_index = settings.part_index;
        state.part_count = m_split.part_count;
        state.subtrees = m_done.size();
        // With a visitor, the subtrees finished in this run count once they are behind the
        // frontier: before, some of their solutions may still wait in a buffer.
        const auto counts = [&](std::size_t tree) {
            return m_done[tree] == resumed_tree
                || (counts_centrally ? tree < m_frontier : m_done[tree] == finished_tree);
        };
        for (std::size_t tree = 0; tree < m_done.size();) {
            if (!counts(tree)) {
                ++tree;
                continue;
            }
            const std::size_t first = tree;
            while (tree < m_done.size() && counts(tree))
                ++tree;
            state.finished.emplace_back(first, tree);
        }
        const Counted& counted = counts_centrally ? m_prefix : m_all;
        state.solutions = counted.solutions;
        state.nodes = counted.nodes;
        return state;
    }

    // Delivers the buffered solutions of the items at the front whose turn has come, and drops
    // the finished ones.
    void advance()
    {
        while (!m_items.empty()) {
            WorkItem& front = m_items.front();
            for (std::size_t i = 0; i < front.buffer.size() && !stop.load();
                 i += front.buffer[i] + 1)
                deliver(&front.buffer[i + 1], front.buffer[i]);
            m_buffered -= front.buffer.size();
            front.buffer = {};
            if (front.state != WorkItem::State::finished)
                break;
            // A subtree's items are next to each other: the last one leaves after the others.
            const std::size_t tree = front.tree;
            m_items.pop_front();
            if (counts_centrally && m_done[tree] == finished_tree
                && (m_items.empty() || m_items.front().tree != tree))
                pass_visited(tree);
        }
        m_changed.notify_all();
    }

    bool deliver(const std::uint32_t* placements, std::size_t count)
    {
        solutions.fetch_add(1, std::memory_order_relaxed);
        ++m_reported;
        if (settings.visitor && !settings.visitor(placements, count)) {
            halt(End::stopped);
            return false;
        }
        if (settings.limit != 0 && m_reported >= settings.limit) {
            halt(End::limit);
            return false;
        }
        return true;
    }

    const SearchSplit& m_split;
    std::atomic<int> m_end { int(End::complete) };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    WorkItems m_items;
    std::vector<char> m_done; ///< per subtree of the part: open_tree, finished_tree, resumed_tree
    std::map<std::size_t, Tally> m_tallies;
    std::size_t m_next_tree = 0; ///< no subtree before it is left to start
    /// With a visitor, the first subtree whose solutions are not all visited
    std::size_t m_frontier = 0;
    Counted m_all; ///< the finished subtrees'
    Counted m_prefix; ///< of those before the frontier and those resumed
    std::size_t m_saved_frontier = 0;
    bool m_saved_complete = false;
    Clock::time_point m_last_save;
    std::size_t m_waiting = 0;
    std::size_t m_running = 0;
    std::size_t m_buffered = 0;
    std::uint64_t m_reported = 0;
};

// One thread's search state. K is the number of words of a candidate's mask, 0 when it is only
// known at run time. Everything is allocated in the constructor: nothing per node. The search
// keeps its own stack of levels, one per placed piece, so its depth is bounded by memory alone;
// without a Shared (to expand the top levels) the searcher only places, and has no such stack.
template <int K> class Searcher {
public:
    Searcher(const SearchModel& model, Shared* shared)
        : m_model(model)
        , m_shared(shared)
        , m_words(model.window_words)
        , m_patterns(model.pattern_count())
        , m_occupied((model.cell_count + 63) / 64 + m_words + 1)
        , m_remaining(model.group_count)
        , m_path(model.max_depth() + 1)
        , m_image_scratch(shared != nullptr ? SearchModel::ImageScratch(model)
                                            : SearchModel::ImageScratch()) // none to split
        , m_levels(shared != nullptr ? m_path.size() + 1 : 0) // none to split the top levels
        , m_windows(shared != nullptr ? std::size_t(m_path.size() + 1) * m_words : 0)
    {
        reset();
    }

    void reset()
    {
        const std::uint32_t n = m_model.cell_count;
        std::fill(m_occupied.begin(), m_occupied.end(), ~std::uint64_t(0));
        for (std::uint32_t word = 0; word < (n + 63) / 64; ++word)
            m_occupied[word] = n - 64 * word >= 64 ? 0 : ~std::uint64_t(0) << (n - 64 * word);
        std::copy(m_model.copies.begin(), m_model.copies.end(), m_remaining.begin());
        m_depth = 0;
        m_first_empty = first_empty_from(0);
        m_check = m_model.check_every_solution ? m_model.check_all : SearchModel::no_check;
        m_decisions = 0;
        m_deciding = !m_model.decided_groups.empty();
    }

    // Whether the decisions on the pieces decided first are still to make.
    bool deciding() const { return m_deciding; }

    bool full() const { return m_first_empty >= m_model.cell_count; }

    // Places a placement that fits in the current state, or takes a decision: a placement of
    // the piece to decide, or SearchModel::skip_decision() to leave it out.
    void apply(std::uint32_t p)
    {
        if (m_deciding) {
            if (p == m_model.skip_decision()) {
                m_remaining[m_model.decided_groups[m_decisions]] = 0;
                if (++m_decisions == m_model.decided_groups.size()) {
                    m_deciding = false;
                    m_check = m_model.check_all;
                }
                return;
            }
            m_deciding = false;
            m_check = m_model.stabilizer_of[p];
        }
        const std::uint32_t group = m_model.placement_group[p];
        assert(m_remaining[group] != 0 && m_depth < m_path.size());
        for (std::uint32_t i = m_model.placement_begin[p]; i < m_model.placement_begin[p + 1];
             ++i) {
            assert(!covered(m_model.placement_cells[i]));
            m_occupied[m_model.placement_cells[i] / 64] |= std::uint64_t(1)
                << (m_model.placement_cells[i] % 64);
        }
        --m_remaining[group];
        m_path[m_depth++] = p;
        // Cells before the first empty one are covered, and placing covers more.
        m_first_empty = first_empty_from(m_first_empty);
    }

    // The placements that fit in the current state, in the order the search tries them.
    void children(std::vector<std::uint32_t>& out) const
    {
        out.clear();
        if (full())
            return;
        if (m_deciding) {
            out = m_model.decided_placements[m_decisions];
            if (m_model.decisions_skippable)
                out.push_back(m_model.skip_decision());
            return;
        }
        std::vector<std::uint64_t> window(words());
        load_window(m_first_empty, window.data());
        const std::size_t slot = std::size_t(m_first_empty) * m_patterns; // pattern 0: all
        const std::uint32_t stride = words() + 2;
        for (std::uint32_t c = m_model.candidate_begin[slot]; c < m_model.candidate_begin[slot + 1];
             ++c) {
            const Candidate candidate(&m_model.candidates[std::size_t(c) * stride], words());
            if (m_remaining[candidate.group()] != 0 && fits(window.data(), candidate.cells()))
                out.push_back(candidate.placement());
        }
    }

    // Searches the subtree of a work item; false when the search is to stop.
    bool finish(const WorkItem& work, Shared::Item item)
    {
        reset();
        for (std::uint32_t p : work.prefix)
            apply(p);
        m_item = item;
        m_prefix = &work.prefix;
        m_countdown = checkpoint_interval;
        m_counted = {};
        bool go = true;
        if (full()) {
            go = leaf(m_depth);
        } else {
            Level& level = m_levels[m_depth];
            std::uint64_t* window = window_at(m_depth);
            enter(level, m_first_empty, window);
            level.end = std::min(level.end, work.end);
            if (work.resumed || work.base != 0) {
                level.base = work.base;
                level.open = work.resumed   ? work.open
                    : work.base < level.end ? chunk_fits(level, window)
                                            : 0;
            }
            go = search(m_depth);
        }
        flush();
        return go;
    }

    /// What the last finish() counted on its work item.
    Shared::Counted counted() const { return m_counted; }

    /// Called at each checkpoint, once the counts are flushed: the progress reports of a
    /// search whose only searcher is the calling thread. May throw.
    void report_with(const std::function<void()>* report) { m_report = report; }

private:
    static constexpr std::uint32_t checkpoint_interval = 1u << 12;

    // A level of the search: the first empty cell, its candidates, which of them are left.
    struct Level {
        const std::uint64_t* first; ///< the cell's candidates under its pattern
        const std::uint64_t* placed; ///< the candidate placed below this level
        std::uint64_t open; ///< the untried candidates of the current chunk that fit
        std::uint32_t cell;
        std::uint32_t base; ///< the current chunk's first candidate
        std::uint32_t end; ///< the number of candidates
    };

    std::uint32_t words() const { return K == 0 ? m_words : std::uint32_t(K); }
    std::uint32_t stride() const { return words() + 2; }

    std::uint64_t* window_at(std::uint32_t depth)
    {
        return &m_windows[std::size_t(depth) * words()];
    }

    void load_window(std::uint32_t cell, std::uint64_t* window) const
    {
        const std::uint32_t word = cell / 64, bit = cell % 64;
        for (std::uint32_t i = 0; i < words(); ++i)
            window[i] = bit == 0
                ? m_occupied[word + i]
                : (m_occupied[word + i] >> bit) | (m_occupied[word + i + 1] << (64 - bit));
    }

    bool fits(const std::uint64_t* window, const std::uint64_t* mask) const
    {
        std::uint64_t overlap = 0;
        for (std::uint32_t i = 0; i < words(); ++i)
            overlap |= window[i] & mask[i];
        return overlap == 0;
    }

    void toggle(std::uint32_t cell, const std::uint64_t* mask)
    {
        const std::uint32_t word = cell / 64, bit = cell % 64;
        for (std::uint32_t i = 0; i < words(); ++i) {
            m_occupied[word + i] ^= mask[i] << bit;
            if (bit != 0)
                m_occupied[word + i + 1] ^= mask[i] >> (64 - bit);
        }
    }

    // The first empty cell from cell on; cell_count when there is none.
    std::uint32_t first_empty_from(std::uint32_t cell) const
    {
        std::size_t word = cell / 64;
        std::uint64_t empty = ~m_occupied[word] & (~std::uint64_t(0) << (cell % 64));
        while (empty == 0) {
            if (++word == m_occupied.size())
                return m_model.cell_count;
            empty = ~m_occupied[word];
        }
        return std::min<std::uint32_t>(
            std::uint32_t(word * 64 + lowest_bit(empty)), m_model.cell_count);
    }

    // For the assertions: whether a cell is covered; whether none or all of a mask's cells are,
    // the mask starting at cell; whether a solution's placements cover the board exactly once.
    bool covered(std::uint32_t cell) const
    {
        return (m_occupied[cell / 64] >> (cell % 64) & 1) != 0;
    }

    bool none_covered(std::uint32_t cell, const std::uint64_t* mask) const
    {
        return count_covered(cell, mask) == 0;
    }

    bool all_covered(std::uint32_t cell, const std::uint64_t* mask) const
    {
        std::uint32_t cells = 0;
        for (std::uint32_t i = 0; i < words(); ++i)
            cells += unsigned(__builtin_popcountll(mask[i]));
        return count_covered(cell, mask) == cells;
    }

    std::uint32_t count_covered(std::uint32_t cell, const std::uint64_t* mask) const
    {
        std::uint32_t count = 0;
        for (std::uint32_t i = 0; i < words(); ++i)
            for (std::uint64_t bits = mask[i]; bits != 0; bits &= bits - 1)
                count += covered(cell + 64 * i + lowest_bit(bits)) ? 1 : 0;
        return count;
    }

    bool covers_board_once(std::uint32_t depth) const
    {
        std::size_t cells = 0;
        for (std::uint32_t i = 0; i < depth; ++i)
            cells += m_model.placement_begin[m_path[i] + 1] - m_model.placement_begin[m_path[i]];
        return first_empty_from(0) == m_model.cell_count && cells == m_model.cell_count;
    }

    std::uint32_t pattern(std::uint32_t cell, const std::uint64_t* window) const
    {
        const std::uint32_t* keys = &m_model.key_offsets[std::size_t(cell) * m_model.key_bits];
        std::uint32_t result = 0;
        for (std::uint32_t j = 0; j < m_model.key_bits; ++j)
            result |= std::uint32_t(window[keys[j] / 64] >> (keys[j] % 64) & 1) << j;
        return result;
    }

    // Starts a level on an empty cell whose cells before it are covered.
    void enter(Level& level, std::uint32_t cell, std::uint64_t* window)
    {
        assert(cell < m_model.cell_count && !covered(cell) && (cell == 0 || covered(cell - 1)));
        load_window(cell, window);
        const std::size_t slot = std::size_t(cell) * m_patterns + pattern(cell, window);
        const std::uint32_t begin = m_model.candidate_begin[slot];
        level.first = m_model.candidates.data() + std::size_t(begin) * stride();
        level.cell = cell;
        level.base = 0;
        level.end = m_model.candidate_begin[slot + 1] - begin;
        level.open = level.end != 0 ? chunk_fits(level, window) : 0;
    }

    // Which candidates of the level's current chunk fit, decided for up to 64 at a time without
    // a branch each: the tests fail in no pattern a branch predictor could learn.
    std::uint64_t chunk_fits(const Level& level, const std::uint64_t* window) const
    {
        const std::uint64_t* const chunk = level.first + std::size_t(level.base) * stride();
        const std::uint32_t size = std::min<std::uint32_t>(64, level.end - level.base);
        const unsigned* const remaining = m_remaining.data();
        std::uint64_t open = 0;
        for (std::uint32_t i = 0; i < size; ++i) {
            const Candidate candidate(chunk + std::size_t(i) * stride(), words());
            const unsigned usable = unsigned(fits(window, candidate.cells()))
                & unsigned(remaining[candidate.group()] != 0);
            open |= std::uint64_t(usable) << i;
        }
        return open;
    }

    // Depth-first below the level at depth `root`, which is entered; false when the search is
    // to stop.
    bool search(const std::uint32_t root)
    {
        const bool prune = m_model.prune_isolated;
        const std::uint32_t n = m_model.cell_count;
        unsigned* const remaining = m_remaining.data();
        std::uint32_t depth = root;
        for (;;) {
            Level& level = m_levels[depth];
            const std::uint64_t* const window = window_at(depth);
            if (level.open == 0) {
                level.base += 64;
                if (level.base < level.end) {
                    level.open = chunk_fits(level, window);
                    continue;
                }
                if (depth == root)
                    return true;
                --depth;
                Level& parent = m_levels[depth];
                const Candidate placed(parent.placed, words());
                ++remaining[placed.group()];
                assert(remaining[placed.group()] <= m_model.copies[placed.group()]);
                assert(all_covered(parent.cell, placed.cells()));
                toggle(parent.cell, placed.cells());
                continue;
            }
            const Candidate candidate(
                level.first + std::size_t(level.base + lowest_bit(level.open)) * stride(), words());
            level.open &= level.open - 1;
            if (prune
                && isolates(window[0] | candidate.cells()[0], candidate.adjacency(),
                    m_model.neighbors_ahead.data() + std::size_t(level.cell) * 64))
                continue;
            const std::uint32_t group = candidate.group();
            // The candidate fits: it covers the first empty cell, and no covered one; its piece
            // has a copy left.
            assert((candidate.cells()[0] & 1) != 0 && none_covered(level.cell, candidate.cells()));
            assert(remaining[group] != 0 && depth < m_path.size());
            ++m_nodes;
            toggle(level.cell, candidate.cells());
            --remaining[group];
            m_path[depth] = candidate.placement();
            const std::uint32_t next = next_empty(level.cell, window, candidate.cells());
            assert(next > level.cell && (next >= n || !covered(next)));
            if (next >= n) {
                const bool go = leaf(depth + 1);
                ++remaining[group];
                assert(all_covered(level.cell, candidate.cells()));
                toggle(level.cell, candidate.cells());
                if (!go)
                    return false;
            } else {
                level.placed = candidate.data();
                ++depth;
                enter(m_levels[depth], next, window_at(depth));
            }
            if (--m_countdown == 0 && !checkpoint(root, depth))
                return false;
        }
    }

    // Whether a cell next to a candidate, empty once it is placed, has all its neighbors
    // covered: nothing can fill it then.
    static bool isolates(
        std::uint64_t covered, std::uint64_t adjacent, const std::uint64_t* neighbors)
    {
        for (std::uint64_t open = adjacent & ~covered; open != 0; open &= open - 1) {
            const std::uint64_t around = neighbors[lowest_bit(open)];
            if ((covered & around) == around)
                return true;
        }
        return false;
    }

    std::uint32_t next_empty(
        std::uint32_t cell, const std::uint64_t* window, const std::uint64_t* mask) const
    {
        for (std::uint32_t i = 0; i < words(); ++i) {
            const std::uint64_t empty = ~(window[i] | mask[i]);
            if (empty != 0)
                return cell + 64 * i + lowest_bit(empty);
        }
        return first_empty_from(cell + 64 * words());
    }

    bool leaf(std::uint32_t depth)
    {
        assert(covers_board_once(depth));
        if (m_check != SearchModel::no_check && !least_of_images(depth))
            return true;
        if (!m_shared->counts_centrally) {
            ++m_solutions;
            return true;
        }
        return m_shared->report(m_item, m_path.data(), depth);
    }

    // Whether the solution on the path counts, under the symmetries of m_check (and the partial
    // ones): see SearchModel::least_of_images.
    bool least_of_images(std::uint32_t depth)
    {
        return m_model.least_of_images(
            m_path.data(), depth, m_check, m_remaining.data(), m_image_scratch);
    }

    void flush()
    {
        m_shared->nodes.fetch_add(m_nodes, std::memory_order_relaxed);
        m_shared->solutions.fetch_add(m_solutions, std::memory_order_relaxed);
        m_counted.nodes += m_nodes;
        m_counted.solutions += m_solutions;
        m_nodes = 0;
        m_solutions = 0;
    }

    bool checkpoint(std::uint32_t root, std::uint32_t depth)
    {
        m_countdown = checkpoint_interval;
        flush();
        if (m_report)
            (*m_report)();
        if (m_shared->should_stop())
            return false;
        if (m_shared->wants_work())
            give_away(root, depth);
        return true;
    }

    // Gives a waiting thread the untried candidates of the shallowest level that has some
    // below the current path: everything this thread still had to do after its current
    // candidate there, so what it keeps comes first in depth-first order.
    void give_away(std::uint32_t root, std::uint32_t depth)
    {
        for (std::uint32_t at = root; at < depth; ++at) {
            Level& level = m_levels[at];
            if (level.open == 0 && level.base + 64 >= level.end)
                continue;
            WorkItem work;
            work.prefix = *m_prefix;
            work.prefix.insert(work.prefix.end(), m_path.begin() + root, m_path.begin() + at);
            work.resumed = level.open != 0;
            work.base = work.resumed ? level.base : level.base + 64;
            work.open = level.open;
            work.end = level.end;
            level.open = 0;
            level.end = std::min(level.end, level.base + 64);
            m_shared->give(m_item, std::move(work));
            return;
        }
    }

    const SearchModel& m_model;
    Shared* m_shared;
    const std::uint32_t m_words;
    const std::uint32_t m_patterns;
    std::vector<std::uint64_t> m_occupied;
    std::vector<unsigned> m_remaining;
    std::vector<std::uint32_t> m_path;
    SearchModel::ImageScratch m_image_scratch;
    std::vector<Level> m_levels;
    std::vector<std::uint64_t> m_windows; ///< words() per level
    std::uint32_t m_depth = 0;
    std::uint32_t m_first_empty = 0;
    std::uint32_t m_check = SearchModel::no_check;
    std::uint32_t m_decisions = 0;
    bool m_deciding = false;
    Shared::Item m_item {};
    const std::vector<std::uint32_t>* m_prefix = nullptr;
    std::uint32_t m_countdown = checkpoint_interval;
    const std::function<void()>* m_report = nullptr;
    std::uint64_t m_nodes = 0;
    std::uint64_t m_solutions = 0;
    Shared::Counted m_counted; ///< on the current work item, as of the last flush
};

constexpr std::size_t min_subtrees = 1024;
constexpr std::size_t min_subtrees_per_part = 64;
// A subtree is the work that an interruption can lose: a tree estimated larger than 1024 of
// these (8 Mi nodes, about a second of search) gets one subtree per 8 Mi nodes, up to 1 Mi.
constexpr double nodes_per_subtree = double(1 << 23);
constexpr std::size_t max_estimated_subtrees = std::size_t(1) << 20;
// A narrow tree (a long strip) has few subtrees at any depth: the split stops at 8 levels, and
// one more for each doubling of the subtrees wanted beyond 1024 or of the parts, each level
// costing a pass over the subtrees.
constexpr std::uint32_t min_split_depth = 8;
// Levels are expanded whole; one that would hold more than this many times the subtrees wanted
// (or 64 times 1024) is not, so that a level of a wide tree does not take gigabytes.
constexpr std::size_t max_overshoot = 4;

template <int K>
std::optional<SearchSplit> split(
    const SearchModel& model, unsigned part_count, const std::function<bool()>& keep_going)
{
    // Each subtree's state: closed (a leaf), open, or open with decisions still to make, which
    // are always made here, however deep (they add one level per piece, not a factor).
    enum State : char { closed, open, deciding };
    const auto state_of = [](const Searcher<K>& searcher) {
        return searcher.full() ? closed : searcher.deciding() ? deciding : open;
    };
    const auto estimated = std::size_t(
        std::min(model.estimated_nodes / nodes_per_subtree, double(max_estimated_subtrees)));
    const std::size_t wanted
        = std::max({ min_subtrees, min_subtrees_per_part * part_count, estimated });
    const std::size_t most = std::max(64 * min_subtrees, max_overshoot * wanted);
    std::uint32_t max_depth = min_split_depth;
    for (std::size_t n = std::max<std::size_t>(part_count, wanted / min_subtrees); n > 1;
         n = (n + 1) / 2)
        ++max_depth;
    Searcher<K> searcher(model, nullptr);
    SearchSplit level;
    level.part_count = part_count;
    level.begin.push_back(0); // the root: no candidate yet
    std::vector<State> states { state_of(searcher) };
    std::vector<std::uint32_t> children;
    std::uint64_t expanded = 0;
    // Level by level, each level whole: subtrees of one depth are alike in size, and the parts,
    // which take every k-th subtree, get as many of each kind.
    for (std::uint32_t depth = 0;; ++depth) {
        const bool deeper = depth < max_depth && level.size() < wanted;
        if (std::none_of(states.begin(), states.end(),
                [&](State state) { return state == deciding || (state == open && deeper); }))
            break;
        // Decisions are always made here; a level of candidates alone may stay unexpanded.
        const bool may_stop = std::none_of(
            states.begin(), states.end(), [](State state) { return state == deciding; });
        bool too_wide = false;
        SearchSplit next;
        next.part_count = part_count;
        std::vector<State> next_states;
        next.nodes = level.nodes;
        for (std::size_t tree = 0; tree < level.size() && !too_wide; ++tree) {
            const auto first = level.candidates.begin() + std::ptrdiff_t(level.begin[tree]);
            const auto last = level.candidates.begin() + std::ptrdiff_t(level.begin[tree + 1]);
            const bool expands = states[tree] == deciding || (states[tree] == open && deeper);
            if (!expands) {
                next.candidates.insert(next.candidates.end(), first, last);
                next.begin.push_back(next.candidates.size());
                next_states.push_back(states[tree]);
                continue;
            }
            if (keep_going && ++expanded % 256 == 0 && !keep_going())
                return std::nullopt;
            searcher.reset();
            for (auto c = first; c != last; ++c)
                searcher.apply(*c);
            searcher.children(children);
            for (std::uint32_t child : children) {
                Searcher<K> probe = searcher;
                probe.apply(child);
                next.candidates.insert(next.candidates.end(), first, last);
                next.candidates.push_back(child);
                next.begin.push_back(next.candidates.size());
                next_states.push_back(state_of(probe));
                next.nodes += child == model.skip_decision() ? 0 : 1;
            }
            too_wide = may_stop && next.size() > most;
        }
        if (too_wide)
            break;
        level = std::move(next);
        states = std::move(next_states);
    }
    return level;
}

template <int K>
SearchOutcome run(const SearchModel& model, const SearchSplit& split,
    const SearchSettings& settings, Clock::time_point start)
{
    Shared shared(model, settings, split);
    // A callback's exception ends the search and reaches the caller, whichever thread met it.
    std::mutex failure_mutex;
    std::exception_ptr failure;
    const auto fail = [&] {
        const std::lock_guard<std::mutex> lock(failure_mutex);
        if (!failure)
            failure = std::current_exception();
        shared.halt(End::stopped);
    };
    // Threads beyond the subtrees split the others' work. When there is progress to report or,
    // counting, a state to save, the thread that called reports: searching itself, at its
    // checkpoints and between work items, when it is the only thread (a thread of its own
    // would move the search to another core, which costs a one-thread count up to a tenth of
    // its time on a busy machine); else watching the others.
    const unsigned threads = std::max(1u, settings.threads);
    const bool saves_counts = settings.checkpoint && !shared.counts_centrally;
    const bool monitor = settings.progress || saves_counts;
    const bool watches = monitor && threads > 1;
    const auto interval = settings.progress
        ? std::min(settings.progress_interval, settings.checkpoint_interval)
        : settings.checkpoint_interval;
    const auto report = [&] {
        const std::size_t part = shared.part_size();
        const SearchProgress progress { shared.solutions.load(), split.nodes + shared.nodes.load(),
            Clock::now() - start,
            part == 0 ? 1.0 : double(shared.finished_subtrees.load()) / double(part) };
        if (settings.progress && !settings.progress(progress))
            shared.halt(End::cancelled);
        if (saves_counts)
            shared.save_now_and_then();
    };
    Clock::time_point next_report = start + std::chrono::duration_cast<Clock::duration>(interval);
    const std::function<void()> report_when_due = [&] {
        const Clock::time_point now = Clock::now();
        if (now < next_report)
            return;
        next_report = now + std::chrono::duration_cast<Clock::duration>(interval);
        report();
    };
    const auto work = [&](const std::function<void()>* reports) {
        try {
            Searcher<K> searcher(model, &shared);
            searcher.report_with(reports);
            for (std::optional<Shared::Item> item = shared.next(std::nullopt, {}); item;
                 item = shared.next(item, searcher.counted())) {
                if (!searcher.finish(**item, *item))
                    break;
                if (reports)
                    (*reports)();
            }
        } catch (...) {
            fail();
        }
    };

    std::mutex done_mutex;
    std::condition_variable done_changed;
    unsigned running = 0;
    std::vector<std::thread> workers;
    workers.reserve(threads);
    // A thread that the system refuses (a limit on processes or on memory for its stack) is
    // not an error: the search runs on those it has, and says how many (SearchOutcome).
    for (unsigned t = watches ? 0 : 1; t < threads; ++t) {
        {
            const std::lock_guard<std::mutex> lock(done_mutex);
            ++running;
        }
        try {
            workers.emplace_back([&] {
                work(nullptr);
                const std::lock_guard<std::mutex> lock(done_mutex);
                --running;
                done_changed.notify_all();
            });
        } catch (const std::system_error&) {
            const std::lock_guard<std::mutex> lock(done_mutex);
            --running;
            break;
        }
    }
    // Without a worker, the thread that called searches itself, reporting as it goes.
    const bool watching = watches && !workers.empty();
    if (watching) {
        std::unique_lock<std::mutex> lock(done_mutex);
        while (!done_changed.wait_for(lock, interval, [&] { return running == 0; })) {
            lock.unlock();
            try {
                report();
            } catch (...) {
                fail();
            }
            lock.lock();
        }
    } else {
        work(monitor ? &report_when_due : nullptr);
    }
    for (std::thread& worker : workers)
        worker.join();
    // Counting, the last state, however the search ended; with a visitor, that of a finished
    // part (an exception aside).
    if (settings.checkpoint && !failure) {
        try {
            if (saves_counts)
                settings.checkpoint(shared.state());
            else
                shared.save_finished();
        } catch (...) {
            fail();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    return SearchOutcome { shared.solutions.load(), split.nodes + shared.nodes.load(), shared.end(),
        Clock::now() - start, unsigned(workers.size()) + (watching ? 0 : 1) };
}

} // namespace

std::optional<SearchSplit> split_search(
    const SearchModel& model, unsigned part_count, const std::function<bool()>& keep_going)
{
    part_count = std::max(1u, part_count);
    switch (model.window_words) {
    case 1:
        return split<1>(model, part_count, keep_going);
    case 2:
        return split<2>(model, part_count, keep_going);
    default:
        return split<0>(model, part_count, keep_going);
    }
}

std::optional<std::string> state_mismatch(
    const SearchState& state, const SearchSplit& split, unsigned part_index)
{
    if (state.part_count != split.part_count || state.part_index != part_index)
        return "a state of part #" + std::to_string(state.part_index + 1) + " of "
            + std::to_string(state.part_count) + ", not of part #" + std::to_string(part_index + 1)
            + " of " + std::to_string(split.part_count);
    if (state.subtrees != split.part_size(part_index))
        return "a state of " + std::to_string(state.subtrees) + " subtrees, not "
            + std::to_string(split.part_size(part_index));
    std::uint64_t after = 0; // the first subtree the next range may start at
    for (const auto& [first, last] : state.finished) {
        if (first < after || first >= last || last > state.subtrees)
            return std::string("finished subtrees that are not ascending, disjoint ranges");
        after = last + 1;
    }
    return std::nullopt;
}

SearchOutcome run_search(
    const SearchModel& model, const SearchSplit& split, const SearchSettings& settings)
{
    const Clock::time_point start = Clock::now();
    switch (model.window_words) {
    case 1:
        return run<1>(model, split, settings, start);
    case 2:
        return run<2>(model, split, settings, start);
    case 3:
        return run<3>(model, split, settings, start);
    case 4:
        return run<4>(model, split, settings, start);
    default:
        return run<0>(model, split, settings, start);
    }
}

} // namespace tazu::detail
