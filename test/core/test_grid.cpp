// Our own tests of grid.h, each a table with a row per grid, against the independent oracle of
// oracle.h: the grid's numbers, edge neighbors, translations, normalizing and the symmetries.
#include "grid.h"
#include "oracle.h"
#include "test_support.h"

#include <QTest>

#include <climits> // INT_MIN, INT_MAX
#include <set>
#include <vector>

using tazu::Grid;
using tazu::Index;
using tazu::IndexSet;

Q_DECLARE_METATYPE(tazu::Grid)
Q_DECLARE_METATYPE(tazu::Index)
Q_DECLARE_METATYPE(tazu::IndexSet)

class TestGrid : public QObject {
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
    void edge_neighbors_data();
    void edge_neighbors();
    void edge_neighbors_at_the_ends_data();
    void edge_neighbors_at_the_ends();
    void translations_data();
    void translations();
    void normalized_data();
    void normalized();
    void transformed_data();
    void transformed();
};

namespace {

void add_grid_rows()
{
    QTest::addColumn<Grid>("grid");
    QTest::newRow("square") << Grid::square;
    QTest::newRow("triangle") << Grid::triangle;
}

IndexSet edge_neighbors_of(Grid grid, const Index& cell)
{
    IndexSet result;
    tazu::for_each_edge_neighbor(
        grid, cell, [&](const Index& neighbor) { QVERIFY(result.insert(neighbor).second); });
    return result;
}

// The corners of the cells moved by (dx, dy) in the oracle's plane.
std::set<tazu::model::Point> moved_corners(Grid grid, const Index& cell, int dx, int dy)
{
    std::set<tazu::model::Point> result;
    for (const tazu::model::Point& corner : tazu::model::corners(grid, cell))
        result.emplace(corner.first + dx, corner.second + dy);
    return result;
}

} // namespace

void TestGrid::counts_data() { add_grid_rows(); }

void TestGrid::counts()
{
    QFETCH(Grid, grid);

    QCOMPARE(tazu::turn_count(grid), tazu::model::turns_of(grid));
    QCOMPARE(tazu::symmetry_count(grid), 2 * tazu::model::turns_of(grid));
    QCOMPARE(
        tazu::edge_neighbor_count(grid), int(tazu::model::neighbors(grid, Index(0, 0)).size()));
}

void TestGrid::edge_neighbors_data() { add_grid_rows(); }

// The cells that share two corners with the cell, each once; z kept.
void TestGrid::edge_neighbors()
{
    QFETCH(Grid, grid);

    for (int y = -5; y <= 5; ++y) {
        for (int x = -5; x <= 5; ++x) {
            const Index cell(x, y);
            const std::vector<Index> expected = tazu::model::neighbors(grid, cell);
            QCOMPARE(edge_neighbors_of(grid, cell), IndexSet(expected.begin(), expected.end()));
            QCOMPARE(int(expected.size()), tazu::edge_neighbor_count(grid));

            IndexSet raised;
            for (const Index& neighbor : expected)
                raised.emplace(neighbor.x, neighbor.y, 3);
            QCOMPARE(edge_neighbors_of(grid, Index(x, y, 3)), raised);
        }
    }
}

void TestGrid::edge_neighbors_at_the_ends_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<Index>("cell");
    QTest::addColumn<IndexSet>("neighbors");

    QTest::newRow("square, largest corner")
        << Grid::square << Index(INT_MAX, INT_MAX)
        << IndexSet { { INT_MAX - 1, INT_MAX }, { INT_MAX, INT_MAX - 1 } };
    QTest::newRow("square, smallest corner")
        << Grid::square << Index(INT_MIN, INT_MIN)
        << IndexSet { { INT_MIN + 1, INT_MIN }, { INT_MIN, INT_MIN + 1 } };
    QTest::newRow("square, largest x")
        << Grid::square << Index(INT_MAX, 0)
        << IndexSet { { INT_MAX - 1, 0 }, { INT_MAX, -1 }, { INT_MAX, 1 } };
    // INT_MAX + 0 is odd: the triangle points down, its third neighbor above it.
    QTest::newRow("triangle down at the largest x")
        << Grid::triangle << Index(INT_MAX, 0) << IndexSet { { INT_MAX - 1, 0 }, { INT_MAX, -1 } };
    QTest::newRow("triangle up at the smallest corner")
        << Grid::triangle << Index(INT_MIN, INT_MIN)
        << IndexSet { { INT_MIN + 1, INT_MIN }, { INT_MIN, INT_MIN + 1 } };
    // Pointing down in the lowest row: its third neighbor would be above the range.
    QTest::newRow("triangle down in the smallest row")
        << Grid::triangle << Index(INT_MIN + 1, INT_MIN)
        << IndexSet { { INT_MIN, INT_MIN }, { INT_MIN + 2, INT_MIN } };
    QTest::newRow("triangle up in the largest row")
        << Grid::triangle << Index(INT_MAX, INT_MAX) << IndexSet { { INT_MAX - 1, INT_MAX } };
}

// Neighbors outside the range of Index are left out.
void TestGrid::edge_neighbors_at_the_ends()
{
    QFETCH(Grid, grid);
    QFETCH(Index, cell);
    QFETCH(IndexSet, neighbors);

    QCOMPARE(edge_neighbors_of(grid, cell), neighbors);
}

void TestGrid::translations_data() { add_grid_rows(); }

// A move is a translation exactly when it moves each cell's corners onto the corners of the
// cell it lands on (every cell keeps its shape and direction), and z is 0.
void TestGrid::translations()
{
    QFETCH(Grid, grid);

    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            bool keeps_cells = true;
            for (const Index& cell : { Index(0, 0), Index(1, 0), Index(-3, 2) }) {
                const std::vector<tazu::model::Point> landed
                    = tazu::model::corners(grid, Index(cell.x + dx, cell.y + dy));
                keeps_cells = keeps_cells
                    && moved_corners(grid, cell, dx, dy)
                        == std::set<tazu::model::Point>(landed.begin(), landed.end());
            }
            QCOMPARE(tazu::is_translation(grid, Index(dx, dy)), keeps_cells);
            QVERIFY(!tazu::is_translation(grid, Index(dx, dy, 1)));
            QVERIFY(!tazu::is_translation(grid, Index(dx, dy, -1)));
        }
    }
    QCOMPARE(tazu::is_translation(grid, Index(INT_MIN, INT_MIN)), true);
    QCOMPARE(tazu::is_translation(grid, Index(INT_MAX, INT_MIN)), grid == Grid::square);
}

void TestGrid::normalized_data() { add_grid_rows(); }

// Every fixed piece up to 5 cells, moved by any offset, normalizes to where the oracle puts it;
// so do cells at the ends of the range.
void TestGrid::normalized()
{
    QFETCH(Grid, grid);

    const std::vector<std::set<IndexSet>> fixed = tazu::model::fixed_pieces(grid, 5);
    for (const std::set<IndexSet>& pieces : fixed) {
        for (const IndexSet& cells : pieces) {
            for (const Index& offset : { Index(0, 0), Index(1, 0), Index(-7, 3), Index(2, -9) }) {
                IndexSet moved;
                for (const Index& cell : cells)
                    moved.emplace(cell.x + offset.x, cell.y + offset.y);
                QCOMPARE(tazu::normalized(grid, moved), tazu::model::normal_position(grid, moved));
            }
        }
    }
    QCOMPARE(tazu::normalized(grid, IndexSet()), IndexSet());
    const IndexSet far { { INT_MAX - 1, INT_MAX }, { INT_MAX, INT_MAX } };
    const IndexSet near { { INT_MIN, INT_MIN }, { INT_MIN + 1, INT_MIN } };
    // Both lie on row 0 from x 0, or from x 1 where INT_MAX - 1 + INT_MAX is odd.
    const IndexSet far_normalized
        = grid == Grid::square ? IndexSet { { 0, 0 }, { 1, 0 } } : IndexSet { { 1, 0 }, { 2, 0 } };
    QCOMPARE(tazu::normalized(grid, far), far_normalized);
    QCOMPARE(tazu::normalized(grid, near), (IndexSet { { 0, 0 }, { 1, 0 } }));
}

void TestGrid::transformed_data() { add_grid_rows(); }

// Each symmetry of the grid maps every fixed piece up to 5 cells onto the oracle's image.
void TestGrid::transformed()
{
    QFETCH(Grid, grid);

    const std::vector<std::set<IndexSet>> fixed = tazu::model::fixed_pieces(grid, 5);
    for (const std::set<IndexSet>& pieces : fixed) {
        for (const IndexSet& cells : pieces) {
            for (int s = 0; s < tazu::symmetry_count(grid); ++s) {
                IndexSet image;
                for (const Index& cell : cells)
                    image.insert(tazu::transformed(grid, s, cell));
                QCOMPARE(
                    tazu::model::normal_position(grid, image), tazu::model::image(grid, s, cells));
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestGrid)
#include "test_grid.moc"
