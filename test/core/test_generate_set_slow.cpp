// Slow checks of the largest generated sets (CTest label `slow`: run by scripts/test-all, not by
// the quick default workflow). From size 17 on, drawings of polyiamonds use bits 64 and above;
// so do those of fixed polyhexes from size 9 (a straight line along (1, -1)) and of some
// one-sided ones of size 12. The largest sets of polycubes take minutes and 2 GiB.
#include "cubepiece.h"
#include "hexpiece.h"
#include "oracle.h"
#include "squarepiece.h"
#include "test_support.h"
#include "trianglepiece.h"

#include <QTest>

using tazu::CubePiece;
using tazu::Freedom;
using tazu::HexPiece;
using tazu::IndexSet;
using tazu::SquarePiece;
using tazu::TrianglePiece;

class TestGenerateSetSlow : public QObject {
    Q_OBJECT

private slots:
    void polyiamonds_rebuilt();
    void polyiamond_count();
    void polyomino_counts_data();
    void polyomino_counts();
    void polyhexes_data();
    void polyhexes();
    void polyhex_fixed_count();
    void polycubes_data();
    void polycubes();
};

Q_DECLARE_METATYPE(tazu::Freedom)

// Every piece of size 17 is what the public constructor makes of its cells, and comes strictly
// after the one before it in the documented order (where a bottom row of one triangle of 17
// fills the orientation key's field).
void TestGenerateSetSlow::polyiamonds_rebuilt()
{
    const std::vector<TrianglePiece> set = TrianglePiece::generate_set(17);
    QCOMPARE(set.size(), std::size_t(604107)); // OEIS A000577
    std::vector<int> previous;
    for (const TrianglePiece& piece : set) {
        const IndexSet cells = piece.index_list();
        QCOMPARE(cells.size(), std::size_t(17));
        const TrianglePiece rebuilt(cells);
        QCOMPARE(rebuilt.index_list(), cells);
        QCOMPARE(rebuilt.orientation_count(), piece.orientation_count());
        std::vector<int> key = tazu::model::order_key(cells);
        QVERIFY2(previous < key, tazu::to_std_string(cells).c_str());
        previous = std::move(key);
    }
}

void TestGenerateSetSlow::polyiamond_count()
{
    QCOMPARE(TrianglePiece::generate_set(18).size(), std::size_t(1736328));
}

void TestGenerateSetSlow::polyomino_counts_data()
{
    QTest::addColumn<unsigned>("size");
    QTest::addColumn<int>("free");
    QTest::addColumn<int>("fixed");
    // OEIS A000105 and A001168.
    QTest::newRow("size 12") << 12u << 63600 << 505861;
    QTest::newRow("size 13") << 13u << 238591 << 1903890;
    QTest::newRow("size 14") << 14u << 901971 << 7204874;
}

void TestGenerateSetSlow::polyomino_counts()
{
    QFETCH(unsigned, size);
    QFETCH(int, free);
    QFETCH(int, fixed);

    const std::vector<SquarePiece> set = SquarePiece::generate_set(size);
    QCOMPARE(int(set.size()), free);
    int orientations = 0;
    for (const SquarePiece& piece : set)
        orientations += piece.orientation_count();
    QCOMPARE(orientations, fixed);
}

void TestGenerateSetSlow::polyhexes_data()
{
    QTest::addColumn<Freedom>("freedom");
    QTest::addColumn<unsigned>("size");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("orientations"); // of a free set: the fixed pieces (-1 elsewhere)
    // OEIS A000228 (free), A006535 (one-sided), A001207 (fixed).
    QTest::newRow("free 11") << Freedom::free << 11u << 143552 << 1716033;
    QTest::newRow("free 12") << Freedom::free << 12u << 683101 << 8182213;
    QTest::newRow("one-sided 11") << Freedom::one_sided << 11u << 286190 << -1;
    QTest::newRow("one-sided 12") << Freedom::one_sided << 12u << 1364621 << -1;
    QTest::newRow("fixed 10") << Freedom::fixed << 10u << 362671 << -1;
}

// The largest sets of polyhexes: as many as OEIS counts, and every piece of size hexagons, what
// the public constructor makes of its cells, strictly after the one before it in the documented
// order.
void TestGenerateSetSlow::polyhexes()
{
    QFETCH(Freedom, freedom);
    QFETCH(unsigned, size);
    QFETCH(int, count);
    QFETCH(int, orientations);

    const std::vector<HexPiece> set = HexPiece::generate_set(size, freedom);
    QCOMPARE(int(set.size()), count);
    int total = 0;
    std::vector<int> previous;
    for (const HexPiece& piece : set) {
        const IndexSet cells = piece.index_list();
        QCOMPARE(cells.size(), std::size_t(size));
        const HexPiece rebuilt(cells);
        QCOMPARE(rebuilt.index_list(), cells);
        QCOMPARE(rebuilt.orientation_count(), piece.orientation_count());
        std::vector<int> key = tazu::model::order_key(cells);
        QVERIFY2(previous < key, tazu::to_std_string(cells).c_str());
        previous = std::move(key);
        total += piece.orientation_count();
    }
    if (orientations >= 0)
        QCOMPARE(total, orientations);
}

// The largest fixed set, counted alone: checking each of its pieces takes too long in Debug.
void TestGenerateSetSlow::polyhex_fixed_count()
{
    QCOMPARE(HexPiece::generate_set(11, Freedom::fixed).size(), std::size_t(1716033)); // A001207
}

void TestGenerateSetSlow::polycubes_data()
{
    QTest::addColumn<Freedom>("freedom");
    QTest::addColumn<unsigned>("size");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("orientations"); // of a free set: the fixed pieces (-1 elsewhere)
    QTest::addColumn<bool>("check_order"); // too long in Debug for the largest sets
    // OEIS A038119 (free), A000162 (one-sided), A001931 (fixed).
    QTest::newRow("free 9") << Freedom::free << 9u << 25413 << 1152870 << true;
    QTest::newRow("free 10") << Freedom::free << 10u << 178083 << 8294738 << true;
    QTest::newRow("free 11") << Freedom::free << 11u << 1279537 << 60494549 << false;
    QTest::newRow("one-sided 9") << Freedom::one_sided << 9u << 48311 << -1 << true;
    QTest::newRow("one-sided 10") << Freedom::one_sided << 10u << 346543 << -1 << true;
    QTest::newRow("one-sided 11") << Freedom::one_sided << 11u << 2522522 << -1 << false;
    QTest::newRow("fixed 8") << Freedom::fixed << 8u << 162913 << -1 << true;
    QTest::newRow("fixed 9") << Freedom::fixed << 9u << 1152870 << -1 << false;
}

// The largest sets of polycubes: as many as OEIS counts, the free ones' orientations as many as
// the fixed pieces, and every piece of size cubes, strictly after the one before it in the
// documented order.
void TestGenerateSetSlow::polycubes()
{
    QFETCH(Freedom, freedom);
    QFETCH(unsigned, size);
    QFETCH(int, count);
    QFETCH(int, orientations);
    QFETCH(bool, check_order);

    const std::vector<CubePiece> set = CubePiece::generate_set(size, freedom);
    QCOMPARE(int(set.size()), count);
    int total = 0;
    for (const CubePiece& piece : set)
        total += piece.orientation_count();
    if (orientations >= 0)
        QCOMPARE(total, orientations);
    if (!check_order)
        return;
    std::vector<int> previous;
    for (const CubePiece& piece : set) {
        QCOMPARE(piece.cell_count(), std::size_t(size));
        std::vector<int> key = tazu::model::cube_order_key(piece.index_list());
        QVERIFY(previous < key);
        previous = std::move(key);
    }
}

QTEST_APPLESS_MAIN(TestGenerateSetSlow)
#include "test_generate_set_slow.moc"
