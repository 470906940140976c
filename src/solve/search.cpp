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
// alone, until there are 1024 subtrees or 8 levels (not counting the decisions, which add a
// level per group, not a factor). The subtrees j with j % k == i make the i-th of k parts
// (Puzzle::set_part), so that k processes anywhere give counts that add up to the total; the
// progress estimate is the share of the part's subtrees that is finished.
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
#include <mutex>
#include <optional>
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
    bool subtree = false; ///< one of the part's subtrees, which the progress estimate counts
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
class Shared {
public:
    using Item = WorkItems::iterator;

    Shared(const SearchModel& model, const SearchSettings& settings,
        const std::vector<std::uint32_t>& subtree_candidates,
        const std::vector<std::size_t>& subtree_begin, std::vector<std::size_t> mine)
        : model(model)
        , settings(settings)
        , counts_centrally(settings.visitor || settings.limit != 0)
        , m_subtree_candidates(subtree_candidates)
        , m_subtree_begin(subtree_begin)
        , m_mine(std::move(mine))
    {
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

    // Marks the item that the caller finished (if any) and hands it the next one: the first
    // waiting item, else the next subtree of the part, else, while other items run, what one
    // of their threads gives away. None when the search is over.
    std::optional<Item> next(std::optional<Item> finished)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (finished) {
            (*finished)->state = WorkItem::State::finished;
            --m_running;
            if ((*finished)->subtree)
                finished_subtrees.fetch_add(1, std::memory_order_relaxed);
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
            if (m_next_subtree < m_mine.size()) {
                const std::size_t tree = m_mine[m_next_subtree++];
                WorkItem item;
                item.prefix.assign(
                    m_subtree_candidates.begin() + std::ptrdiff_t(m_subtree_begin[tree]),
                    m_subtree_candidates.begin() + std::ptrdiff_t(m_subtree_begin[tree + 1]));
                item.subtree = true;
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
        if (item == m_items.begin())
            return deliver(placements, count);
        item->buffer.push_back(std::uint32_t(count));
        item->buffer.insert(item->buffer.end(), placements, placements + count);
        m_buffered += count + 1;
        while (m_buffered > max_buffered && item != m_items.begin() && !should_stop())
            m_changed.wait_for(lock, wait_slice);
        return !stop.load(std::memory_order_relaxed);
    }

    End end() const { return End(m_end.load()); }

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
            m_items.pop_front();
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

    const std::vector<std::uint32_t>& m_subtree_candidates;
    const std::vector<std::size_t>& m_subtree_begin;
    const std::vector<std::size_t> m_mine;
    std::atomic<int> m_end { int(End::complete) };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    WorkItems m_items;
    std::size_t m_next_subtree = 0;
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
        , m_sorted(m_path.size())
        , m_image(m_path.size())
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

    std::uint64_t solutions() const { return m_solutions; }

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
            m_path.data(), depth, m_check, m_sorted.data(), m_image.data());
    }

    void flush()
    {
        m_shared->nodes.fetch_add(m_nodes, std::memory_order_relaxed);
        m_shared->solutions.fetch_add(m_solutions, std::memory_order_relaxed);
        m_nodes = 0;
        m_solutions = 0;
    }

    bool checkpoint(std::uint32_t root, std::uint32_t depth)
    {
        m_countdown = checkpoint_interval;
        flush();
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
    std::vector<std::uint32_t> m_sorted;
    std::vector<std::uint32_t> m_image;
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
    std::uint64_t m_nodes = 0;
    std::uint64_t m_solutions = 0;
};

// The top levels of the search tree, expanded level by level until there are enough subtrees
// to share out: each subtree is the list of candidates that leads to it, in the order a
// depth-first search meets them. Depends on nothing but the model.
struct Subtrees {
    std::vector<std::uint32_t> candidates;
    std::vector<std::size_t> begin { 0 };
    std::uint64_t nodes = 0;

    std::size_t size() const { return begin.size() - 1; }
};

constexpr std::size_t wanted_subtrees = 1024;
constexpr std::uint32_t max_split_depth = 8;

template <int K> Subtrees split(const SearchModel& model)
{
    // Each subtree's state: closed (a leaf), open, or open with decisions still to make, which
    // are always made here, however deep (they add one level per piece, not a factor).
    enum State : char { closed, open, deciding };
    const auto state_of = [](const Searcher<K>& searcher) {
        return searcher.full() ? closed : searcher.deciding() ? deciding : open;
    };
    Searcher<K> searcher(model, nullptr);
    Subtrees level;
    level.begin.push_back(0); // the root: no candidate yet
    std::vector<State> states { state_of(searcher) };
    std::vector<std::uint32_t> children;
    for (std::uint32_t depth = 0;; ++depth) {
        const bool deeper = depth < max_split_depth && level.size() < wanted_subtrees;
        const auto expands
            = [&](State state) { return state == deciding || (state == open && deeper); };
        if (std::none_of(states.begin(), states.end(), expands))
            break;
        Subtrees next;
        std::vector<State> next_states;
        next.nodes = level.nodes;
        for (std::size_t tree = 0; tree < level.size(); ++tree) {
            const auto first = level.candidates.begin() + std::ptrdiff_t(level.begin[tree]);
            const auto last = level.candidates.begin() + std::ptrdiff_t(level.begin[tree + 1]);
            if (!expands(states[tree])) {
                next.candidates.insert(next.candidates.end(), first, last);
                next.begin.push_back(next.candidates.size());
                next_states.push_back(states[tree]);
                continue;
            }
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
        }
        level = std::move(next);
        states = std::move(next_states);
    }
    return level;
}

template <int K>
SearchOutcome run(const SearchModel& model, const SearchSettings& settings, Clock::time_point start)
{
    const Subtrees subtrees = split<K>(model);
    std::vector<std::size_t> mine;
    for (std::size_t tree = settings.part_index; tree < subtrees.size();
         tree += std::max(1u, settings.part_count))
        mine.push_back(tree);

    Shared shared(model, settings, subtrees.candidates, subtrees.begin, mine);
    // A callback's exception ends the search and reaches the caller, whichever thread met it.
    std::mutex failure_mutex;
    std::exception_ptr failure;
    const auto fail = [&] {
        const std::lock_guard<std::mutex> lock(failure_mutex);
        if (!failure)
            failure = std::current_exception();
        shared.halt(End::stopped);
    };
    const auto work = [&] {
        try {
            Searcher<K> searcher(model, &shared);
            for (std::optional<Shared::Item> item = shared.next(std::nullopt); item;
                 item = shared.next(item))
                if (!searcher.finish(**item, *item))
                    break;
        } catch (...) {
            fail();
        }
    };

    // Threads beyond the subtrees split the others' work.
    const unsigned threads = std::max(1u, settings.threads);
    std::mutex done_mutex;
    std::condition_variable done_changed;
    unsigned running = 0;
    std::vector<std::thread> workers;
    const bool monitor = bool(settings.progress);
    for (unsigned t = monitor ? 0 : 1; t < threads; ++t) {
        {
            const std::lock_guard<std::mutex> lock(done_mutex);
            ++running;
        }
        workers.emplace_back([&] {
            work();
            const std::lock_guard<std::mutex> lock(done_mutex);
            --running;
            done_changed.notify_all();
        });
    }
    if (monitor) {
        std::unique_lock<std::mutex> lock(done_mutex);
        while (!done_changed.wait_for(
            lock, settings.progress_interval, [&] { return running == 0; })) {
            lock.unlock();
            const SearchProgress progress {
                shared.solutions.load(), subtrees.nodes + shared.nodes.load(), Clock::now() - start,
                mine.empty() ? 1.0 : double(shared.finished_subtrees.load()) / double(mine.size())
            };
            try {
                if (!settings.progress(progress))
                    shared.halt(End::cancelled);
            } catch (...) {
                fail();
            }
            lock.lock();
        }
    } else {
        work();
    }
    for (std::thread& worker : workers)
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return SearchOutcome { shared.solutions.load(), subtrees.nodes + shared.nodes.load(),
        shared.end(), Clock::now() - start };
}

} // namespace

std::size_t subtree_count(const SearchModel& model)
{
    switch (model.window_words) {
    case 1:
        return split<1>(model).size();
    case 2:
        return split<2>(model).size();
    default:
        return split<0>(model).size();
    }
}

SearchOutcome run_search(const SearchModel& model, const SearchSettings& settings)
{
    const Clock::time_point start = Clock::now();
    switch (model.window_words) {
    case 1:
        return run<1>(model, settings, start);
    case 2:
        return run<2>(model, settings, start);
    case 3:
        return run<3>(model, settings, start);
    case 4:
        return run<4>(model, settings, start);
    default:
        return run<0>(model, settings, start);
    }
}

} // namespace tazu::detail
