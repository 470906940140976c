// Every orientation of every polyomino and polyiamond up to 8 cells, checked against a model
// that shares no code with the library: the cells' centres turned and mirrored in the plane.
#include "squarepiece.h"
#include "test_support.h"
#include "trianglepiece.h"

#include <QTest>

#include <algorithm>
#include <climits> // INT_MAX
#include <cmath>
#include <map>
#include <set>
#include <vector>

using tazu::Freedom;
using tazu::Index;
using tazu::IndexSet;
using tazu::Piece;
using tazu::SquarePiece;
using tazu::TrianglePiece;

class TestOrientations : public QObject {
    Q_OBJECT

private slots:
    void every_piece_data();
    void every_piece();
};

namespace {

struct Point {
    double x;
    double y;
};

const double pi = std::acos(-1.0);

// Unit squares; cell (x, y) covers [x, x + 1] x [y, y + 1], y growing downward.
struct SquareModel {
    using PieceType = SquarePiece;
    static constexpr int turns = 4; // a turn is 90 degrees
    static constexpr int piece_turn = 1; // rotate() turns by one of them

    static std::vector<Index> neighbors(const Index& c)
    {
        return { { c.x - 1, c.y }, { c.x + 1, c.y }, { c.x, c.y - 1 }, { c.x, c.y + 1 } };
    }
    static IndexSet monominoes() { return { { 0, 0 } }; }
    static Point centre(const Index& c) { return { c.x + 0.5, c.y + 0.5 }; }
    static Index cell_at(Point p) { return Index(int(std::floor(p.x)), int(std::floor(p.y))); }
    // A point of the grid that its turns and mirrors keep: a corner of squares.
    static Point pivot() { return { 0, 0 }; }
    static IndexSet normalized(const IndexSet& cells)
    {
        int min_x = INT_MAX;
        int min_y = INT_MAX;
        for (const Index& c : cells) {
            min_x = std::min(min_x, c.x);
            min_y = std::min(min_y, c.y);
        }
        IndexSet result;
        for (const Index& c : cells)
            result.emplace(c.x - min_x, c.y - min_y);
        return result;
    }
};

// Triangles of side 1 in rows of height sqrt(3) / 2: triangle (x, y) has its centre at
// x / 2 + 1 / 2 across, and a third (pointing down) or two thirds (pointing up) down its row.
struct TriangleModel {
    using PieceType = TrianglePiece;
    static constexpr int turns = 6; // a turn is 60 degrees
    static constexpr int piece_turn = 2; // rotate() turns by two of them

    static bool up(const Index& c) { return (c.x + c.y) % 2 == 0; }
    static std::vector<Index> neighbors(const Index& c)
    {
        return { { c.x - 1, c.y }, { c.x + 1, c.y }, { c.x, up(c) ? c.y + 1 : c.y - 1 } };
    }
    // Normalized, the triangle pointing down is (1, 0).
    static IndexSet monominoes() { return { { 0, 0 } }; }
    static double row_height() { return std::sqrt(3.0) / 2; }
    static Point centre(const Index& c)
    {
        return { (c.x + 1) / 2.0, (c.y + (up(c) ? 2.0 : 1.0) / 3) * row_height() };
    }
    static Index cell_at(Point p)
    {
        const double rows = p.y / row_height();
        const int y = int(std::floor(rows));
        const int x = int(std::lround(2 * p.x - 1));
        const Index cell(x, y);
        // The centre lies where a triangle of that direction has it.
        const double depth = rows - y;
        if (std::abs(depth - (up(cell) ? 2.0 : 1.0) / 3) > 1e-6)
            qFatal("the model put a centre where no triangle has it");
        return cell;
    }
    // A corner of triangles: the lower left corner of triangle (0, 0).
    static Point pivot() { return { 0, row_height() }; }
    static IndexSet normalized(const IndexSet& cells)
    {
        int min_x = INT_MAX;
        int min_y = INT_MAX;
        for (const Index& c : cells) {
            min_x = std::min(min_x, c.x);
            min_y = std::min(min_y, c.y);
        }
        // Move by an even dx + dy, so that every triangle keeps its direction.
        const int dx = -min_x + ((min_x + min_y) % 2 != 0 ? 1 : 0);
        IndexSet result;
        for (const Index& c : cells)
            result.emplace(c.x + dx, c.y - min_y);
        return result;
    }
};

// The cells moved by a map of the plane that takes the grid onto itself, normalized.
template <typename Model, typename Map> IndexSet image(const IndexSet& cells, Map map)
{
    IndexSet result;
    for (const Index& cell : cells) {
        const Point c = Model::centre(cell);
        const Point v = Model::pivot();
        const Point moved = map(Point { c.x - v.x, c.y - v.y });
        result.insert(Model::cell_at(Point { moved.x + v.x, moved.y + v.y }));
    }
    return Model::normalized(result);
}

// Clockwise as drawn (y growing downward) by `turns` of the grid's turns, after a mirror left
// to right when mirrored.
template <typename Model> IndexSet turned(const IndexSet& cells, int turns, bool mirrored = false)
{
    const double angle = 2 * pi * turns / Model::turns;
    return image<Model>(cells, [&](Point p) {
        if (mirrored)
            p.x = -p.x;
        return Point { p.x * std::cos(angle) - p.y * std::sin(angle),
            p.x * std::sin(angle) + p.y * std::cos(angle) };
    });
}

template <typename Model> IndexSet mirrored_top_to_bottom(const IndexSet& cells)
{
    return image<Model>(cells, [](Point p) { return Point { p.x, -p.y }; });
}

// Every fixed piece of 1 ... max_size cells, by size: each grown by one cell from the last.
template <typename Model> std::vector<std::set<IndexSet>> fixed_pieces(int max_size)
{
    std::set<IndexSet> ones;
    for (const Index& cell : Model::monominoes()) {
        ones.insert(Model::normalized({ cell }));
        ones.insert(turned<Model>({ cell }, 1));
    }
    std::vector<std::set<IndexSet>> by_size { {}, ones };
    for (int size = 2; size <= max_size; ++size) {
        std::set<IndexSet> grown;
        for (const IndexSet& smaller : by_size.back())
            for (const Index& cell : smaller)
                for (const Index& neighbor : Model::neighbors(cell))
                    if (!smaller.count(neighbor)) {
                        IndexSet larger = smaller;
                        larger.insert(neighbor);
                        grown.insert(Model::normalized(larger));
                    }
        by_size.push_back(std::move(grown));
    }
    return by_size;
}

// The piece's images under the grid's symmetries in the order of their numbers: `turns` turns
// clockwise, after a mirror left to right for the numbers from Model::turns on.
template <typename Model> std::vector<IndexSet> images(const IndexSet& cells)
{
    std::vector<IndexSet> result;
    for (const bool mirrored : { false, true })
        for (int turns = 0; turns < Model::turns; ++turns)
            result.push_back(turned<Model>(cells, turns, mirrored));
    return result;
}

// The first `count` images, each distinct one once, in order.
std::vector<IndexSet> distinct(const std::vector<IndexSet>& images, std::size_t count)
{
    std::vector<IndexSet> result;
    for (std::size_t i = 0; i < count; ++i)
        if (std::find(result.begin(), result.end(), images[i]) == result.end())
            result.push_back(images[i]);
    return result;
}

template <typename PieceType> std::vector<IndexSet> cells_of(const std::vector<PieceType>& pieces)
{
    std::vector<IndexSet> result;
    for (const PieceType& piece : pieces)
        result.push_back(piece.index_list());
    return result;
}

template <typename Model> void check_every_piece(int size, int expected_fixed, int expected_free)
{
    using PieceType = typename Model::PieceType;
    const std::set<IndexSet> fixed = fixed_pieces<Model>(size)[std::size_t(size)];
    QCOMPARE(int(fixed.size()), expected_fixed);

    std::set<IndexSet> free; // the smallest orientation of each
    for (const IndexSet& cells : fixed) {
        const std::vector<IndexSet> turned_and_mirrored = images<Model>(cells);
        const std::vector<IndexSet> all = distinct(turned_and_mirrored, 2 * Model::turns);
        const IndexSet smallest = *std::min_element(all.begin(), all.end());
        free.insert(smallest);

        // Each fixed piece, wherever it lies, is the piece of its free class.
        const PieceType piece(cells);
        QCOMPARE(piece.index_list(), cells);
        const PieceType representative(smallest);
        QVERIFY(piece == representative);
        QVERIFY(!(piece < representative) && !(representative < piece));

        // Its orientations, in the documented order, as the model turns and mirrors it.
        QCOMPARE(piece.orientation_count(), int(all.size()));
        const std::vector<PieceType> orientations = piece.orientations();
        QCOMPARE(cells_of(orientations), all);
        QCOMPARE(cells_of(piece.orientations(Freedom::free)), all);
        QCOMPARE(cells_of(piece.orientations(Freedom::one_sided)),
            distinct(turned_and_mirrored, Model::turns));
        QCOMPARE(cells_of(piece.orientations(Freedom::fixed)), std::vector<IndexSet> { cells });
        for (const PieceType& orientation : orientations)
            QCOMPARE(orientation.orientation_count(), piece.orientation_count());

        // Each turn and flip as the model makes it.
        PieceType moved(piece);
        moved.rotate(Piece::clockwise);
        QCOMPARE(moved.index_list(), turned_and_mirrored[Model::piece_turn]);
        moved = piece;
        moved.rotate(Piece::counterclockwise);
        QCOMPARE(moved.index_list(), turned_and_mirrored[Model::turns - Model::piece_turn]);
        moved = piece;
        moved.flip(false, true);
        QCOMPARE(moved.index_list(), turned_and_mirrored[Model::turns]);
        moved = piece;
        moved.flip(true, false);
        QCOMPARE(moved.index_list(), mirrored_top_to_bottom<Model>(cells));
        moved = piece;
        moved.flip(true, true);
        QCOMPARE(moved.index_list(), turned_and_mirrored[Model::turns / 2]);
    }
    QCOMPARE(int(free.size()), expected_free);

    // The order tells exactly the free pieces apart.
    std::set<PieceType> ordered;
    for (const IndexSet& cells : free)
        ordered.insert(PieceType(cells));
    QCOMPARE(int(ordered.size()), expected_free);
}

} // namespace

void TestOrientations::every_piece_data()
{
    QTest::addColumn<bool>("square");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("fixed");
    QTest::addColumn<int>("free");

    // Polyominoes: fixed OEIS A001168, free A000105.
    const int square_fixed[] = { 1, 2, 6, 19, 63, 216, 760, 2725 };
    const int square_free[] = { 1, 1, 2, 5, 12, 35, 108, 369 };
    // Polyiamonds: fixed OEIS A001420, free A000577.
    const int triangle_fixed[] = { 2, 3, 6, 14, 36, 94, 250, 675 };
    const int triangle_free[] = { 1, 1, 1, 3, 4, 12, 24, 66 };
    for (int size = 1; size <= 8; ++size) {
        const auto i = std::size_t(size - 1);
        QTest::addRow("polyominoes of %d", size)
            << true << size << square_fixed[i] << square_free[i];
        QTest::addRow("polyiamonds of %d", size)
            << false << size << triangle_fixed[i] << triangle_free[i];
    }
}

void TestOrientations::every_piece()
{
    QFETCH(bool, square);
    QFETCH(int, size);
    QFETCH(int, fixed);
    QFETCH(int, free);

    if (square)
        check_every_piece<SquareModel>(size, fixed, free);
    else
        check_every_piece<TriangleModel>(size, fixed, free);
}

QTEST_APPLESS_MAIN(TestOrientations)
#include "test_orientations.moc"
