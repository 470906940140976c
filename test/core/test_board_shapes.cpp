#include "squaregridboard.h"
#include "test_support.h"

#include <QTest>

#include <climits> // INT_MIN, INT_MAX
#include <stdexcept>

using tazu::Index;
using tazu::IndexSet;
using tazu::SquareGridBoard;

Q_DECLARE_METATYPE(tazu::IndexSet)

class TestBoardShapes : public QObject {
    Q_OBJECT

private slots:
    void queries_data();
    void queries();
    void cell_count_data();
    void cell_count();
    void neighbors_are_mutual_and_on_board();
    void rejects_holes_data();
    void rejects_holes();
};

namespace {

// The classic pentomino board: 8 x 8 without its central 2 x 2 square.
const IndexSet centre { Index(3, 3), Index(3, 4), Index(4, 3), Index(4, 4) };
// Holes in the first column and the first row are holes like any other.
const IndexSet border { Index(0, 0), Index(0, 5), Index(5, 0) };

} // namespace

void TestBoardShapes::queries_data()
{
    QTest::addColumn<unsigned>("width");
    QTest::addColumn<unsigned>("height");
    QTest::addColumn<IndexSet>("holes");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("z");
    QTest::addColumn<bool>("on_board");
    QTest::addColumn<IndexSet>("edges");
    QTest::addColumn<IndexSet>("corners");

    QTest::newRow("only cell of 1 x 1")
        << 1u << 1u << IndexSet() << 0 << 0 << 0 << true << IndexSet() << IndexSet();
    // Width is the extent along x.
    QTest::newRow("far corner of 3 x 2")
        << 3u << 2u << IndexSet() << 2 << 1 << 0 << true << IndexSet { { 1, 1 }, { 2, 0 } }
        << IndexSet { { 1, 0 } };
    QTest::newRow("beyond x of 3 x 2") << 3u << 2u << IndexSet() << 3 << 0 << 0 << false
                                       << IndexSet { { 2, 0 } } << IndexSet { { 2, 1 } };
    QTest::newRow("beyond y of 3 x 2") << 3u << 2u << IndexSet() << 0 << 2 << 0 << false
                                       << IndexSet { { 0, 1 } } << IndexSet { { 1, 1 } };
    QTest::newRow("diagonally off origin")
        << 3u << 2u << IndexSet() << -1 << -1 << 0 << false << IndexSet() << IndexSet { { 0, 0 } };
    QTest::newRow("off the plane")
        << 3u << 2u << IndexSet() << 1 << 1 << 1 << false << IndexSet() << IndexSet();
    QTest::newRow("next to holes")
        << 8u << 8u << centre << 2 << 3 << 0 << true << IndexSet { { 1, 3 }, { 2, 2 }, { 2, 4 } }
        << IndexSet { { 1, 2 }, { 1, 4 }, { 3, 2 } };
    QTest::newRow("a hole") << 8u << 8u << centre << 3 << 3 << 0 << false
                            << IndexSet { { 2, 3 }, { 3, 2 } }
                            << IndexSet { { 2, 2 }, { 2, 4 }, { 4, 2 } };
    QTest::newRow("hole at the origin") << 8u << 8u << border << 0 << 0 << 0 << false
                                        << IndexSet { { 0, 1 }, { 1, 0 } } << IndexSet { { 1, 1 } };
    QTest::newRow("hole in the first column")
        << 8u << 8u << border << 0 << 5 << 0 << false << IndexSet { { 0, 4 }, { 0, 6 }, { 1, 5 } }
        << IndexSet { { 1, 4 }, { 1, 6 } };
    QTest::newRow("hole in the first row")
        << 8u << 8u << border << 5 << 0 << 0 << false << IndexSet { { 4, 0 }, { 5, 1 }, { 6, 0 } }
        << IndexSet { { 4, 1 }, { 6, 1 } };
    QTest::newRow("between border holes")
        << 8u << 8u << border << 1 << 0 << 0 << true << IndexSet { { 1, 1 }, { 2, 0 } }
        << IndexSet { { 0, 1 }, { 2, 1 } };
    // Too large for a map of holes: they are looked up in a list.
    QTest::newRow("next to a hole of a huge board")
        << 100000u << 100000u << IndexSet { { 5, 5 } } << 4 << 5 << 0 << true
        << IndexSet { { 3, 5 }, { 4, 4 }, { 4, 6 } }
        << IndexSet { { 3, 4 }, { 3, 6 }, { 5, 4 }, { 5, 6 } };
    QTest::newRow("a hole of a huge board")
        << 100000u << 100000u << IndexSet { { 5, 5 } } << 5 << 5 << 0 << false
        << IndexSet { { 4, 5 }, { 5, 4 }, { 5, 6 }, { 6, 5 } }
        << IndexSet { { 4, 4 }, { 4, 6 }, { 6, 4 }, { 6, 6 } };
    QTest::newRow("no columns") << 0u << 4u << IndexSet() << 0 << 0 << 0 << false << IndexSet()
                                << IndexSet();
    QTest::newRow("no rows") << 4u << 0u << IndexSet() << 0 << 0 << 0 << false << IndexSet()
                             << IndexSet();
    QTest::newRow("lowest cell") << 3u << 2u << IndexSet() << INT_MIN << INT_MIN << 0 << false
                                 << IndexSet() << IndexSet();
    QTest::newRow("highest cell") << 3u << 2u << IndexSet() << INT_MAX << INT_MAX << 0 << false
                                  << IndexSet() << IndexSet();
    QTest::newRow("highest cell of largest board")
        << UINT_MAX << UINT_MAX << IndexSet() << INT_MAX << INT_MAX << 0 << true
        << IndexSet { { INT_MAX - 1, INT_MAX }, { INT_MAX, INT_MAX - 1 } }
        << IndexSet { { INT_MAX - 1, INT_MAX - 1 } };
}

void TestBoardShapes::queries()
{
    QFETCH(unsigned, width);
    QFETCH(unsigned, height);
    QFETCH(IndexSet, holes);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, z);
    QFETCH(bool, on_board);
    QFETCH(IndexSet, edges);
    QFETCH(IndexSet, corners);

    const SquareGridBoard board(width, height, holes);
    const Index cell(x, y, z);
    QCOMPARE(board.has_index(cell), on_board);
    QCOMPARE(board.edge_neighbors(cell), edges);
    QCOMPARE(board.vertex_neighbors(cell), corners);
}

void TestBoardShapes::cell_count_data()
{
    QTest::addColumn<unsigned>("width");
    QTest::addColumn<unsigned>("height");
    QTest::addColumn<IndexSet>("holes");
    QTest::addColumn<int>("cells");

    QTest::newRow("1 x 1") << 1u << 1u << IndexSet() << 1;
    QTest::newRow("3 x 2") << 3u << 2u << IndexSet() << 6;
    QTest::newRow("2 x 3") << 2u << 3u << IndexSet() << 6;
    QTest::newRow("0 x 4") << 0u << 4u << IndexSet() << 0;
    QTest::newRow("8 x 8 without centre") << 8u << 8u << centre << 60;
    QTest::newRow("8 x 8 without border cells") << 8u << 8u << border << 61;
}

void TestBoardShapes::cell_count()
{
    QFETCH(unsigned, width);
    QFETCH(unsigned, height);
    QFETCH(IndexSet, holes);
    QFETCH(int, cells);

    const SquareGridBoard board(width, height, holes);
    int count = 0;
    // One cell of margin on every side: nothing there may count.
    for (int x = -1; x <= int(width); ++x)
        for (int y = -1; y <= int(height); ++y)
            count += board.has_index(Index(x, y)) ? 1 : 0;
    QCOMPARE(count, cells);
}

void TestBoardShapes::neighbors_are_mutual_and_on_board()
{
    const SquareGridBoard board(8, 8, centre);
    for (int x = -1; x <= 8; ++x) {
        for (int y = -1; y <= 8; ++y) {
            const Index cell(x, y);
            const IndexSet edges = board.edge_neighbors(cell);
            const IndexSet corners = board.vertex_neighbors(cell);
            for (const Index& neighbor : edges) {
                QVERIFY(board.has_index(neighbor));
                QVERIFY(corners.count(neighbor) == 0);
                QVERIFY(!board.has_index(cell) || board.edge_neighbors(neighbor).count(cell) == 1);
            }
            for (const Index& neighbor : corners) {
                QVERIFY(board.has_index(neighbor));
                QVERIFY(
                    !board.has_index(cell) || board.vertex_neighbors(neighbor).count(cell) == 1);
            }
        }
    }
}

void TestBoardShapes::rejects_holes_data()
{
    QTest::addColumn<IndexSet>("holes");
    QTest::addColumn<QString>("named");

    QTest::newRow("at the width") << IndexSet { { 8, 0 } } << "(8, 0)";
    QTest::newRow("at the height") << IndexSet { { 0, 8 } } << "(0, 8)";
    QTest::newRow("negative") << IndexSet { { 0, -1 } } << "(0, -1)";
    QTest::newRow("negative x") << IndexSet { { -1, 3 } } << "(-1, 3)";
    QTest::newRow("off the plane") << IndexSet { { 2, 2, 1 } } << "(2, 2, 1)";
    QTest::newRow("after a good one") << IndexSet { { 1, 1 }, { 9, 9 } } << "(9, 9)";
}

void TestBoardShapes::rejects_holes()
{
    QFETCH(IndexSet, holes);
    QFETCH(QString, named);

    TAZU_EXPECT_THROW(SquareGridBoard(8, 8, holes), std::invalid_argument,
        "tazu::SquareGridBoard: hole " + named.toStdString() + " is not a cell");
}

QTEST_APPLESS_MAIN(TestBoardShapes)
#include "test_board_shapes.moc"
