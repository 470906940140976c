// The picture of a solution: the puzzle's piece names on the placements, the board's grid, and
// the board's other cells empty.

#include "hexgridboard.h"
#include "hexpiece.h"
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
CellSet placed(std::initializer_list<Index> list) { return CellSet(list); }

// The picture of the puzzle's first solution, filling the whole board with copies of one piece:
// on the board's grid, its regions the placements in order, no cell left empty.
template <typename PieceType>
void check_picture_of_first_solution(
    const Board& board, const PieceType& piece, unsigned copies, const std::string& name)
{
    Puzzle puzzle(board);
    puzzle.add(piece, copies, name);
    const std::optional<Solution> solution = puzzle.first();
    QVERIFY(solution);
    const Picture picture = solution_picture(puzzle, board, *solution);
    QVERIFY(picture.grid == board.grid());
    QVERIFY(picture.empty_cells.empty());
    QCOMPARE(picture.regions.size(), std::size_t(copies));
    CellSet covered;
    for (std::size_t i = 0; i < picture.regions.size(); ++i) {
        QCOMPARE(picture.regions[i].name, name);
        QCOMPARE(picture.regions[i].cells, (*solution)[i].cells);
        covered.insert(picture.regions[i].cells.begin(), picture.regions[i].cells.end());
    }
    const IndexSet board_cells = board.cells();
    QCOMPARE(covered, CellSet(board_cells.begin(), board_cells.end()));
}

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
            puzzle, board, { { 1, 0, placed({ { 0, 0 } }) }, { 1, 1, placed({ { 1, 0 } }) } });
        QCOMPARE(picture.regions.size(), std::size_t(2));
        QCOMPARE(picture.regions[1].name, std::string("B"));
        QCOMPARE(picture.empty_cells, placed({ { 2, 0 } }));

        Puzzle one_piece(board);
        one_piece.add(SquarePiece(cells({ { 0, 0 } })), 1, "A");
        TAZU_EXPECT_THROW(solution_picture(one_piece, board, { { 1, 0, {} } }), std::out_of_range,
            "piece 1 among 1");
    }

    void solution_picture_of_a_found_solution()
    {
        // Three diamonds fill the hexagon of side 1 on the triangle grid; two pairs of hexagons
        // fill the 2 x 2 rhombus of hexagons.
        check_picture_of_first_solution(
            TriangleGridBoard::hexagon(1), TrianglePiece::generate_set(2).front(), 3, "diamond");
        if (QTest::currentTestFailed())
            return;
        check_picture_of_first_solution(
            HexGridBoard::parallelogram(2, 2), HexPiece(cells({ { 0, 0 }, { 1, 0 } })), 2, "pair");
    }
};

QTEST_APPLESS_MAIN(TestSolutionPicture)
#include "test_solution_picture.moc"
