#include "squarepiece.h"
#include "test_support.h"
#include "trianglepiece.h"

#include <QTest>

#include <climits> // INT_MIN, INT_MAX
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using tazu::Freedom;
using tazu::Index;
using tazu::IndexSet;
using tazu::Piece;
using tazu::SquarePiece;

using Transform = void (*)(SquarePiece&);
Q_DECLARE_METATYPE(tazu::IndexSet)
Q_DECLARE_METATYPE(Transform)

// Growing a vector of pieces moves them rather than copying their cells.
static_assert(std::is_nothrow_move_constructible_v<SquarePiece>);
static_assert(std::is_nothrow_move_assignable_v<SquarePiece>);
// A Piece& cannot be assigned, so no piece is sliced into another kind through the base.
static_assert(!std::is_assignable_v<Piece&, const SquarePiece&>);
static_assert(!std::is_assignable_v<Piece&, SquarePiece&&>);
static_assert(std::is_copy_assignable_v<SquarePiece>);

// Equality is per class: a square piece and a triangle piece cannot be compared.
template <typename A, typename B, typename = void> struct comparable : std::false_type {
};
template <typename A, typename B>
struct comparable<A, B, std::void_t<decltype(std::declval<A>() == std::declval<B>())>>
    : std::true_type {
};
static_assert(comparable<SquarePiece, SquarePiece>::value);
static_assert(!comparable<SquarePiece, tazu::TrianglePiece>::value);
static_assert(!comparable<tazu::TrianglePiece, SquarePiece>::value);

class TestPolyominoes : public QObject {
    Q_OBJECT

private slots:
    void transforms_data();
    void transforms();
    void orientation_counts_data();
    void orientation_counts();
    void rejects_cells_data();
    void rejects_cells();
    void equality_and_order();
    void index_list_offset();
    void copy_and_move();
    void moved_from_piece_is_empty();
    void order_follows_generate_set();
};

namespace {

// Cells from a drawing, lines separated by '|': character x of line y is cell (x, y) when '#'.
IndexSet drawn(const char* drawing)
{
    IndexSet cells;
    int x = 0;
    int y = 0;
    for (const char* c = drawing; *c; ++c) {
        if (*c == '|') {
            ++y;
            x = 0;
            continue;
        }
        if (*c == '#')
            cells.emplace(x, y);
        ++x;
    }
    return cells;
}

// The twelve pentominoes, in Golomb's letters F I L N P T U V W X Y Z.
const std::vector<IndexSet>& pentominoes()
{
    static const std::vector<IndexSet> all { drawn(".##|##.|.#."), drawn("#####"),
        drawn("#.|#.|#.|##"), drawn(".#|##|#.|#."), drawn("##|##|#."), drawn("###|.#.|.#."),
        drawn("#.#|###"), drawn("#..|#..|###"), drawn("#..|##.|.##"), drawn(".#.|###|.#."),
        drawn(".#|##|.#|.#"), drawn("##.|.#.|.##") };
    return all;
}

} // namespace

void TestPolyominoes::transforms_data()
{
    QTest::addColumn<Transform>("transform");
    QTest::addColumn<IndexSet>("expected");

    // The L tetromino #.|#.|## turned and mirrored on paper, as drawn with y growing downward.
    QTest::newRow("clockwise") << Transform([](SquarePiece& p) { p.rotate(Piece::clockwise); })
                               << drawn("###|#..");
    QTest::newRow("counterclockwise")
        << Transform([](SquarePiece& p) { p.rotate(Piece::counterclockwise); }) << drawn("..#|###");
    QTest::newRow("left to right")
        << Transform([](SquarePiece& p) { p.flip(false, true); }) << drawn(".#|.#|##");
    QTest::newRow("top to bottom")
        << Transform([](SquarePiece& p) { p.flip(true, false); }) << drawn("##|#.|#.");
    QTest::newRow("half turn") << Transform([](SquarePiece& p) { p.flip(true, true); })
                               << drawn("##|.#|.#");
    QTest::newRow("no flip") << Transform([](SquarePiece& p) { p.flip(false, false); })
                             << drawn("#.|#.|##");
    QTest::newRow("four quarter turns") << Transform([](SquarePiece& p) {
        for (int turn = 0; turn < 4; ++turn)
            p.rotate(Piece::clockwise);
    }) << drawn("#.|#.|##");
}

void TestPolyominoes::transforms()
{
    QFETCH(Transform, transform);
    QFETCH(IndexSet, expected);

    // Anywhere in the plane: the piece holds its cells normalized.
    SquarePiece piece(IndexSet { { -7, 3 }, { -7, 4 }, { -7, 5 }, { -6, 5 } });
    QCOMPARE(piece.index_list(), drawn("#.|#.|##"));
    transform(piece);
    QCOMPARE(piece.index_list(), expected);
    QCOMPARE(piece.orientation_count(), 8);
}

void TestPolyominoes::orientation_counts_data()
{
    QTest::addColumn<IndexSet>("cells");
    QTest::addColumn<int>("free");
    QTest::addColumn<int>("one_sided");

    QTest::newRow("monomino") << drawn("#") << 1 << 1;
    QTest::newRow("domino") << drawn("##") << 2 << 2;
    QTest::newRow("L tromino") << drawn("#.|##") << 4 << 4;
    QTest::newRow("O tetromino") << drawn("##|##") << 1 << 1;
    QTest::newRow("T tetromino") << drawn("###|.#.") << 4 << 4;
    // Its mirror image is the Z tetromino: a half turn gives it back.
    QTest::newRow("S tetromino") << drawn(".##|##.") << 4 << 2;
    QTest::newRow("L tetromino") << drawn("#.|#.|##") << 8 << 4;
    QTest::newRow("X pentomino") << drawn(".#.|###|.#.") << 1 << 1;
    QTest::newRow("W pentomino") << drawn("#..|##.|.##") << 4 << 4;
    QTest::newRow("F pentomino") << drawn(".##|##.|.#.") << 8 << 4;
    QTest::newRow("at the far corner")
        << IndexSet { { INT_MAX - 1, INT_MAX }, { INT_MAX, INT_MAX } } << 2 << 2;
    QTest::newRow("at the near corner")
        << IndexSet { { INT_MIN, INT_MIN }, { INT_MIN, INT_MIN + 1 }, { INT_MIN + 1, INT_MIN } }
        << 4 << 4;
}

void TestPolyominoes::orientation_counts()
{
    QFETCH(IndexSet, cells);
    QFETCH(int, free);
    QFETCH(int, one_sided);

    const SquarePiece piece(cells);
    QCOMPARE(piece.orientation_count(), free);
    QCOMPARE(piece.cell_count(), cells.size());
    QCOMPARE(int(piece.orientations().size()), free);
    QCOMPARE(int(piece.orientations(Freedom::one_sided).size()), one_sided);
    const std::vector<SquarePiece> fixed = piece.orientations(Freedom::fixed);
    QCOMPARE(int(fixed.size()), 1);
    QCOMPARE(fixed.front().index_list(), piece.index_list());
}

void TestPolyominoes::rejects_cells_data()
{
    QTest::addColumn<IndexSet>("cells");
    QTest::addColumn<QString>("message");

    QTest::newRow("none") << IndexSet() << "at least one square";
    QTest::newRow("off the plane") << IndexSet { { 0, 0 }, { 1, 0, 1 } } << "(1, 0, 1)";
    QTest::newRow("apart") << drawn("#.#") << "(2, 0) cannot be reached from (0, 0)";
    QTest::newRow("corner to corner") << drawn("#.|.#") << "(1, 1) cannot be reached from (0, 0)";
    QTest::newRow("a cut-off cell inside")
        << drawn("###|#.#|###|...|.#.") << "(1, 4) cannot be reached from (0, 0)";
    QTest::newRow("at both ends of the range")
        << IndexSet { { INT_MIN, 0 }, { INT_MAX, 0 } } << "not edge-connected";
}

void TestPolyominoes::rejects_cells()
{
    QFETCH(IndexSet, cells);
    QFETCH(QString, message);

    TAZU_EXPECT_THROW(SquarePiece(cells), std::invalid_argument, message.toStdString());
}

void TestPolyominoes::equality_and_order()
{
    const std::vector<IndexSet>& all = pentominoes();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const SquarePiece piece(all[i]);
        QCOMPARE(piece.grid(), tazu::Grid::square);
        // Equal to every orientation of itself, wherever it lies.
        for (const SquarePiece& orientation : piece.orientations()) {
            QVERIFY(orientation == piece);
            QVERIFY(!(orientation != piece));
            QVERIFY(!(orientation < piece) && !(piece < orientation));
            QVERIFY(SquarePiece(orientation.index_list(Index(-40, 9))) == piece);
        }
        // Unequal to every other pentomino, and ordered against it one way only.
        for (std::size_t j = 0; j < all.size(); ++j) {
            if (j == i)
                continue;
            const SquarePiece other(all[j]);
            QVERIFY2(piece != other, qPrintable(QString("%1 and %2").arg(i).arg(j)));
            QVERIFY(!(piece == other));
            QVERIFY((piece < other) != (other < piece));
        }
    }
    // Fewer cells come first; different sizes never compare equal.
    const SquarePiece domino(drawn("##"));
    const SquarePiece tromino(drawn("###"));
    QVERIFY(domino < tromino && !(tromino < domino));
    QVERIFY(domino != tromino);
}

void TestPolyominoes::index_list_offset()
{
    const SquarePiece piece(drawn("#.|##"));
    QCOMPARE(piece.index_list(Index(3, -7)), IndexSet({ { 3, -7 }, { 3, -6 }, { 4, -6 } }));
    // Any (dx, dy) moves the square grid, odd sums too.
    QCOMPARE(piece.index_list(Index(1, 0)), IndexSet({ { 1, 0 }, { 1, 1 }, { 2, 1 } }));
    QVERIFY(piece.is_translation(Index(INT_MAX, INT_MIN)));
    QVERIFY(!piece.is_translation(Index(0, 0, 1)));
    TAZU_EXPECT_THROW(piece.index_list(Index(0, 0, 1)), std::invalid_argument, "needs z 0");
    // To the very ends of the range, and no further.
    QCOMPARE(piece.index_list(Index(INT_MIN, INT_MIN)),
        IndexSet({ { INT_MIN, INT_MIN }, { INT_MIN, INT_MIN + 1 }, { INT_MIN + 1, INT_MIN + 1 } }));
    QCOMPARE(piece.index_list(Index(INT_MAX - 1, INT_MAX - 1)),
        IndexSet({ { INT_MAX - 1, INT_MAX - 1 }, { INT_MAX - 1, INT_MAX }, { INT_MAX, INT_MAX } }));
    TAZU_EXPECT_THROW(piece.index_list(Index(INT_MAX, 0)), std::out_of_range, "out of range");
}

void TestPolyominoes::copy_and_move()
{
    const SquarePiece l_piece(drawn("#.|#.|##"));
    SquarePiece copy(l_piece);
    copy.rotate(Piece::clockwise);
    QCOMPARE(l_piece.index_list(), drawn("#.|#.|##"));
    QVERIFY(copy.index_list() != l_piece.index_list());

    SquarePiece assigned(drawn("##"));
    assigned = copy;
    QCOMPARE(assigned.index_list(), copy.index_list());
    QCOMPARE(assigned.orientation_count(), 8);

    SquarePiece moved(std::move(copy));
    QCOMPARE(moved.index_list(), drawn("###|#.."));
    QCOMPARE(moved.orientation_count(), 8);
    SquarePiece move_assigned(drawn("#"));
    move_assigned = std::move(moved);
    QCOMPARE(move_assigned.index_list(), drawn("###|#.."));
    QCOMPARE(move_assigned.orientation_count(), 8);
}

void TestPolyominoes::moved_from_piece_is_empty()
{
    SquarePiece piece(drawn("#.|#.|##"));
    const SquarePiece taken(std::move(piece));
    // The moved-from piece is a valid empty piece: every operation works on it.
    QCOMPARE(piece.index_list(), IndexSet());
    QCOMPARE(piece.index_list(Index(5, 5)), IndexSet());
    QCOMPARE(piece.cell_count(), std::size_t(0));
    QCOMPARE(piece.orientation_count(), 1);
    piece.rotate(Piece::clockwise);
    piece.rotate(Piece::counterclockwise);
    piece.flip(true, false);
    piece.flip(true, true);
    QCOMPARE(piece.index_list(), IndexSet());
    QVERIFY(piece == piece);
    QVERIFY(!(piece < piece));
    QVERIFY(piece != taken && taken != piece);
    QVERIFY(piece < taken);
    const std::vector<SquarePiece> orientations = piece.orientations();
    QCOMPARE(orientations.size(), std::size_t(1));
    QCOMPARE(orientations.front().index_list(), IndexSet());

    SquarePiece emptied(drawn("##"));
    emptied = std::move(piece);
    QVERIFY(emptied == piece);
    QCOMPARE(emptied.orientation_count(), 1);
    piece = taken;
    QCOMPARE(piece.index_list(), drawn("#.|#.|##"));
    QCOMPARE(piece.orientation_count(), 8);
}

void TestPolyominoes::order_follows_generate_set()
{
    // generate_set documents its order; operator< keeps it, across sizes too.
    std::vector<SquarePiece> all;
    for (unsigned size = 1; size <= 9; ++size)
        for (SquarePiece& piece : SquarePiece::generate_set(size))
            all.push_back(std::move(piece));
    QCOMPARE(all.size(), std::size_t(1 + 1 + 2 + 5 + 12 + 35 + 108 + 369 + 1285));
    for (std::size_t i = 1; i < all.size(); ++i) {
        QVERIFY(all[i - 1] < all[i]);
        QVERIFY(!(all[i] < all[i - 1]));
    }
    // A turned copy of a piece sorts with it, not elsewhere.
    for (std::size_t i = 0; i < all.size(); i += 97) {
        SquarePiece turned = all[i];
        turned.rotate(Piece::clockwise);
        turned.flip(false, true);
        QVERIFY(!(turned < all[i]) && !(all[i] < turned));
        if (i > 0)
            QVERIFY(all[i - 1] < turned);
        if (i + 1 < all.size())
            QVERIFY(turned < all[i + 1]);
    }
}

QTEST_APPLESS_MAIN(TestPolyominoes)
#include "test_polyominoes.moc"
