// The solver: published counts, an independent brute force on small puzzles, the checks before
// the search, splitting, threads, limits, cancellation and errors.
#include "drawing.h"
#include "puzzle.h"
#include "squaregridboard.h"
#include "squarepiece.h"
#include "test_support.h"
#include "trianglegridboard.h"
#include "trianglepiece.h"

#include <QTest>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

using namespace tazu;

namespace {

// A puzzle's ingredients, kept so that each test can build as many puzzles as it needs.
struct Case {
    std::shared_ptr<const Board> board;
    std::vector<SquarePiece> squares;
    std::vector<TrianglePiece> triangles;
    std::vector<unsigned> copies; // per piece, squares then triangles; empty: one each
    Freedom freedom = Freedom::free;
    bool leftover = false;

    Puzzle puzzle(bool up_to_symmetry = true, unsigned threads = 1) const
    {
        Puzzle puzzle(*board);
        std::size_t i = 0;
        for (const SquarePiece& piece : squares)
            puzzle.add(piece, copies.empty() ? 1 : copies[i++]);
        for (const TrianglePiece& piece : triangles)
            puzzle.add(piece, copies.empty() ? 1 : copies[i++]);
        puzzle.set_freedom(freedom).set_leftover(leftover).set_up_to_symmetry(up_to_symmetry);
        puzzle.set_threads(threads);
        return puzzle;
    }
};

std::shared_ptr<const Board> rectangle(unsigned width, unsigned height, const IndexSet& holes = {})
{
    return std::make_shared<SquareGridBoard>(width, height, holes);
}

std::shared_ptr<const Board> parallelogram(unsigned columns, unsigned rows)
{
    return std::make_shared<TriangleGridBoard>(TriangleGridBoard::parallelogram(columns, rows));
}

std::shared_ptr<const Board> square_board(const char* drawing)
{
    return std::make_shared<SquareGridBoard>(SquareGridBoard::from_cells(cells_from_text(drawing)));
}

Case pentominoes(std::shared_ptr<const Board> board)
{
    return Case { std::move(board), SquarePiece::generate_set(5), {}, {} };
}

Case hexiamonds(std::shared_ptr<const Board> board)
{
    return Case { std::move(board), {}, TrianglePiece::generate_set(6), {} };
}

// Dana Scott's puzzle: the pentominoes and the square tetromino fill the 8 x 8 board. Counted
// raw it takes long enough to watch and to cancel.
Case pentominoes_and_square()
{
    Case c = pentominoes(rectangle(8, 8));
    c.squares.push_back(SquarePiece(cells_from_text("##\n##")));
    return c;
}

const IndexSet centre_of_8x8 { { 3, 3 }, { 3, 4 }, { 4, 3 }, { 4, 4 } };

// A solution as the solver's tests see it: which piece covers which cells, copies unordered.
using Cover = std::multiset<std::pair<std::size_t, IndexSet>>;

Cover cover_of(const Solution& solution)
{
    Cover cover;
    for (const Placement& placement : solution)
        cover.emplace(placement.piece, placement.cells);
    return cover;
}

// Every solution, by plain recursion over the first uncovered cell, with placements made from
// the pieces' own orientations() moved over the board: no code shared with the solver.
class BruteForce {
public:
    explicit BruteForce(const Case& c)
        : m_case(c)
        , m_cells(c.board->cells())
    {
        const auto add = [&](const auto& piece, unsigned copies) {
            std::set<IndexSet> placements;
            for (const auto& orientation : piece.orientations(c.freedom)) {
                const IndexSet shape = orientation.index_list();
                for (const Index& target : m_cells)
                    for (const Index& anchor : shape) {
                        const Index offset(target.x - anchor.x, target.y - anchor.y);
                        if (!is_translation(c.board->grid(), offset))
                            continue;
                        IndexSet moved;
                        for (const Index& cell : shape)
                            moved.emplace(cell.x + offset.x, cell.y + offset.y);
                        if (std::all_of(moved.begin(), moved.end(),
                                [&](const Index& cell) { return m_cells.count(cell) != 0; }))
                            placements.insert(moved);
                    }
            }
            m_placements.emplace_back(placements.begin(), placements.end());
            m_remaining.push_back(copies);
        };
        std::size_t i = 0;
        for (const SquarePiece& piece : c.squares)
            add(piece, c.copies.empty() ? 1 : c.copies[i++]);
        for (const TrianglePiece& piece : c.triangles)
            add(piece, c.copies.empty() ? 1 : c.copies[i++]);
        Cover cover;
        IndexSet covered;
        search(cover, covered);
    }

    const std::set<Cover>& solutions() const { return m_solutions; }

    // The number of classes of solutions under the board's symmetries that map the set of
    // solutions onto itself (a symmetry may exchange pieces: see image()).
    std::size_t classes() const
    {
        std::vector<BoardSymmetry> kept;
        for (const BoardSymmetry& s : m_case.board->symmetries())
            if (std::all_of(m_solutions.begin(), m_solutions.end(),
                    [&](const Cover& cover) { return m_solutions.count(image(s, cover)) != 0; }))
                kept.push_back(s);
        std::set<Cover> least;
        for (const Cover& cover : m_solutions) {
            Cover smallest = cover;
            for (const BoardSymmetry& s : kept)
                smallest = std::min(smallest, image(s, cover));
            least.insert(smallest);
        }
        return least.size();
    }

    // The image of a solution: each piece's cells moved, and named by the piece that has such
    // a placement (the cases give no shape twice); empty when some piece has none.
    Cover image(const BoardSymmetry& s, const Cover& cover) const
    {
        Cover result;
        for (const auto& entry : cover) {
            IndexSet moved;
            for (const Index& cell : entry.second)
                moved.insert(transformed(m_case.board->grid(), s, cell));
            std::size_t piece = 0;
            while (piece < m_placements.size() && !is_placement(piece, moved))
                ++piece;
            if (piece == m_placements.size())
                return {};
            result.emplace(piece, moved);
        }
        return result;
    }

    bool is_placement(std::size_t piece, const IndexSet& cells) const
    {
        return std::find(m_placements[piece].begin(), m_placements[piece].end(), cells)
            != m_placements[piece].end();
    }

private:
    void search(Cover& cover, IndexSet& covered)
    {
        const auto first = std::find_if(m_cells.begin(), m_cells.end(),
            [&](const Index& cell) { return covered.count(cell) == 0; });
        if (first == m_cells.end()) {
            m_solutions.insert(cover);
            return;
        }
        for (std::size_t piece = 0; piece < m_placements.size(); ++piece) {
            if (m_remaining[piece] == 0)
                continue;
            for (const IndexSet& placement : m_placements[piece]) {
                if (placement.count(*first) == 0
                    || std::any_of(placement.begin(), placement.end(),
                        [&](const Index& cell) { return covered.count(cell) != 0; }))
                    continue;
                --m_remaining[piece];
                covered.insert(placement.begin(), placement.end());
                const auto added = cover.emplace(piece, placement);
                search(cover, covered);
                cover.erase(added);
                for (const Index& cell : placement)
                    covered.erase(cell);
                ++m_remaining[piece];
            }
        }
    }

    const Case& m_case;
    IndexSet m_cells;
    std::vector<std::vector<IndexSet>> m_placements;
    std::vector<unsigned> m_remaining;
    std::set<Cover> m_solutions;
};

// Small puzzles for the brute force, among them boards whose solutions are their own mirror
// images or turns.
std::map<QString, Case> small_cases()
{
    const auto polyominoes = [](unsigned size) { return SquarePiece::generate_set(size); };
    const auto polyiamonds = [](unsigned size) { return TrianglePiece::generate_set(size); };
    const SquarePiece domino = polyominoes(2).front();
    const SquarePiece straight_tromino(cells_from_text("###"));
    const SquarePiece l_tromino(cells_from_text("##\n#."));
    const TrianglePiece diamond = polyiamonds(2).front();
    const TrianglePiece triamond = polyiamonds(3).front();
    const std::vector<TrianglePiece> pentiamonds = polyiamonds(5);
    std::map<QString, Case> cases;
    cases["dominoes 2x2"] = { rectangle(2, 2), { domino }, {}, { 2 } };
    cases["dominoes 4x4"] = { rectangle(4, 4), { domino }, {}, { 8 } };
    // Fixed: a quarter turn exchanges the two pieces, which have as many copies each.
    cases["fixed dominoes, 4 across and 4 down, 4x4"] = { rectangle(4, 4),
        { SquarePiece(cells_from_text("##")), SquarePiece(cells_from_text("#\n#")) }, {}, { 4, 4 },
        Freedom::fixed };
    cases["dominoes in a 4x4 ring"]
        = { square_board("####\n#..#\n#..#\n####"), { domino }, {}, { 6 } };
    cases["L trominoes 4x4 minus a corner"]
        = { rectangle(4, 4, { { 0, 0 } }), { l_tromino }, {}, { 5 } };
    cases["L trominoes and a monomino 4x4"]
        = { rectangle(4, 4), { l_tromino, SquarePiece(cells_from_text("#")) }, {}, { 5, 1 } };
    cases["L trominoes 5x5 minus the centre"]
        = { rectangle(5, 5, { { 2, 2 } }), { l_tromino }, {}, { 8 } };
    cases["trominoes 3x5 with a hole"] = { rectangle(3, 5, { { 1, 2 }, { 0, 0 }, { 2, 4 } }),
        { straight_tromino, l_tromino }, {}, { 2, 2 } };
    // Solutions with and without the single straight tromino.
    cases["a straight and four L trominoes in 3x4, left over"]
        = { rectangle(3, 4), { straight_tromino, l_tromino }, {}, { 1, 4 }, Freedom::free, true };
    cases["tetrominoes twice each in 4x5, left over"]
        = { rectangle(4, 5), polyominoes(4), {}, { 2, 2, 2, 2, 2 }, Freedom::free, true };
    cases["pentominoes 5x4 left over"]
        = { rectangle(5, 4), polyominoes(5), {}, {}, Freedom::free, true };
    cases["diamonds in the hexagon"]
        = { std::make_shared<TriangleGridBoard>(TriangleGridBoard::hexagon(1)), {}, { diamond },
              { 3 } };
    cases["triamonds in the hexagon of side 2"]
        = { std::make_shared<TriangleGridBoard>(TriangleGridBoard::hexagon(2)), {}, { triamond },
              { 8 } };
    cases["tetriamonds twice each in a 4x3 parallelogram"]
        = { parallelogram(4, 3), {}, polyiamonds(4), { 2, 2, 2 } };
    cases["tetriamonds twice each in the hexagon of side 2"]
        = { std::make_shared<TriangleGridBoard>(TriangleGridBoard::hexagon(2)), {}, polyiamonds(4),
              { 2, 2, 2 } };
    cases["hexiamonds in the hexagon of side 2, left over"]
        = { std::make_shared<TriangleGridBoard>(TriangleGridBoard::hexagon(2)), {}, polyiamonds(6),
              {}, Freedom::free, true };
    cases["hexiamonds in a 6x2 parallelogram, left over"]
        = { parallelogram(6, 2), {}, polyiamonds(6), {}, Freedom::free, true };
    cases["tetriamonds in the triangle of side 4 left over"]
        = { std::make_shared<TriangleGridBoard>(TriangleGridBoard::triangle(4)), {}, polyiamonds(4),
              { 3, 3, 3 }, Freedom::free, true };
    cases["pentiamonds and two diamonds in a 4x3 parallelogram"] = { parallelogram(4, 3), {},
        { pentiamonds[0], pentiamonds[1], pentiamonds[2], pentiamonds[3], diamond },
        { 1, 1, 1, 1, 2 } };
    cases["pentiamonds twice each in the triangle of side 5, left over"]
        = { std::make_shared<TriangleGridBoard>(TriangleGridBoard::triangle(5)), {}, pentiamonds,
              { 2, 2, 2, 2 }, Freedom::free, true };
    cases["pentiamonds one-sided twice each in a 4x5 parallelogram, left over"]
        = { parallelogram(4, 5), {}, pentiamonds, { 2, 2, 2, 2 }, Freedom::one_sided, true };
    cases["tetriamonds and diamonds in the hexagon of side 2"]
        = { std::make_shared<TriangleGridBoard>(TriangleGridBoard::hexagon(2)), {},
              { polyiamonds(4)[0], polyiamonds(4)[1], polyiamonds(4)[2], diamond },
              { 1, 1, 2, 4 } };
    return cases;
}

// The CTest test test_solver_slow (label slow) sets TAZU_SLOW_TESTS.
bool slow_tests_enabled() { return qEnvironmentVariableIsSet("TAZU_SLOW_TESTS"); }

} // namespace

class TestSolver : public QObject {
    Q_OBJECT

private slots:
    void publishedCounts_data();
    void publishedCounts();
    void againstBruteForce_data();
    void againstBruteForce();
    void longPieces_data();
    void longPieces();
    void impossibleBeforeSearch_data();
    void impossibleBeforeSearch();
    void partsSumToTheWhole_data();
    void partsSumToTheWhole();
    void threadsAgree();
    void limitAndFirst();
    void visitorStops();
    void progressReportsAndCancels();
    void cancelFromAnotherThread();
    void errors();
};

void TestSolver::publishedCounts_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("upToSymmetry");
    QTest::addColumn<qulonglong>("expected");
    QTest::addColumn<bool>("slow");
    QTest::newRow("pentominoes 6x10") << 0 << true << 2339ULL << false;
    QTest::newRow("pentominoes 6x10 raw") << 0 << false << 9356ULL << true;
    QTest::newRow("pentominoes 5x12") << 1 << true << 1010ULL << false;
    QTest::newRow("pentominoes 4x15") << 2 << true << 368ULL << false;
    QTest::newRow("pentominoes 3x20") << 3 << true << 2ULL << false;
    QTest::newRow("pentominoes 8x8 minus the centre") << 4 << true << 65ULL << false;
    QTest::newRow("pentominoes 8x8 minus the centre raw") << 4 << false << 520ULL << true;
    QTest::newRow("hexiamonds 6x6 rhombus") << 5 << true << 156ULL << false;
    QTest::newRow("hexiamonds 3x12 parallelogram") << 6 << true << 0ULL << false;
}

void TestSolver::publishedCounts()
{
    QFETCH(int, which);
    QFETCH(bool, upToSymmetry);
    QFETCH(qulonglong, expected);
    QFETCH(bool, slow);
    if (slow && !slow_tests_enabled())
        QSKIP("slow: runs in test_solver_slow, or with TAZU_SLOW_TESTS set");
    const Case cases[] = {
        pentominoes(rectangle(10, 6)),
        pentominoes(rectangle(12, 5)),
        pentominoes(rectangle(15, 4)),
        pentominoes(rectangle(20, 3)),
        pentominoes(rectangle(8, 8, centre_of_8x8)),
        hexiamonds(parallelogram(6, 6)),
        hexiamonds(parallelogram(12, 3)),
    };
    Puzzle puzzle = cases[which].puzzle(upToSymmetry, 2);
    QVERIFY(!puzzle.impossibility());
    QCOMPARE(qulonglong(puzzle.count()), expected);
    QVERIFY(puzzle.last_result().end == SearchResult::End::complete);
    QVERIFY(puzzle.last_result().nodes > 0);
}

void TestSolver::againstBruteForce_data()
{
    QTest::addColumn<QString>("name");
    for (const auto& entry : small_cases())
        QTest::newRow(qPrintable(entry.first)) << entry.first;
}

void TestSolver::againstBruteForce()
{
    QFETCH(QString, name);
    const Case c = small_cases().at(name);
    const BruteForce brute(c);
    QVERIFY2(!brute.solutions().empty(), "a case to compare needs solutions");

    Puzzle raw = c.puzzle(false);
    QCOMPARE(qulonglong(raw.count()), qulonglong(brute.solutions().size()));
    std::set<Cover> visited;
    raw.solve([&](const Solution& solution) {
        visited.insert(cover_of(solution));
        return true;
    });
    QVERIFY(visited == brute.solutions());

    Puzzle classes = c.puzzle(true, 2);
    QCOMPARE(qulonglong(classes.count()), qulonglong(brute.classes()));
    // Visited up to symmetry: one valid solution of each class, copies numbered from 0.
    std::set<Cover> least;
    const SearchResult result = classes.solve([&](const Solution& solution) {
        std::map<std::size_t, unsigned> copies;
        for (const Placement& placement : solution) {
            if (placement.copy != copies[placement.piece]++)
                return false;
        }
        const Cover cover = cover_of(solution);
        if (brute.solutions().count(cover) == 0)
            return false;
        Cover smallest = cover;
        for (const BoardSymmetry& s : c.board->symmetries())
            if (brute.solutions().count(brute.image(s, cover)) != 0)
                smallest = std::min(smallest, brute.image(s, cover));
        least.insert(smallest);
        return true;
    });
    QVERIFY(result.end == SearchResult::End::complete);
    QCOMPARE(qulonglong(least.size()), qulonglong(brute.classes()));
    QCOMPARE(result.solutions, qulonglong(brute.classes()));
}

// Bars of n cells fill the n x n square all across or all down: 2 solutions, 1 up to symmetry.
// A bar across spans n (n - 1) + 1 cells in the order the search fills the board, so these
// take masks of 2, 3, 4 and 5 words.
void TestSolver::longPieces_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("9 x 9") << 9;
    QTest::newRow("12 x 12") << 12;
    QTest::newRow("16 x 16") << 16;
    QTest::newRow("17 x 17") << 17;
}

void TestSolver::longPieces()
{
    QFETCH(int, n);
    IndexSet bar;
    for (int x = 0; x < n; ++x)
        bar.emplace(x, 0);
    const Case c { rectangle(unsigned(n), unsigned(n)), { SquarePiece(bar) }, {}, { unsigned(n) } };
    Puzzle raw = c.puzzle(false);
    QCOMPARE(raw.count(), std::uint64_t(2));
    Puzzle classes = c.puzzle(true);
    QCOMPARE(classes.count(), std::uint64_t(1));
    Case with_a_spare = c;
    with_a_spare.copies = { unsigned(n) + 1 };
    with_a_spare.leftover = true;
    QCOMPARE(with_a_spare.puzzle(false).count(), std::uint64_t(2));
    QCOMPARE(with_a_spare.puzzle(true).count(), std::uint64_t(1));
}

void TestSolver::impossibleBeforeSearch_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("reason");
    QTest::newRow("tetrominoes 4x5: checkerboard") << 0 << "checkerboard";
    QTest::newRow("tetrominoes 2x10: checkerboard") << 1 << "checkerboard";
    QTest::newRow("tetrominoes 1x20: the square fits nowhere") << 2 << "fits nowhere";
    QTest::newRow("pentominoes on 6x11: area") << 3 << "the pieces cover 60 cells";
    QTest::newRow("dominoes with a lone cell") << 4 << "no piece can cover cell (2, 2)";
    QTest::newRow("diamonds in a triangle: up and down") << 5 << "pointing up";
    QTest::newRow("left over: too few cells") << 6 << "cover only 10 cells";
    QTest::newRow("left over: no subset of the areas") << 7 << "covers exactly 7 cells";
}

void TestSolver::impossibleBeforeSearch()
{
    QFETCH(int, which);
    QFETCH(QString, reason);
    const SquarePiece domino = SquarePiece::generate_set(2).front();
    const Case cases[] = {
        { rectangle(5, 4), SquarePiece::generate_set(4), {}, {} },
        { rectangle(10, 2), SquarePiece::generate_set(4), {}, {} },
        { rectangle(20, 1), SquarePiece::generate_set(4), {}, {} },
        pentominoes(rectangle(11, 6)),
        { square_board("##.\n#..\n..#"), { domino }, {}, { 2 } },
        { std::make_shared<TriangleGridBoard>(TriangleGridBoard::triangle(2)), {},
            { TrianglePiece::generate_set(2).front() }, { 2 } },
        { rectangle(4, 3), { domino }, {}, { 5 }, Freedom::free, true },
        { rectangle(7, 1), { domino }, {}, { 5 }, Freedom::free, true },
    };
    Puzzle puzzle = cases[which].puzzle();
    const std::optional<std::string> why = puzzle.impossibility();
    QVERIFY(why.has_value());
    QVERIFY2(why->find(reason.toStdString()) != std::string::npos, why->c_str());
    QCOMPARE(puzzle.count(), std::uint64_t(0));
    QVERIFY(puzzle.last_result().end == SearchResult::End::impossible);
    QCOMPARE(puzzle.last_result().nodes, std::uint64_t(0));
    QVERIFY(puzzle.last_result().complete());
}

void TestSolver::partsSumToTheWhole_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("upToSymmetry");
    QTest::newRow("pentominoes 8x8 minus the centre") << 0 << true;
    QTest::newRow("hexiamonds 6x6 rhombus") << 1 << true;
    QTest::newRow("L trominoes 5x5 minus the centre") << 2 << true;
    QTest::newRow("L trominoes 5x5 minus the centre raw") << 2 << false;
}

void TestSolver::partsSumToTheWhole()
{
    QFETCH(int, which);
    QFETCH(bool, upToSymmetry);
    const Case cases[] = {
        pentominoes(rectangle(8, 8, centre_of_8x8)),
        hexiamonds(parallelogram(6, 6)),
        small_cases().at("L trominoes 5x5 minus the centre"),
    };
    Puzzle puzzle = cases[which].puzzle(upToSymmetry, 2);
    const std::uint64_t total = puzzle.count();
    QVERIFY(total > 0);
    for (unsigned k : { 1u, 2u, 3u, 7u, 31u }) {
        std::uint64_t sum = 0;
        std::set<Cover> seen;
        for (unsigned i = 0; i < k; ++i) {
            puzzle.set_part(i, k);
            puzzle.solve([&](const Solution& solution) {
                seen.insert(cover_of(solution));
                return true;
            });
            sum += puzzle.last_result().solutions;
        }
        QCOMPARE(sum, total);
        QCOMPARE(std::uint64_t(seen.size()), total); // disjoint
    }
}

void TestSolver::threadsAgree()
{
    for (const Case& c :
        { hexiamonds(parallelogram(6, 6)), pentominoes(rectangle(8, 8, centre_of_8x8)) }) {
        Puzzle one = c.puzzle(true, 1);
        Puzzle two = c.puzzle(true, 2);
        Puzzle all = c.puzzle(true, 0);
        const std::uint64_t count = one.count();
        QCOMPARE(two.count(), count);
        QCOMPARE(all.count(), count);
        QCOMPARE(two.last_result().nodes, one.last_result().nodes);
    }
}

void TestSolver::limitAndFirst()
{
    const Case c = pentominoes(rectangle(10, 6));
    for (unsigned threads : { 1u, 2u }) {
        Puzzle puzzle = c.puzzle(true, threads);
        puzzle.set_limit(10);
        QCOMPARE(puzzle.count(), std::uint64_t(10));
        QVERIFY(puzzle.last_result().end == SearchResult::End::limit);
        QVERIFY(!puzzle.last_result().complete());

        std::uint64_t visited = 0;
        const SearchResult result = puzzle.solve([&](const Solution&) { return ++visited > 0; });
        QCOMPARE(visited, std::uint64_t(10));
        QCOMPARE(result.solutions, std::uint64_t(10));
        QVERIFY(result.end == SearchResult::End::limit);

        puzzle.set_limit(0);
        const std::optional<Solution> first = puzzle.first();
        QVERIFY(first.has_value());
        QCOMPARE(first->size(), std::size_t(12));
        IndexSet covered;
        for (std::size_t i = 0; i < first->size(); ++i) {
            QCOMPARE((*first)[i].piece, i);
            QCOMPARE((*first)[i].copy, 0u);
            QVERIFY(SquarePiece((*first)[i].cells) == c.squares[i]);
            covered.insert((*first)[i].cells.begin(), (*first)[i].cells.end());
        }
        QCOMPARE(covered, c.board->cells());
        QCOMPARE(puzzle.last_result().solutions, std::uint64_t(1));
    }
    Puzzle none = hexiamonds(parallelogram(12, 3)).puzzle();
    QVERIFY(!none.first().has_value());
    QVERIFY(none.last_result().end == SearchResult::End::complete);
}

void TestSolver::visitorStops()
{
    for (unsigned threads : { 1u, 2u }) {
        Puzzle puzzle = pentominoes(rectangle(10, 6)).puzzle(false, threads);
        int calls = 0;
        const SearchResult result = puzzle.solve([&](const Solution&) { return ++calls < 3; });
        QCOMPARE(calls, 3);
        QCOMPARE(result.solutions, std::uint64_t(3));
        QVERIFY(result.end == SearchResult::End::stopped);
        QVERIFY(!result.complete());

        // An exception from the visitor ends the search and reaches the caller.
        TAZU_EXPECT_THROW(
            puzzle.solve([](const Solution&) -> bool { throw std::runtime_error("enough"); }),
            std::runtime_error, "enough");
    }
}

void TestSolver::progressReportsAndCancels()
{
    Puzzle puzzle = pentominoes_and_square().puzzle(false, 2);
    std::vector<Progress> reports;
    puzzle.set_progress([&](const Progress& progress) {
        reports.push_back(progress);
        return reports.size() < 2;
    });
    const std::uint64_t counted = puzzle.count();
    QCOMPARE(reports.size(), std::size_t(2));
    QVERIFY(puzzle.last_result().end == SearchResult::End::cancelled);
    QCOMPARE(puzzle.last_result().solutions, counted);
    QVERIFY(reports[1].nodes >= reports[0].nodes);
    QVERIFY(reports[1].solutions >= reports[0].solutions);
    QVERIFY(reports[1].elapsed > reports[0].elapsed);
    QVERIFY(reports[1].elapsed.count() >= 0.4); // a few times a second at most
    for (const Progress& progress : reports)
        QVERIFY(progress.fraction_done >= 0 && progress.fraction_done < 1);
    QVERIFY(reports[1].fraction_done >= reports[0].fraction_done);
}

void TestSolver::cancelFromAnotherThread()
{
    Puzzle puzzle = pentominoes_and_square().puzzle(false, 1);
    std::atomic<bool> started { false };
    puzzle.set_progress([&](const Progress&) {
        started = true;
        return true;
    });
    std::thread canceller([&] {
        while (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        puzzle.cancel();
    });
    const std::uint64_t counted = puzzle.count();
    canceller.join();
    QVERIFY(puzzle.last_result().end == SearchResult::End::cancelled);
    QCOMPARE(puzzle.last_result().solutions, counted);
}

void TestSolver::errors()
{
    const SquareGridBoard small(3, 2);
    Puzzle puzzle(small);
    TAZU_EXPECT_THROW(puzzle.add(TrianglePiece::generate_set(2).front()), std::invalid_argument,
        "tazu::Puzzle::add: a piece of the triangle grid on a board of the square grid");
    TAZU_EXPECT_THROW(puzzle.add(SquarePiece(cells_from_text("#######"))), std::invalid_argument,
        "a piece of 7 cells on a board of 6");
    TAZU_EXPECT_THROW(
        puzzle.add(SquarePiece::generate_set(2).front(), 0), std::invalid_argument, "zero copies");
    TAZU_EXPECT_THROW(puzzle.set_part(4, 4), std::invalid_argument, "set_part(4, 4)");
    TAZU_EXPECT_THROW(puzzle.set_part(0, 0), std::invalid_argument, "set_part(0, 0)");
    QCOMPARE(puzzle.add(SquarePiece::generate_set(2).front(), 3), std::size_t(0));
    QCOMPARE(puzzle.count(), std::uint64_t(2)); // dominoes on 3 x 2 up to symmetry: ||| and =|
}

QTEST_APPLESS_MAIN(TestSolver)
#include "test_solver.moc"
