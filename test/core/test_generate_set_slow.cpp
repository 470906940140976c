// Slow checks of the largest generated sets (CTest label `slow`: run by scripts/test-all, not by
// the quick default workflow). From size 17 on, drawings of polyiamonds use bits 64 and above.
#include "oracle.h"
#include "squarepiece.h"
#include "test_support.h"
#include "trianglepiece.h"

#include <QTest>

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
};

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

QTEST_APPLESS_MAIN(TestGenerateSetSlow)
#include "test_generate_set_slow.moc"
