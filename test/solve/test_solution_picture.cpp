// The picture of a solution: the puzzle's piece names on the placements, the board's grid, and
// the board's other cells empty.

#include "solution_picture.h"
#include "squaregridboard.h"
#include "squarepiece.h"
#include "test_support.h"
#include "trianglegridboard.h"
#include "trianglepiece.h"

#include <QTest>

#include <optional>
#include <stdexcept>
#include <string>

using namespace tazu;

namespace {

IndexSet cells(std::initializer_list<Index> list) { return IndexSet(list); }

} // namespace

class TestSolutionPicture : public QObject {
    Q_OBJECT

private slots:
    void solution_picture_leaves_uncovered_cells_empty()
    {
        const SquareGridBoard board(3, 1);
        Puzzle puzzle(board);
        puzzle.add(SquarePiece(cells({ { 0, 0 }, { 1, 0 } })), 1, "A");
        puzzle.add(SquarePiece(cells({ { 0, 0 } })), 2, "B");
        const Picture picture = solution_picture(
            puzzle, board, { { 1, 0, cells({ { 0, 0 } }) }, { 1, 1, cells({ { 1, 0 } }) } });
        QCOMPARE(picture.regions.size(), std::size_t(2));
        QCOMPARE(picture.regions[1].name, std::string("B"));
        QCOMPARE(picture.empty_cells, cells({ { 2, 0 } }));

        Puzzle one_piece(board);
        one_piece.add(SquarePiece(cells({ { 0, 0 } })), 1, "A");
        TAZU_EXPECT_THROW(solution_picture(one_piece, board, { { 1, 0, {} } }), std::out_of_range,
            "piece 1 among 1");
    }

    void solution_picture_of_a_found_solution()
    {
        // Three diamonds fill the hexagon of side 1: the picture is on the triangle grid, its
        // regions are the placements in order, and no cell is left empty.
        const TriangleGridBoard board = TriangleGridBoard::hexagon(1);
        Puzzle puzzle(board);
        puzzle.add(TrianglePiece::generate_set(2).front(), 3, "diamond");
        const std::optional<Solution> solution = puzzle.first();
        QVERIFY(solution);
        const Picture picture = solution_picture(puzzle, board, *solution);
        QVERIFY(picture.grid == Grid::triangle);
        QVERIFY(picture.empty_cells.empty());
        QCOMPARE(picture.regions.size(), std::size_t(3));
        IndexSet covered;
        for (std::size_t i = 0; i < picture.regions.size(); ++i) {
            QCOMPARE(picture.regions[i].name, std::string("diamond"));
            QCOMPARE(picture.regions[i].cells, (*solution)[i].cells);
            covered.insert(picture.regions[i].cells.begin(), picture.regions[i].cells.end());
        }
        QCOMPARE(covered, board.cells());
    }
};

QTEST_APPLESS_MAIN(TestSolutionPicture)
#include "test_solution_picture.moc"
