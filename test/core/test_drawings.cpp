#include "drawing.h"
#include "squaregridboard.h"
#include "test_support.h"
#include "trianglegridboard.h"
#include "trianglepiece.h"

#include <QTest>

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using tazu::Grid;
using tazu::Index;
using tazu::IndexSet;
using tazu::SquareGridBoard;
using tazu::TriangleGridBoard;
using tazu::TrianglePiece;

using Labels = std::map<Index, char>;
Q_DECLARE_METATYPE(tazu::IndexSet)
Q_DECLARE_METATYPE(tazu::Grid)
Q_DECLARE_METATYPE(std::string)

class TestDrawings : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void rejects_data();
    void rejects();
    void draws_data();
    void draws();
    void draws_labels();
    void rejects_what_cannot_be_drawn();
    void square_round_trip();
    void triangle_round_trip();
    void named_boards_drawn_data();
    void named_boards_drawn();
    void streams();
};

namespace {

// Every non-empty set of cells of a small window.
std::vector<IndexSet> all_subsets(int width, int height)
{
    const int size = width * height;
    std::vector<IndexSet> subsets;
    for (unsigned bits = 1; bits < (1u << size); ++bits) {
        IndexSet cells;
        for (int i = 0; i < size; ++i)
            if (bits & (1u << i))
                cells.insert(Index(i % width, i / width));
        subsets.push_back(cells);
    }
    return subsets;
}

template <typename T> std::string streamed(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

void TestDrawings::reads_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<IndexSet>("cells");

    QTest::newRow("empty") << std::string() << IndexSet();
    QTest::newRow("one cell") << std::string("#") << IndexSet { { 0, 0 } };
    // Character x of line y is cell (x, y).
    QTest::newRow("letters and digits")
        << std::string("aZ\n09") << IndexSet { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
    QTest::newRow("dots and spaces") << std::string(". #\n #.") << IndexSet { { 2, 0 }, { 1, 1 } };
    QTest::newRow("trailing spaces, final newline")
        << std::string("#  \n.#   \n") << IndexSet { { 0, 0 }, { 1, 1 } };
    QTest::newRow("blank lines are rows") << std::string("\n\n  #") << IndexSet { { 2, 2 } };
    QTest::newRow("windows line ends")
        << std::string("#.\r\n.#\r\n") << IndexSet { { 0, 0 }, { 1, 1 } };
    QTest::newRow("ragged lines") << std::string("#\n...#\n##")
                                  << IndexSet { { 0, 0 }, { 3, 1 }, { 0, 2 }, { 1, 2 } };
}

void TestDrawings::reads()
{
    QFETCH(std::string, text);
    QFETCH(IndexSet, cells);
    QCOMPARE(tazu::cells_from_text(text), cells);

    // The labels are the characters at the cells' places.
    std::istringstream lines(text);
    std::string line;
    Labels expected;
    for (int y = 0; std::getline(lines, line); ++y)
        for (const Index& cell : cells)
            if (cell.y == y)
                expected[cell] = line.at(std::size_t(cell.x));
    QVERIFY(tazu::labels_from_text(text) == expected);
}

void TestDrawings::rejects_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("message");

    QTest::newRow("on line 3") << std::string(
        "##\n#.\n..#.%") << std::string("tazu::cells_from_text: line 3, column 5: unexpected '%'");
    QTest::newRow("first character")
        << std::string("-#") << std::string("line 1, column 1: unexpected '-'");
    QTest::newRow("after trailing spaces")
        << std::string("#  \n   *") << std::string("line 2, column 4: unexpected '*'");
    QTest::newRow("tab") << std::string("#\t#")
                         << std::string("line 1, column 2: unexpected byte 0x09");
    QTest::newRow("carriage return inside a line")
        << std::string("#\r#") << std::string("line 1, column 2: unexpected byte 0x0D");
    QTest::newRow("not ASCII") << std::string("#\xC3\xA9")
                               << std::string("line 1, column 2: unexpected byte 0xC3");
    QTest::newRow("nul") << std::string("#\n#\0#", 5)
                         << std::string("line 2, column 2: unexpected byte 0x00");
}

void TestDrawings::rejects()
{
    QFETCH(std::string, text);
    QFETCH(std::string, message);
    TAZU_EXPECT_THROW(tazu::cells_from_text(text), std::invalid_argument, message);
    TAZU_EXPECT_THROW(
        tazu::labels_from_text(text), std::invalid_argument, message.substr(message.find("line")));
}

void TestDrawings::draws_data()
{
    QTest::addColumn<IndexSet>("cells");
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<std::string>("text");

    QTest::newRow("no cells") << IndexSet() << Grid::square << std::string();
    QTest::newRow("L tromino") << IndexSet { { 0, 0 }, { 1, 0 }, { 0, 1 } } << Grid::square
                               << std::string("##\n#.\n");
    // Drawn from the smallest x and y.
    QTest::newRow("squares away from the origin")
        << IndexSet { { 5, -3 }, { 6, -2 } } << Grid::square << std::string("#.\n.#\n");
    QTest::newRow("squares with a gap") << IndexSet { { 0, 0 }, { 3, 0 }, { 1, 2 } } << Grid::square
                                        << std::string("#..#\n....\n.#..\n");
    // On the triangle grid a column is put in front where the first triangle points down.
    QTest::newRow("up triangle") << IndexSet { { 4, 0 } } << Grid::triangle << std::string("#\n");
    QTest::newRow("down triangle")
        << IndexSet { { 3, 0 } } << Grid::triangle << std::string(".#\n");
    QTest::newRow("down triangle, as squares")
        << IndexSet { { 3, 0 } } << Grid::square << std::string("#\n");
    QTest::newRow("up triangle at negative places")
        << IndexSet { { -1, -1 } } << Grid::triangle << std::string("#\n");
    QTest::newRow("down triangle at negative places")
        << IndexSet { { -2, -1 } } << Grid::triangle << std::string(".#\n");
    QTest::newRow("trapezoid of four triangles") << IndexSet { { 1, 0 }, { 2, 0 }, { 3, 0 },
        { 2, 1 } } << Grid::triangle << std::string(".###\n..#.\n");
}

void TestDrawings::draws()
{
    QFETCH(IndexSet, cells);
    QFETCH(Grid, grid);
    QFETCH(std::string, text);
    QCOMPARE(tazu::text_of(cells, grid), text);
}

void TestDrawings::draws_labels()
{
    const Labels solution { { { 0, 0 }, 'F' }, { { 1, 0 }, 'F' }, { { 2, 0 }, 'I' },
        { { 0, 1 }, '2' }, { { 2, 1 }, '#' } };
    QCOMPARE(tazu::text_of(solution), std::string("FFI\n2.#\n"));
    QVERIFY(tazu::labels_from_text(tazu::text_of(solution)) == solution);

    const std::string pentominoes = "FFIIIII\nLFFNNPP\nLFNNNPP\nLLL..XP\n";
    QCOMPARE(tazu::text_of(tazu::labels_from_text(pentominoes)), pentominoes);
    // Moved by a translation of the triangle grid, the same drawing.
    Labels moved;
    for (const auto& [cell, label] : tazu::labels_from_text(pentominoes))
        moved[Index(cell, 7, -3, 0)] = label;
    QCOMPARE(tazu::text_of(moved, Grid::triangle), pentominoes);
}

void TestDrawings::rejects_what_cannot_be_drawn()
{
    TAZU_EXPECT_THROW(tazu::text_of(IndexSet { { 0, 0 }, { 1, 0, 1 } }), std::invalid_argument,
        "tazu::text_of: cell (1, 0, 1) has a z other than 0");
    TAZU_EXPECT_THROW(tazu::text_of(Labels { { { 0, 0 }, 'A' }, { { 2, 1 }, '.' } }),
        std::invalid_argument, "tazu::text_of: cell (2, 1) is labelled '.'");
    TAZU_EXPECT_THROW(tazu::text_of(Labels { { { 0, 0 }, '\n' } }), std::invalid_argument,
        "is labelled byte 0x0A");
    TAZU_EXPECT_THROW(tazu::text_of(IndexSet {
                          { -2147483647 - 1, -2147483647 - 1 }, { 2147483647, 2147483647 } }),
        std::length_error, "tazu::text_of: a drawing of 4294967296 rows of 4294967296 characters");
}

// Every set of a 4 x 3 window in normalized position reads back from its drawing; any other
// reads back moved.
void TestDrawings::square_round_trip()
{
    int normalized = 0;
    for (const IndexSet& cells : all_subsets(4, 3)) {
        const IndexSet read = tazu::cells_from_text(tazu::text_of(cells));
        int min_x = 4, min_y = 3;
        for (const Index& cell : cells) {
            min_x = std::min(min_x, cell.x);
            min_y = std::min(min_y, cell.y);
        }
        IndexSet expected;
        for (const Index& cell : cells)
            expected.insert(Index(cell, -min_x, -min_y, 0));
        normalized += min_x == 0 && min_y == 0 ? 1 : 0;
        QCOMPARE(read, expected);
    }
    QVERIFY(normalized > 1000);
}

// Sets of triangles read back moved by a translation of the grid, unchanged when normalized;
// so does every orientation of every polyiamond up to 7 triangles.
void TestDrawings::triangle_round_trip()
{
    for (const IndexSet& cells : all_subsets(5, 3)) {
        const IndexSet read = tazu::cells_from_text(tazu::text_of(cells, Grid::triangle));
        QCOMPARE(read.size(), cells.size());
        const Index offset(read.begin()->x - cells.begin()->x, read.begin()->y - cells.begin()->y);
        QVERIFY(tazu::is_translation(Grid::triangle, offset));
        IndexSet moved;
        for (const Index& cell : cells)
            moved.insert(Index(cell, offset.x, offset.y, 0));
        QCOMPARE(read, moved);
        int min_x = 5, min_y = 3;
        for (const Index& cell : cells) {
            min_x = std::min(min_x, cell.x);
            min_y = std::min(min_y, cell.y);
        }
        if (min_y == 0 && min_x <= 1)
            QCOMPARE(read, cells);
    }

    // Three turns, each with or without each mirror: all 12 orientations.
    for (unsigned size = 1; size <= 7; ++size) {
        for (TrianglePiece piece : TrianglePiece::generate_set(size)) {
            for (int turn = 0; turn < 3; ++turn) {
                piece.rotate(tazu::Piece::clockwise);
                for (int mirrors = 0; mirrors < 4; ++mirrors) {
                    TrianglePiece oriented = piece;
                    oriented.flip(mirrors & 1, mirrors & 2);
                    const IndexSet cells = oriented.index_list();
                    QCOMPARE(tazu::cells_from_text(tazu::text_of(cells, Grid::triangle)), cells);
                }
            }
        }
    }
}

void TestDrawings::named_boards_drawn_data()
{
    QTest::addColumn<IndexSet>("cells");
    QTest::addColumn<std::string>("text");

    QTest::newRow("hexagon 1") << TriangleGridBoard::hexagon(1).cells()
                               << std::string("###\n###\n");
    QTest::newRow("hexagon 2") << TriangleGridBoard::hexagon(2).cells()
                               << std::string("..#####.\n"
                                              ".#######\n"
                                              ".#######\n"
                                              "..#####.\n");
    QTest::newRow("triangle 3") << TriangleGridBoard::triangle(3).cells()
                                << std::string("..#..\n"
                                               ".###.\n"
                                               "#####\n");
    QTest::newRow("triangle 2") << TriangleGridBoard::triangle(2).cells()
                                << std::string("..#.\n"
                                               ".###\n");
    QTest::newRow("parallelogram 3 x 2") << TriangleGridBoard::parallelogram(3, 2).cells()
                                         << std::string(".######.\n"
                                                        "..######\n");
}

// The named shapes, drawn by hand; each reads back as the same cells.
void TestDrawings::named_boards_drawn()
{
    QFETCH(IndexSet, cells);
    QFETCH(std::string, text);
    QCOMPARE(tazu::text_of(cells, Grid::triangle), text);
    QCOMPARE(tazu::cells_from_text(text), cells);
}

void TestDrawings::streams()
{
    QCOMPARE(streamed(Index(1, -2)), std::string("(1, -2)"));
    QCOMPARE(streamed(Index(1, 2, 3)), std::string("(1, 2, 3)"));
    QCOMPARE(streamed(IndexSet()), std::string("{}"));
    QCOMPARE(streamed(IndexSet { { 1, 0 }, { 0, 0 } }), std::string("{(0, 0), (1, 0)}"));

    // A piece through its base: the down triangle lies at (1, 0), behind an empty column.
    const TrianglePiece down({ Index(3, 0) });
    QCOMPARE(streamed(static_cast<const tazu::Piece&>(down)), std::string(".#\n"));
    const TrianglePiece bar({ Index(0, 0), Index(1, 0), Index(2, 0) });
    QCOMPARE(streamed(bar), std::string("###\n"));

    const SquareGridBoard square(3, 2, { Index(1, 1) });
    QCOMPARE(streamed(static_cast<const tazu::Board&>(square)), std::string("###\n#.#\n"));
    QCOMPARE(streamed(TriangleGridBoard::hexagon(1)), std::string("###\n###\n"));
}

QTEST_APPLESS_MAIN(TestDrawings)
#include "test_drawings.moc"
