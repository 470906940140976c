#include "board.h"
#include "cubegridboard.h"
#include "drawing.h"
#include "hexgridboard.h"
#include "oracle.h"
#include "squaregridboard.h"
#include "test_support.h"
#include "trianglegridboard.h"

#include <QTest>

#include <algorithm>
#include <climits> // INT_MAX
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

using tazu::Board;
using tazu::BoardSymmetry;
using tazu::CellSet;
using tazu::CubeGridBoard;
using tazu::Grid;
using tazu::HexGridBoard;
using tazu::Index;
using tazu::IndexSet;
using tazu::SquareGridBoard;
using tazu::TriangleGridBoard;

using BoardPointer = std::shared_ptr<const Board>;
using Make = std::function<void()>;
Q_DECLARE_METATYPE(tazu::IndexSet)
Q_DECLARE_METATYPE(tazu::CellSet)
Q_DECLARE_METATYPE(BoardPointer)
Q_DECLARE_METATYPE(Make)

class TestBoards : public QObject {
    Q_OBJECT

private slots:
    void queries_data();
    void queries();
    void queries_at_the_limits_of_index();
    void named_shapes_data();
    void named_shapes();
    void symmetries_data();
    void symmetries();
    void symmetries_out_of_reach();
    void square_board_from_cells();
    void rejects_data();
    void rejects();
    void rejects_huge_shapes();
    void square_board_queries_data();
    void square_board_queries();
    void square_board_cell_count_data();
    void square_board_cell_count();
    void square_board_neighbors_are_mutual();
    void square_board_rejects_holes_data();
    void square_board_rejects_holes();
    void cube_board_neighbors();
    void cube_board_symmetries_data();
    void cube_board_symmetries();
    void cube_board_rejects();
};

namespace {

using tazu::model::border_sides;
using tazu::model::sharing;

IndexSet moved(const IndexSet& cells, int dx, int dy)
{
    IndexSet result;
    for (const Index& cell : cells)
        result.insert(Index(cell, dx, dy, 0));
    return result;
}

IndexSet without(IndexSet cells, const IndexSet& removed)
{
    for (const Index& cell : removed)
        cells.erase(cell);
    return cells;
}

IndexSet rectangle(int width, int height)
{
    IndexSet cells;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            cells.insert(Index(x, y));
    return cells;
}

template <typename B> BoardPointer shared(B board) { return std::make_shared<B>(std::move(board)); }

const IndexSet centre { Index(3, 3), Index(3, 4), Index(4, 3), Index(4, 4) };
// Holes in the first column and the first row are holes like any other.
const IndexSet border_holes { Index(0, 0), Index(0, 5), Index(5, 0) };
const IndexSet square_corners { Index(0, 0), Index(0, 7), Index(7, 0), Index(7, 7) };

// Triangles with no symmetry: a 3 x 1 parallelogram with a triangle below its second one.
const IndexSet lopsided_triangles { Index(1, 0), Index(2, 0), Index(3, 0), Index(4, 0), Index(5, 0),
    Index(6, 0), Index(2, 1) };

// Hexagons with no symmetry: three in a row and one below the right one, half a hexagon further
// right (the worm tetrahex).
const IndexSet lopsided_hexagons { Index(0, 0), Index(1, 0), Index(2, 0), Index(2, 1) };

} // namespace

void TestBoards::queries_data()
{
    QTest::addColumn<BoardPointer>("board");

    QTest::newRow("parallelogram 6 x 6") << shared(TriangleGridBoard::parallelogram(6, 6));
    QTest::newRow("parallelogram 3 x 2") << shared(TriangleGridBoard::parallelogram(3, 2));
    QTest::newRow("parallelogram 1 x 1") << shared(TriangleGridBoard::parallelogram(1, 1));
    QTest::newRow("hexagon 1") << shared(TriangleGridBoard::hexagon(1));
    QTest::newRow("hexagon 3") << shared(TriangleGridBoard::hexagon(3));
    QTest::newRow("triangle 1") << shared(TriangleGridBoard::triangle(1));
    QTest::newRow("triangle 4") << shared(TriangleGridBoard::triangle(4));
    QTest::newRow("hexagon 3 with holes") << shared(TriangleGridBoard(
        without(TriangleGridBoard::hexagon(3).cells(), { Index(4, 2), Index(7, 3), Index(8, 3) })));
    QTest::newRow("triangles apart, at negative places") << shared(TriangleGridBoard(
        { Index(-7, -3), Index(-4, -3), Index(-3, -2), Index(-1, -3), Index(5, 4) }));
    QTest::newRow("8 x 8 without centre") << shared(SquareGridBoard(8, 8, centre));
    QTest::newRow("8 x 8 without corners")
        << shared(SquareGridBoard::from_cells(without(rectangle(8, 8), square_corners)));
    QTest::newRow("square cells apart") << shared(SquareGridBoard::from_cells(
        { Index(0, 0), Index(2, 0), Index(1, 1), Index(3, 3), Index(4, 2) }));
    QTest::newRow("hex hexagon 1") << shared(HexGridBoard::hexagon(1));
    QTest::newRow("hex hexagon 3") << shared(HexGridBoard::hexagon(3));
    QTest::newRow("hex triangle 4") << shared(HexGridBoard::triangle(4));
    QTest::newRow("hex parallelogram 3 x 2") << shared(HexGridBoard::parallelogram(3, 2));
    QTest::newRow("hex hexagon 3 without its centre")
        << shared(HexGridBoard(without(HexGridBoard::hexagon(3).cells(), { Index(2, 2) })));
    QTest::newRow("hexagons apart, at negative places") << shared(
        HexGridBoard({ Index(-7, -3), Index(-5, -3), Index(-4, -4), Index(-3, -2), Index(5, 4) }));
}

// Every cell around the board, on it or not, asked through the base class.
void TestBoards::queries()
{
    QFETCH(BoardPointer, board);
    const Board& b = *board;
    const IndexSet cells = b.cells();
    QCOMPARE(b.cell_count(), cells.size());

    int min_x = INT_MAX, max_x = -INT_MAX, min_y = INT_MAX, max_y = -INT_MAX;
    for (const Index& cell : cells) {
        min_x = std::min(min_x, cell.x);
        max_x = std::max(max_x, cell.x);
        min_y = std::min(min_y, cell.y);
        max_y = std::max(max_y, cell.y);
    }
    int full_corner_count = 0;
    for (int x = min_x - 3; x <= max_x + 3; ++x) {
        for (int y = min_y - 3; y <= max_y + 3; ++y) {
            const Index cell(x, y);
            QCOMPARE(b.has_index(cell), cells.count(cell) == 1);
            QCOMPARE(b.edge_neighbors(cell), sharing(b.grid(), cells, cell, 2));
            QCOMPARE(b.vertex_neighbors(cell), sharing(b.grid(), cells, cell, 1));
            full_corner_count += b.vertex_neighbors(cell).size() == 9 ? 1 : 0;

            const Index lifted(x, y, 1);
            QVERIFY(!b.has_index(lifted));
            QCOMPARE(b.edge_neighbors(lifted), IndexSet());
            QCOMPARE(b.vertex_neighbors(lifted), IndexSet());
        }
    }
    // A triangle away from the border has 9 vertex neighbors.
    if (b.grid() == Grid::triangle && cells.size() >= 54)
        QVERIFY(full_corner_count > 0);
}

void TestBoards::queries_at_the_limits_of_index()
{
    // (INT_MAX, 0) points down; (INT_MAX, -1) above it shares its top side.
    const TriangleGridBoard top({ Index(INT_MAX, 0), Index(INT_MAX - 1, 0), Index(INT_MAX, -1) });
    QCOMPARE(
        top.edge_neighbors(Index(INT_MAX, 0)), (IndexSet { { INT_MAX - 1, 0 }, { INT_MAX, -1 } }));
    QCOMPARE(top.vertex_neighbors(Index(INT_MAX, 0)), IndexSet());
    QCOMPARE(top.vertex_neighbors(Index(INT_MAX - 1, -1)),
        (IndexSet { { INT_MAX - 1, 0 }, { INT_MAX, 0 } }));

    const TriangleGridBoard bottom({ Index(-INT_MAX - 1, -INT_MAX - 1) });
    QCOMPARE(bottom.edge_neighbors(Index(-INT_MAX - 1, -INT_MAX)),
        (IndexSet { { -INT_MAX - 1, -INT_MAX - 1 } }));
    QCOMPARE(bottom.vertex_neighbors(Index(-INT_MAX - 1, -INT_MAX - 1)), IndexSet());

    // Hexagon (INT_MAX, 0) has its neighbors beside, above and below it to the left on the
    // board; those to its right are out of range.
    const HexGridBoard right_end(
        { Index(INT_MAX, 0), Index(INT_MAX - 1, 0), Index(INT_MAX, -1), Index(INT_MAX - 1, 1) });
    QCOMPARE(right_end.edge_neighbors(Index(INT_MAX, 0)),
        (IndexSet { { INT_MAX - 1, 0 }, { INT_MAX, -1 }, { INT_MAX - 1, 1 } }));
    QCOMPARE(right_end.vertex_neighbors(Index(INT_MAX, 0)), IndexSet());
    const HexGridBoard lowest({ Index(INT_MIN, INT_MIN), Index(INT_MIN + 1, INT_MIN) });
    QCOMPARE(
        lowest.edge_neighbors(Index(INT_MIN, INT_MIN)), (IndexSet { { INT_MIN + 1, INT_MIN } }));
}

void TestBoards::named_shapes_data()
{
    QTest::addColumn<BoardPointer>("board");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("widest_row");
    QTest::addColumn<int>("top_row");
    QTest::addColumn<bool>("first_up");

    QTest::newRow("parallelogram 6 x 6")
        << shared(TriangleGridBoard::parallelogram(6, 6)) << 72 << 24 << 6 << 12 << 12 << false;
    QTest::newRow("parallelogram 5 x 2")
        << shared(TriangleGridBoard::parallelogram(5, 2)) << 20 << 14 << 2 << 10 << 10 << false;
    QTest::newRow("parallelogram 1 x 3")
        << shared(TriangleGridBoard::parallelogram(1, 3)) << 6 << 8 << 3 << 2 << 2 << false;
    QTest::newRow("hexagon 1") << shared(TriangleGridBoard::hexagon(1)) << 6 << 6 << 2 << 3 << 3
                               << true;
    QTest::newRow("hexagon 2") << shared(TriangleGridBoard::hexagon(2)) << 24 << 12 << 4 << 7 << 5
                               << true;
    QTest::newRow("hexagon 5") << shared(TriangleGridBoard::hexagon(5)) << 150 << 30 << 10 << 19
                               << 11 << true;
    QTest::newRow("triangle 1") << shared(TriangleGridBoard::triangle(1)) << 1 << 3 << 1 << 1 << 1
                                << true;
    QTest::newRow("triangle 2") << shared(TriangleGridBoard::triangle(2)) << 4 << 6 << 2 << 3 << 1
                                << true;
    QTest::newRow("triangle 7") << shared(TriangleGridBoard::triangle(7)) << 49 << 21 << 7 << 13
                                << 1 << true;

    // Hexagons (first_up does not apply): a hexagon of side s has 3s(s - 1) + 1 of them and
    // 12s - 6 border sides (3 at each corner, 2 along the sides); a triangle s(s + 1) / 2; a
    // parallelogram c x r has c r of them, r(c - 1) + (r - 1)(2c - 1) pairs beside each other and
    // 6 c r - 2 * pairs border sides.
    QTest::newRow("hex hexagon 1")
        << shared(HexGridBoard::hexagon(1)) << 1 << 6 << 1 << 1 << 1 << true;
    QTest::newRow("hex hexagon 2")
        << shared(HexGridBoard::hexagon(2)) << 7 << 18 << 3 << 3 << 2 << true;
    QTest::newRow("hex hexagon 4")
        << shared(HexGridBoard::hexagon(4)) << 37 << 42 << 7 << 7 << 4 << true;
    QTest::newRow("hex triangle 1")
        << shared(HexGridBoard::triangle(1)) << 1 << 6 << 1 << 1 << 1 << true;
    QTest::newRow("hex triangle 2")
        << shared(HexGridBoard::triangle(2)) << 3 << 12 << 2 << 2 << 1 << true;
    // 3 * 10 pairs beside each other among 15.
    QTest::newRow("hex triangle 5")
        << shared(HexGridBoard::triangle(5)) << 15 << 30 << 5 << 5 << 1 << true;
    QTest::newRow("hex parallelogram 3 x 2")
        << shared(HexGridBoard::parallelogram(3, 2)) << 6 << 18 << 2 << 3 << 3 << true;
    QTest::newRow("hex parallelogram 1 x 4")
        << shared(HexGridBoard::parallelogram(1, 4)) << 4 << 18 << 4 << 1 << 1 << true;
    QTest::newRow("hex parallelogram 5 x 5")
        << shared(HexGridBoard::parallelogram(5, 5)) << 25 << 38 << 5 << 5 << 5 << true;
}

// Size, outline, rows and place of the named shapes; their symmetries are checked below.
void TestBoards::named_shapes()
{
    QFETCH(BoardPointer, board);
    QFETCH(int, cells);
    QFETCH(int, border);
    QFETCH(int, rows);
    QFETCH(int, widest_row);
    QFETCH(int, top_row);
    QFETCH(bool, first_up);

    const IndexSet all = board->cells();
    QCOMPARE(int(board->cell_count()), cells);
    QCOMPARE(border_sides(board->grid(), all), border);

    std::map<int, std::vector<int>> by_row;
    for (const Index& cell : all)
        by_row[cell.y].push_back(cell.x);
    QCOMPARE(int(by_row.size()), rows);
    QCOMPARE(by_row.begin()->first, 0);
    int widest = 0;
    int min_x = INT_MAX;
    for (const auto& row : by_row) {
        // Rows without gaps.
        QCOMPARE(row.second.back() - row.second.front() + 1, int(row.second.size()));
        widest = std::max(widest, int(row.second.size()));
        min_x = std::min(min_x, row.second.front());
    }
    QCOMPARE(widest, widest_row);
    QCOMPARE(int(by_row.begin()->second.size()), top_row);
    const int first = by_row.begin()->second.front();
    if (board->grid() == Grid::triangle)
        QCOMPARE(first % 2 == 0, first_up);
    // Normalized: the smallest y is 0, the smallest x 0 or 1 (just one of them is a move of the
    // grid from any other place), where the oracle puts the cells.
    QVERIFY(min_x == 0 || min_x == 1);
    QCOMPARE(all, tazu::model::normal_position(board->grid(), all));
}

void TestBoards::symmetries_data()
{
    QTest::addColumn<BoardPointer>("board");
    QTest::addColumn<int>("count");

    QTest::newRow("parallelogram 6 x 6") << shared(TriangleGridBoard::parallelogram(6, 6)) << 4;
    QTest::newRow("parallelogram 4 x 2") << shared(TriangleGridBoard::parallelogram(4, 2)) << 2;
    QTest::newRow("hexagon 1") << shared(TriangleGridBoard::hexagon(1)) << 12;
    QTest::newRow("hexagon 4") << shared(TriangleGridBoard::hexagon(4)) << 12;
    QTest::newRow("hexagon 3, far away")
        << shared(TriangleGridBoard(moved(TriangleGridBoard::hexagon(3).cells(), 1000001, -7)))
        << 12;
    QTest::newRow("triangle 1") << shared(TriangleGridBoard::triangle(1)) << 6;
    QTest::newRow("triangle 4") << shared(TriangleGridBoard::triangle(4)) << 6;
    QTest::newRow("triangle 3 pointing down")
        << shared(TriangleGridBoard({ Index(1, 0), Index(2, 0), Index(3, 0), Index(4, 0),
               Index(5, 0), Index(2, 1), Index(3, 1), Index(4, 1), Index(3, 2) }))
        << 6;
    QTest::newRow("triangles without symmetry")
        << shared(TriangleGridBoard(lopsided_triangles)) << 1;
    QTest::newRow("rectangle 6 x 10") << shared(SquareGridBoard(6, 10)) << 4;
    QTest::newRow("square 8 x 8") << shared(SquareGridBoard(8, 8)) << 8;
    QTest::newRow("8 x 8 without centre") << shared(SquareGridBoard(8, 8, centre)) << 8;
    QTest::newRow("8 x 8 without corners")
        << shared(SquareGridBoard::from_cells(without(rectangle(8, 8), square_corners))) << 8;
    QTest::newRow("8 x 8 without one corner")
        << shared(SquareGridBoard(8, 8, { Index(0, 0) })) << 2;
    QTest::newRow("squares without symmetry")
        << shared(SquareGridBoard(3, 3, { Index(0, 0), Index(2, 0), Index(2, 1), Index(0, 2) }))
        << 1;
    QTest::newRow("one square") << shared(SquareGridBoard(1, 1)) << 8;
    QTest::newRow("no squares") << shared(SquareGridBoard(0, 4)) << 1;
    // Hexagons: a regular hexagon keeps all 12, a triangle 6, a rhombus 4 (half turn, two
    // mirrors), a parallelogram 2 (half turn).
    QTest::newRow("hex hexagon 1") << shared(HexGridBoard::hexagon(1)) << 12;
    QTest::newRow("hex hexagon 3") << shared(HexGridBoard::hexagon(3)) << 12;
    QTest::newRow("hex hexagon 2, far away")
        << shared(HexGridBoard(moved(HexGridBoard::hexagon(2).cells(), -1000001, 77))) << 12;
    QTest::newRow("hex hexagon 3 without its centre")
        << shared(HexGridBoard(without(HexGridBoard::hexagon(3).cells(), { Index(2, 2) }))) << 12;
    QTest::newRow("hex triangle 2") << shared(HexGridBoard::triangle(2)) << 6;
    QTest::newRow("hex triangle 4") << shared(HexGridBoard::triangle(4)) << 6;
    QTest::newRow("hex triangle 3 pointing down") << shared(HexGridBoard(
        { Index(0, 0), Index(1, 0), Index(2, 0), Index(0, 1), Index(1, 1), Index(0, 2) }))
                                                  << 6;
    QTest::newRow("hex rhombus 3 x 3") << shared(HexGridBoard::parallelogram(3, 3)) << 4;
    QTest::newRow("hex parallelogram 4 x 2") << shared(HexGridBoard::parallelogram(4, 2)) << 2;
    QTest::newRow("hex bar of 3") << shared(HexGridBoard::parallelogram(3, 1)) << 4;
    QTest::newRow("hexagons without symmetry") << shared(HexGridBoard(lopsided_hexagons)) << 1;
}

// Every symmetry found maps the cells onto the cells, and every one that does is found:
// a symmetry fits when some move takes the image of some cell to the first cell.
void TestBoards::symmetries()
{
    QFETCH(BoardPointer, board);
    QFETCH(int, count);

    const Grid grid = board->grid();
    const IndexSet cells = board->cells();
    const std::vector<BoardSymmetry> found = board->symmetries();
    QCOMPARE(int(found.size()), count);
    QCOMPARE(found.front().symmetry, 0);
    QCOMPARE(found.front().offset, Index(0, 0));
    for (std::size_t i = 1; i < found.size(); ++i)
        QVERIFY(found[i - 1].symmetry < found[i].symmetry);

    for (const BoardSymmetry& s : found) {
        QVERIFY(tazu::is_translation(grid, s.offset));
        IndexSet images;
        for (const Index& cell : cells)
            images.insert(tazu::transformed(grid, s, cell));
        QCOMPARE(images, cells);
    }

    if (cells.empty())
        return;
    std::vector<int> fitting;
    for (int symmetry = 0; symmetry < tazu::symmetry_count(grid); ++symmetry) {
        for (const Index& cell : cells) {
            const Index image = tazu::transformed(grid, symmetry, cell);
            const Index offset(cells.begin()->x - image.x, cells.begin()->y - image.y);
            if (!tazu::is_translation(grid, offset))
                continue;
            IndexSet images;
            for (const Index& c : cells)
                images.insert(tazu::transformed(grid, BoardSymmetry { symmetry, offset }, c));
            if (images == cells) {
                fitting.push_back(symmetry);
                break;
            }
        }
    }
    std::vector<int> numbers;
    for (const BoardSymmetry& s : found)
        numbers.push_back(s.symmetry);
    QVERIFY(numbers == fitting);
}

void TestBoards::symmetries_out_of_reach()
{
    // Far out, the moves back onto the board do not fit in an Index.
    const TriangleGridBoard far(moved(TriangleGridBoard::triangle(2).cells(), INT_MAX - 5, 0));
    TAZU_EXPECT_THROW(far.symmetries(), std::out_of_range, "tazu::Board::symmetries");
    // Without symmetry, only the identity is asked for.
    const TriangleGridBoard far_lopsided(moved(lopsided_triangles, INT_MAX - 6, INT_MAX - 6));
    QCOMPARE(far_lopsided.symmetries().size(), std::size_t(1));
    // Cells too far apart to turn without overflow.
    const TriangleGridBoard wide({ Index(-INT_MAX, 0), Index(INT_MAX, 0) });
    TAZU_EXPECT_THROW(wide.symmetries(), std::out_of_range, "lie too far apart");
    // A cube names all three of its coordinates.
    const CubeGridBoard wide_box(CellSet { Index(-INT_MAX, 0, 0), Index(INT_MAX, 0, 0) });
    TAZU_EXPECT_THROW(wide_box.symmetries(), std::out_of_range,
        "cells (-2147483647, 0, 0) and (2147483647, 0, 0) lie too far apart");
}

void TestBoards::square_board_from_cells()
{
    // The 8 x 8 board without its corners, from its cells or as a rectangle with holes.
    const IndexSet cells = without(rectangle(8, 8), square_corners);
    const SquareGridBoard board = SquareGridBoard::from_cells(cells);
    QCOMPARE(board.width(), 8u);
    QCOMPARE(board.height(), 8u);
    QCOMPARE(board.cell_count(), std::size_t(60));
    QCOMPARE(board.cells(), cells);
    QCOMPARE(SquareGridBoard(8, 8, square_corners).cells(), cells);
    QVERIFY(!board.has_index(Index(7, 7)));
    QCOMPARE(board.edge_neighbors(Index(0, 1)), (IndexSet { { 0, 2 }, { 1, 1 } }));

    // The rectangle starts at (0, 0), however far the first cell lies.
    const SquareGridBoard off = SquareGridBoard::from_cells({ Index(2, 3) });
    QCOMPARE(off.width(), 3u);
    QCOMPARE(off.height(), 4u);
    QCOMPARE(off.cells(), (IndexSet { { 2, 3 } }));
    QCOMPARE(SquareGridBoard::from_cells({}).cell_count(), std::size_t(0));

    // The defaults: no holes.
    const SquareGridBoard full(8, 8);
    QCOMPARE(full.cell_count(), std::size_t(64));
    QCOMPARE(full.grid(), Grid::square);
}

void TestBoards::rejects_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("message");

    QTest::newRow("no triangles") << Make([] { TriangleGridBoard({}); })
                                  << "tazu::TriangleGridBoard: no triangles";
    QTest::newRow("triangle off the plane") << Make([] {
        TriangleGridBoard({ Index(0, 0), Index(1, 2, 3) });
    }) << "tazu::TriangleGridBoard: cell (1, 2, 3)";
    QTest::newRow("parallelogram without columns")
        << Make([] { TriangleGridBoard::parallelogram(0, 3); }) << "parallelogram: columns is 0";
    QTest::newRow("parallelogram without rows")
        << Make([] { TriangleGridBoard::parallelogram(3, 0); }) << "parallelogram: rows is 0";
    QTest::newRow("hexagon of side 0")
        << Make([] { TriangleGridBoard::hexagon(0); }) << "hexagon: side is 0";
    QTest::newRow("triangle of side 0")
        << Make([] { TriangleGridBoard::triangle(0); }) << "triangle: side is 0";
    QTest::newRow("square cell left of 0") << Make([] {
        SquareGridBoard::from_cells({ Index(1, 1), Index(-1, 0) });
    }) << "tazu::SquareGridBoard::from_cells: cell (-1, 0)";
    QTest::newRow("square cell off the plane")
        << Make([] { SquareGridBoard::from_cells({ Index(1, 1, -2) }); }) << "cell (1, 1, -2)";
    QTest::newRow("no hexagons") << Make([] { HexGridBoard({}); })
                                 << "tazu::HexGridBoard: no hexagons";
    QTest::newRow("hexagon off the plane") << Make([] {
        HexGridBoard({ Index(0, 0), Index(4, -2, 1) });
    }) << "tazu::HexGridBoard: cell (4, -2, 1) has a z other than 0";
    QTest::newRow("hex parallelogram without columns")
        << Make([] { HexGridBoard::parallelogram(0, 2); })
        << "tazu::HexGridBoard::parallelogram: columns is 0";
    QTest::newRow("hex parallelogram without rows")
        << Make([] { HexGridBoard::parallelogram(2, 0); })
        << "tazu::HexGridBoard::parallelogram: rows is 0";
    QTest::newRow("hex hexagon of side 0")
        << Make([] { HexGridBoard::hexagon(0); }) << "tazu::HexGridBoard::hexagon: side is 0";
    QTest::newRow("hex triangle of side 0")
        << Make([] { HexGridBoard::triangle(0); }) << "tazu::HexGridBoard::triangle: side is 0";
}

void TestBoards::rejects()
{
    QFETCH(Make, make);
    QFETCH(QString, message);
    TAZU_EXPECT_THROW(make(), std::invalid_argument, message.toStdString());
}

void TestBoards::rejects_huge_shapes()
{
    // At most 2^24 triangles, just past it here; the largest sizes' products overflow 64 bits.
    TAZU_EXPECT_THROW(TriangleGridBoard::parallelogram(4096, 2049), std::length_error,
        "tazu::TriangleGridBoard::parallelogram: more than 16777216 triangles");
    TAZU_EXPECT_THROW(TriangleGridBoard::parallelogram(UINT_MAX, UINT_MAX), std::length_error,
        "parallelogram: more than");
    TAZU_EXPECT_THROW(TriangleGridBoard::parallelogram(1u << 24, 1), std::length_error,
        "parallelogram: more than");
    TAZU_EXPECT_THROW(TriangleGridBoard::hexagon(1673), std::length_error, "hexagon: more than");
    TAZU_EXPECT_THROW(
        TriangleGridBoard::hexagon(UINT_MAX), std::length_error, "hexagon: more than");
    TAZU_EXPECT_THROW(TriangleGridBoard::triangle(4097), std::length_error, "triangle: more than");
    TAZU_EXPECT_THROW(
        TriangleGridBoard::triangle(UINT_MAX), std::length_error, "triangle: more than");

    // At most 2^24 hexagons: 4097 x 4096 is 16781312, a hexagon of side 2366 has 3 * 2366 * 2365
    // + 1 = 16786771 and a triangle of side 5793 has 5793 * 5794 / 2 = 16782321.
    TAZU_EXPECT_THROW(HexGridBoard::parallelogram(4097, 4096), std::length_error,
        "tazu::HexGridBoard::parallelogram: more than 16777216 hexagons");
    TAZU_EXPECT_THROW(HexGridBoard::parallelogram(UINT_MAX, UINT_MAX), std::length_error,
        "parallelogram: more than");
    TAZU_EXPECT_THROW(
        HexGridBoard::parallelogram(1, 1u << 25), std::length_error, "parallelogram: more than");
    TAZU_EXPECT_THROW(HexGridBoard::hexagon(2366), std::length_error, "hexagon: more than");
    TAZU_EXPECT_THROW(HexGridBoard::hexagon(UINT_MAX), std::length_error, "hexagon: more than");
    TAZU_EXPECT_THROW(HexGridBoard::triangle(5793), std::length_error, "triangle: more than");
    TAZU_EXPECT_THROW(HexGridBoard::triangle(UINT_MAX), std::length_error, "triangle: more than");
}

void TestBoards::square_board_queries_data()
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
    QTest::newRow("hole at the origin") << 8u << 8u << border_holes << 0 << 0 << 0 << false
                                        << IndexSet { { 0, 1 }, { 1, 0 } } << IndexSet { { 1, 1 } };
    QTest::newRow("hole in the first column")
        << 8u << 8u << border_holes << 0 << 5 << 0 << false
        << IndexSet { { 0, 4 }, { 0, 6 }, { 1, 5 } } << IndexSet { { 1, 4 }, { 1, 6 } };
    QTest::newRow("hole in the first row")
        << 8u << 8u << border_holes << 5 << 0 << 0 << false
        << IndexSet { { 4, 0 }, { 5, 1 }, { 6, 0 } } << IndexSet { { 4, 1 }, { 6, 1 } };
    QTest::newRow("between border holes")
        << 8u << 8u << border_holes << 1 << 0 << 0 << true << IndexSet { { 1, 1 }, { 2, 0 } }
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

void TestBoards::square_board_queries()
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

void TestBoards::square_board_cell_count_data()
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
    QTest::newRow("8 x 8 without border cells") << 8u << 8u << border_holes << 61;
}

void TestBoards::square_board_cell_count()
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

void TestBoards::square_board_neighbors_are_mutual()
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

void TestBoards::square_board_rejects_holes_data()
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

void TestBoards::square_board_rejects_holes()
{
    QFETCH(IndexSet, holes);
    QFETCH(QString, named);

    TAZU_EXPECT_THROW(SquareGridBoard(8, 8, holes), std::invalid_argument,
        "tazu::SquareGridBoard: hole " + named.toStdString() + " is not a cell");
}

namespace {

// The cube drawing of drawing.h, lines separated by '|'.
CellSet cubes_drawn(const char* drawing)
{
    std::string text = drawing;
    std::replace(text.begin(), text.end(), '|', '\n');
    return tazu::cell_set_from_text(text, Grid::cube);
}

CellSet box_cells(int width, int height, int depth)
{
    CellSet cells;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            for (int z = 0; z < depth; ++z)
                cells.insert(Index(x, y, z));
    return cells;
}

} // namespace

// Neighbors against the distances: a face neighbor differs by one in one coordinate, a vertex
// neighbor by at most one in each; inside a box 6 and 26, fewer at its faces, edges and corners.
void TestBoards::cube_board_neighbors()
{
    const CubeGridBoard box = CubeGridBoard::box(3, 3, 3);
    QCOMPARE(box.cells(), box_cells(3, 3, 3));
    QCOMPARE(box.cell_count(), std::size_t(27));
    const std::pair<Index, std::pair<std::size_t, std::size_t>> counts[] = {
        { Index(1, 1, 1), { 6, 26 } },
        { Index(1, 1, 0), { 5, 17 } },
        { Index(1, 0, 0), { 4, 11 } },
        { Index(0, 0, 0), { 3, 7 } },
        { Index(2, 2, 2), { 3, 7 } },
    };
    for (const auto& [cube, expected] : counts) {
        QCOMPARE(box.edge_neighbors(cube).size(), expected.first);
        QCOMPARE(box.vertex_neighbors(cube).size(), expected.second);
    }

    const CubeGridBoard shape(cubes_drawn("##.|#..|---|#..|..#|---|...|.##"));
    for (const CubeGridBoard& board : { box, shape }) {
        for (int x = -1; x <= 3; ++x)
            for (int y = -1; y <= 3; ++y)
                for (int z = -1; z <= 3; ++z) {
                    const Index cube(x, y, z);
                    QCOMPARE(board.has_index(cube), board.cells().count(cube) == 1);
                    CellSet faces;
                    CellSet around;
                    for (const Index& other : board.cells()) {
                        const int dx = std::abs(other.x - x), dy = std::abs(other.y - y),
                                  dz = std::abs(other.z - z);
                        if (dx + dy + dz == 1)
                            faces.insert(other);
                        if (dx + dy + dz > 0 && std::max({ dx, dy, dz }) == 1)
                            around.insert(other);
                    }
                    QCOMPARE(board.edge_neighbors(cube), faces);
                    QCOMPARE(board.vertex_neighbors(cube), around);
                }
    }
}

void TestBoards::cube_board_symmetries_data()
{
    QTest::addColumn<CellSet>("cells");
    QTest::addColumn<int>("count");

    // A cube keeps all 48; a square prism the 8 of its square times 2 (ends swapped); any other
    // box 8 (three half turns, three mirrors, the point reflection, the identity).
    QTest::newRow("cube 1") << box_cells(1, 1, 1) << 48;
    QTest::newRow("cube 3") << box_cells(3, 3, 3) << 48;
    QTest::newRow("prism 2 x 2 x 5") << box_cells(2, 2, 5) << 16;
    QTest::newRow("prism 3 x 1 x 3") << box_cells(3, 1, 3) << 16;
    QTest::newRow("bar 1 x 1 x 2") << box_cells(1, 1, 2) << 16;
    QTest::newRow("box 2 x 3 x 4") << box_cells(2, 3, 4) << 8;
    QTest::newRow("box 4 x 1 x 2") << box_cells(4, 1, 2) << 8;
    CellSet far;
    for (const Index& cube : box_cells(2, 3, 2))
        far.insert(Index(cube, 1000001, -7, -33));
    QTest::newRow("prism 2 x 3 x 2, far away") << far << 16;
    CellSet cut = box_cells(3, 3, 3);
    cut.erase(Index(0, 0, 0));
    // A third turn about the diagonal through the missing corner, and three mirrors.
    QTest::newRow("cube 3 without a corner") << cut << 6;
    QTest::newRow("branch") << cubes_drawn("##|#.|--|#.|..") << 6;
    QTest::newRow("screw") << cubes_drawn("#.|..|--|##|.#") << 2;
    // Flat: its plane is a mirror.
    QTest::newRow("L tetracube") << cubes_drawn("#.|#.|##") << 2;
    QTest::newRow("no symmetry") << cubes_drawn("#..|...|---|###|.#.") << 1;
}

// Every symmetry found maps the cubes onto themselves, identity first, by increasing number;
// as many as the oracle's signed permutation matrices that map the cubes onto a translate.
void TestBoards::cube_board_symmetries()
{
    QFETCH(CellSet, cells);
    QFETCH(int, count);

    const CubeGridBoard board(cells);
    const std::vector<BoardSymmetry> found = board.symmetries();
    QCOMPARE(tazu::model::cube_symmetries_keeping(cells, true), count);
    QCOMPARE(int(found.size()), count);
    QCOMPARE(found.front().symmetry, 0);
    QCOMPARE(found.front().offset, Index(0, 0, 0));
    for (std::size_t i = 1; i < found.size(); ++i)
        QVERIFY(found[i - 1].symmetry < found[i].symmetry);
    for (const BoardSymmetry& s : found) {
        CellSet images;
        for (const Index& cube : cells)
            images.insert(tazu::transformed(Grid::cube, s, cube));
        QCOMPARE(images, cells);
    }
}

void TestBoards::cube_board_rejects()
{
    TAZU_EXPECT_THROW(CubeGridBoard(CellSet()), std::invalid_argument, "no cubes");
    TAZU_EXPECT_THROW(CubeGridBoard::box(2, 0, 2), std::invalid_argument, "height");
    TAZU_EXPECT_THROW(CubeGridBoard::box(1, 1, 0), std::invalid_argument, "depth");
    TAZU_EXPECT_THROW(CubeGridBoard::box(1024, 1024, 17), std::length_error, "box");
}

QTEST_APPLESS_MAIN(TestBoards)
#include "test_boards.moc"
