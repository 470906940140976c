#include "cubegridboard.h"
#include "cubepiece.h"
#include "drawing.h"
#include "hexgridboard.h"
#include "hexpiece.h"
#include "squaregridboard.h"
#include "test_support.h"
#include "trianglegridboard.h"
#include "trianglepiece.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using tazu::CellSet;
using tazu::CubeGridBoard;
using tazu::CubePiece;
using tazu::Grid;
using tazu::HexGridBoard;
using tazu::HexPiece;
using tazu::Index;
using tazu::IndexSet;
using tazu::SquareGridBoard;
using tazu::TriangleGridBoard;
using tazu::TrianglePiece;

using Labels = std::map<Index, char>;
using CellLabels = std::map<Index, char, tazu::CellOrder>;
Q_DECLARE_METATYPE(tazu::IndexSet)
Q_DECLARE_METATYPE(tazu::CellSet)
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
    void hex_round_trip();
    void named_boards_drawn_data();
    void named_boards_drawn();
    void layers_read_data();
    void layers_read();
    void layers_rejected_data();
    void layers_rejected();
    void layers_drawn_data();
    void layers_drawn();
    void layers_round_trip();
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

// Both sets, coordinates in order, for a failing comparison.
std::string both(const CellSet& found, const CellSet& expected)
{
    const auto listed = [](const CellSet& cells) {
        std::string text;
        for (const Index& cell : cells)
            text += " " + tazu::to_string(cell);
        return text;
    };
    return "found" + listed(found) + "; expected" + listed(expected);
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
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<IndexSet>("cells");

    QTest::newRow("empty") << std::string() << Grid::square << IndexSet();
    QTest::newRow("one cell") << std::string("#") << Grid::square << IndexSet { { 0, 0 } };
    // Character x of line y is cell (x, y).
    QTest::newRow("letters and digits") << std::string("aZ\n09") << Grid::square
                                        << IndexSet { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
    QTest::newRow("dots and spaces")
        << std::string(". #\n #.") << Grid::square << IndexSet { { 2, 0 }, { 1, 1 } };
    QTest::newRow("trailing spaces, final newline")
        << std::string("#  \n.#   \n") << Grid::square << IndexSet { { 0, 0 }, { 1, 1 } };
    QTest::newRow("blank lines are rows")
        << std::string("\n\n  #") << Grid::square << IndexSet { { 2, 2 } };
    QTest::newRow("windows line ends")
        << std::string("#.\r\n.#\r\n") << Grid::square << IndexSet { { 0, 0 }, { 1, 1 } };
    QTest::newRow("ragged lines") << std::string("#\n...#\n##") << Grid::square
                                  << IndexSet { { 0, 0 }, { 3, 1 }, { 0, 2 }, { 1, 2 } };

    // Hexagon (x, y) is character 2x + y of line y, x counted from the leftmost hexagon.
    const IndexSet seven { { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 0, 2 }, { 1, 2 } };
    QTest::newRow("hex: the hexagon of seven")
        << std::string(" # #\n# # #\n # #") << Grid::hex << seven;
    QTest::newRow("hex: the hexagon of seven with dots")
        << std::string(".#.#\n#.#.#\n.#.#") << Grid::hex << seven;
    QTest::newRow("hex: indented, the leftmost hexagon below")
        << std::string("   #\n  #") << Grid::hex << IndexSet { { 1, 0 }, { 0, 1 } };
    QTest::newRow("hex: one hexagon far right")
        << std::string("\n     a\n") << Grid::hex << IndexSet { { 0, 1 } };
    QTest::newRow("hex: a blank line, letters, two apart in a row")
        << std::string("a\n\n  B 7") << Grid::hex << IndexSet { { 0, 0 }, { 0, 2 }, { 1, 2 } };
    QTest::newRow("hex: windows line ends")
        << std::string("# #\r\n #\r\n") << Grid::hex << IndexSet { { 0, 0 }, { 1, 0 }, { 0, 1 } };
}

void TestDrawings::reads()
{
    QFETCH(std::string, text);
    QFETCH(Grid, grid);
    QFETCH(IndexSet, cells);
    QCOMPARE(tazu::cells_from_text(text, grid), cells);
    if (grid == Grid::square)
        QCOMPARE(tazu::cells_from_text(text), cells);

    // The labels are the cell characters in reading order, on the cells in reading order (by
    // row, then by x).
    std::vector<char> characters;
    for (const char c : text)
        if (c != '.' && c != ' ' && c != '\n' && c != '\r')
            characters.push_back(c);
    std::vector<Index> in_order(cells.begin(), cells.end());
    std::sort(in_order.begin(), in_order.end(),
        [](const Index& a, const Index& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    QCOMPARE(characters.size(), in_order.size());
    Labels expected;
    for (std::size_t i = 0; i < in_order.size(); ++i)
        expected[in_order[i]] = characters[i];
    QVERIFY(tazu::labels_from_text(text, grid) == expected);
    if (grid == Grid::square)
        QVERIFY(tazu::labels_from_text(text) == expected);
}

void TestDrawings::rejects_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<std::string>("message");

    QTest::newRow("on line 3") << std::string("##\n#.\n..#.%") << Grid::square
                               << std::string(
                                      "tazu::cells_from_text: line 3, column 5: unexpected '%'");
    QTest::newRow("first character")
        << std::string("-#") << Grid::square << std::string("line 1, column 1: unexpected '-'");
    QTest::newRow("after trailing spaces") << std::string("#  \n   *") << Grid::square
                                           << std::string("line 2, column 4: unexpected '*'");
    QTest::newRow("tab") << std::string("#\t#") << Grid::square
                         << std::string("line 1, column 2: unexpected byte 0x09");
    QTest::newRow("carriage return inside a line") << std::string(
        "#\r#") << Grid::square << std::string("line 1, column 2: unexpected byte 0x0D");
    QTest::newRow("not ASCII") << std::string("#\xC3\xA9") << Grid::square
                               << std::string("line 1, column 2: unexpected byte 0xC3");
    QTest::newRow("nul") << std::string("#\n#\0#", 5) << Grid::square
                         << std::string("line 2, column 2: unexpected byte 0x00");

    // The first hexagon fixes the columns that hold hexagons.
    const std::string between = " stands between two hexagons: each line's cells stand 2 columns "
                                "apart, each line one column right of the line above";
    QTest::newRow("hex: a hexagon right under another") << std::string(
        "#\n#") << Grid::hex << "tazu::cells_from_text: line 2, column 1: '#'" + between;
    QTest::newRow("hex: side by side in a line")
        << std::string("# #B") << Grid::hex << "line 1, column 4: 'B'" + between;
    QTest::newRow("hex: after dots and a blank line")
        << std::string(".#.\n\n...#a") << Grid::hex << "line 3, column 5: 'a'" + between;
    QTest::newRow("hex: unexpected character")
        << std::string(" # %") << Grid::hex << std::string("line 1, column 4: unexpected '%'");
}

void TestDrawings::rejects()
{
    QFETCH(std::string, text);
    QFETCH(Grid, grid);
    QFETCH(std::string, message);
    TAZU_EXPECT_THROW(tazu::cells_from_text(text, grid), std::invalid_argument, message);
    TAZU_EXPECT_THROW(tazu::labels_from_text(text, grid), std::invalid_argument,
        message.substr(message.find("line")));
    if (grid == Grid::square) {
        TAZU_EXPECT_THROW(tazu::cells_from_text(text), std::invalid_argument, message);
        TAZU_EXPECT_THROW(tazu::labels_from_text(text), std::invalid_argument,
            message.substr(message.find("line")));
    }

    // Where it is, as numbers too.
    try {
        tazu::cells_from_text(text, grid);
    } catch (const tazu::DrawingError& error) {
        const std::string place = "line " + std::to_string(error.line()) + ", column "
            + std::to_string(error.column()) + ": ";
        QVERIFY2(message.find(place) != std::string::npos, error.what());
        QVERIFY(message.find(error.fault()) != std::string::npos);
    }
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
    // Hexagons: spaces around and between them, a dot for a hexagon of the grid between two
    // drawn ones; every line as wide as the widest.
    QTest::newRow("hexagon of seven")
        << IndexSet { { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 0, 2 }, { 1, 2 } }
        << Grid::hex << std::string(" # # \n# # #\n # # \n");
    QTest::newRow("hexagons with a gap")
        << IndexSet { { 0, 0 }, { 2, 0 } } << Grid::hex << std::string("# . #\n");
    QTest::newRow("hexagons one below another")
        << IndexSet { { 0, 0 }, { 0, 1 } } << Grid::hex << std::string("# \n #\n");
    QTest::newRow("hexagon at negative places")
        << IndexSet { { -5, -3 } } << Grid::hex << std::string("#\n");
    QTest::newRow("hexagons, the leftmost below") << IndexSet { { 7, -1 }, { 6, 0 },
        { 4, 3 } } << Grid::hex << std::string("  #\n # \n   \n   \n#  \n");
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

    // Cubes: a plane grid's drawing has no layers; the cube grid's has, but not in an IndexSet.
    TAZU_EXPECT_THROW(tazu::text_of(CellSet { { 0, 0 }, { 0, 0, 1 } }, Grid::square),
        std::invalid_argument, "tazu::text_of: cell (0, 0, 1) has a z other than 0");
    TAZU_EXPECT_THROW(
        tazu::text_of(CellLabels { { { 0, 0 }, 'A' }, { { 0, 0, 1 }, '-' } }, Grid::cube),
        std::invalid_argument, "tazu::text_of: cell (0, 0, 1) is labelled '-'");
    // A cube on the layer z = 0 is named by its three coordinates too.
    TAZU_EXPECT_THROW(tazu::text_of(CellLabels { { { 0, 0 }, '-' } }, Grid::cube),
        std::invalid_argument, "tazu::text_of: cell (0, 0, 0) is labelled '-'");
    TAZU_EXPECT_THROW(tazu::text_of(CellSet { { -2147483647 - 1, 0, -2147483647 - 1 },
                                        { 2147483647, 0, 2147483647 } },
                          Grid::cube),
        std::length_error,
        "tazu::text_of: a drawing of 4294967296 layers of 1 rows of 4294967296 characters");
    for (const std::string text : { "#", "#\n-\n#" }) {
        TAZU_EXPECT_THROW(tazu::cells_from_text(text, Grid::cube), std::invalid_argument,
            "tazu::cells_from_text: the cube grid's cells differ in z");
        TAZU_EXPECT_THROW(tazu::labels_from_text(text, Grid::cube), std::invalid_argument,
            "tazu::labels_from_text: the cube grid's cells differ in z");
    }
    // A line of dashes is a marker on the cube grid alone.
    TAZU_EXPECT_THROW(tazu::cell_set_from_text("#\n-\n#", Grid::square), tazu::DrawingError,
        "line 2, column 1: unexpected '-'");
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

// Sets of hexagons read back moved so that the smallest x and y are 0: every set of a 4 x 3
// window, and every orientation of every polyhex up to 6 hexagons unchanged.
void TestDrawings::hex_round_trip()
{
    for (const IndexSet& cells : all_subsets(4, 3)) {
        const std::string text = tazu::text_of(cells, Grid::hex);
        int min_x = 4, min_y = 3;
        for (const Index& cell : cells) {
            min_x = std::min(min_x, cell.x);
            min_y = std::min(min_y, cell.y);
        }
        IndexSet expected;
        for (const Index& cell : cells)
            expected.insert(Index(cell, -min_x, -min_y, 0));
        QCOMPARE(tazu::cells_from_text(text, Grid::hex), expected);
    }
    for (unsigned size = 1; size <= 6; ++size)
        for (const HexPiece& piece : HexPiece::generate_set(size))
            for (const HexPiece& oriented : piece.orientations())
                QCOMPARE(tazu::cells_from_text(
                             tazu::text_of(oriented.index_list(), Grid::hex), Grid::hex),
                    oriented.index_list());
}

void TestDrawings::named_boards_drawn_data()
{
    QTest::addColumn<IndexSet>("cells");
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<std::string>("text");

    QTest::newRow("hexagon 1") << TriangleGridBoard::hexagon(1).cells() << Grid::triangle
                               << std::string("###\n###\n");
    QTest::newRow("hexagon 2") << TriangleGridBoard::hexagon(2).cells() << Grid::triangle
                               << std::string("..#####.\n"
                                              ".#######\n"
                                              ".#######\n"
                                              "..#####.\n");
    QTest::newRow("triangle 3") << TriangleGridBoard::triangle(3).cells() << Grid::triangle
                                << std::string("..#..\n"
                                               ".###.\n"
                                               "#####\n");
    QTest::newRow("triangle 2") << TriangleGridBoard::triangle(2).cells() << Grid::triangle
                                << std::string("..#.\n"
                                               ".###\n");
    QTest::newRow("parallelogram 3 x 2")
        << TriangleGridBoard::parallelogram(3, 2).cells() << Grid::triangle
        << std::string(".######.\n"
                       "..######\n");
    QTest::newRow("hex hexagon 2") << HexGridBoard::hexagon(2).cells() << Grid::hex
                                   << std::string(" # # \n"
                                                  "# # #\n"
                                                  " # # \n");
    QTest::newRow("hex hexagon 3") << HexGridBoard::hexagon(3).cells() << Grid::hex
                                   << std::string("  # # #  \n"
                                                  " # # # # \n"
                                                  "# # # # #\n"
                                                  " # # # # \n"
                                                  "  # # #  \n");
    QTest::newRow("hex triangle 3") << HexGridBoard::triangle(3).cells() << Grid::hex
                                    << std::string("  #  \n"
                                                   " # # \n"
                                                   "# # #\n");
    QTest::newRow("hex parallelogram 3 x 2")
        << HexGridBoard::parallelogram(3, 2).cells() << Grid::hex
        << std::string("# # # \n"
                       " # # #\n");
}

// The named shapes, drawn by hand; each reads back as the same cells.
void TestDrawings::named_boards_drawn()
{
    QFETCH(IndexSet, cells);
    QFETCH(Grid, grid);
    QFETCH(std::string, text);
    QCOMPARE(tazu::text_of(cells, grid), text);
    QCOMPARE(tazu::cells_from_text(text, grid), cells);
}

// The cube grid's layers: one after another, a line of '-' alone after each but the last.
void TestDrawings::layers_read_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<CellSet>("cells");

    const CellSet l_with_a_foot { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
    QTest::newRow("two layers") << std::string("##\n#.\n--\n#.\n") << l_with_a_foot;
    QTest::newRow("a marker of one dash, no final newline")
        << std::string("##\n#.\n-\n#") << l_with_a_foot;
    QTest::newRow("a long marker with trailing spaces")
        << std::string("##\n#.\n------   \n#.\n") << l_with_a_foot;
    QTest::newRow("windows line ends, the marker's too")
        << std::string("##\r\n#.\r\n--\r\n#.\r\n") << l_with_a_foot;
    QTest::newRow("letters, and a layer without cells keeps its z")
        << std::string("a.\n--\n..\n..\n--\n.Z\n") << CellSet { { 0, 0, 0 }, { 1, 0, 2 } };
    // Each layer counts its rows from y = 0, a blank line being a row.
    QTest::newRow("blank rows in a layer")
        << std::string("\n.#\n---\n#\n\n#") << CellSet { { 1, 1, 0 }, { 0, 0, 1 }, { 0, 2, 1 } };
    QTest::newRow("a marker first: the cells lie in layer 1")
        << std::string("--\n#") << CellSet { { 0, 0, 1 } };
    QTest::newRow("one layer") << std::string("###\n") << CellSet { { 0, 0 }, { 1, 0 }, { 2, 0 } };
    QTest::newRow("empty") << std::string() << CellSet();
}

void TestDrawings::layers_read()
{
    QFETCH(std::string, text);
    QFETCH(CellSet, cells);
    const CellSet read = tazu::cell_set_from_text(text, Grid::cube);
    QVERIFY2(read == cells, both(read, cells).c_str());

    // Each cell keeps its character.
    const CellLabels labels = tazu::cell_labels_from_text(text, Grid::cube);
    QCOMPARE(labels.size(), cells.size());
    std::string characters, expected;
    for (const auto& [cell, c] : labels) {
        QVERIFY(cells.count(cell) == 1);
        characters += c;
    }
    for (const char c : text)
        if (c != '.' && c != ' ' && c != '\n' && c != '\r' && c != '-')
            expected += c;
    std::sort(characters.begin(), characters.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(characters, expected);
}

void TestDrawings::layers_rejected_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("message");

    const std::string not_a_marker
        = " in a line that starts with '-': a layer marker is a line of '-' alone";
    QTest::newRow("a cell after the dashes") << std::string("##\n##\n--#\n##")
                                             << "tazu::cell_set_from_text: line 3, column 3: "
                                                "unexpected '#'"
            + not_a_marker;
    // Spaces may follow the dashes: the second run of dashes is the fault.
    QTest::newRow("dashes after a space")
        << std::string("#\n- -\n#") << "line 2, column 3: unexpected '-'" + not_a_marker;
    QTest::newRow("a tab after the dashes")
        << std::string("#\n--\t\n#") << "line 2, column 3: unexpected byte 0x09" + not_a_marker;
    QTest::newRow("a dot after the dashes, windows line ends")
        << std::string("#\r\n-.\r\n#") << "line 2, column 2: unexpected '.'" + not_a_marker;
    QTest::newRow("an indented marker")
        << std::string("#\n  --\n#") << std::string("line 2, column 3: unexpected '-'");
    QTest::newRow("a dash after cells")
        << std::string("#-\n--\n#") << std::string("line 1, column 2: unexpected '-'");
    QTest::newRow("a bad character in layer 2")
        << std::string("##\n##\n--\n#.\n.#%\n") << std::string("line 5, column 3: unexpected '%'");
    QTest::newRow("in layer 3, after a windows marker")
        << std::string("#\r\n-\r\n#\r\n-\r\n#*") << std::string("line 5, column 2: unexpected '*'");
}

void TestDrawings::layers_rejected()
{
    QFETCH(std::string, text);
    QFETCH(std::string, message);
    TAZU_EXPECT_THROW(tazu::cell_set_from_text(text, Grid::cube), tazu::DrawingError, message);
    TAZU_EXPECT_THROW(tazu::cell_labels_from_text(text, Grid::cube), tazu::DrawingError,
        message.substr(message.find("line")));
    try {
        tazu::cell_set_from_text(text, Grid::cube);
    } catch (const tazu::DrawingError& error) {
        const std::string place = "line " + std::to_string(error.line()) + ", column "
            + std::to_string(error.column()) + ": " + error.fault();
        QVERIFY2(message.find(place) != std::string::npos, error.what());
    }
}

void TestDrawings::layers_drawn_data()
{
    QTest::addColumn<CellSet>("cells");
    QTest::addColumn<std::string>("text");

    QTest::newRow("a box of two layers")
        << CubeGridBoard::box(3, 2, 2).cells() << std::string("###\n###\n---\n###\n###\n");
    QTest::newRow("one layer, no marker")
        << CellSet { { 0, 0, 5 }, { 1, 1, 5 } } << std::string("#.\n.#\n");
    // Every layer spans the box of all of them; a layer between without cells is drawn empty.
    QTest::newRow("away from the origin, a layer without cells")
        << CellSet { { 1, 1, 1 }, { 2, -1, 3 } }
        << std::string("..\n"
                       "..\n"
                       "#.\n"
                       "--\n"
                       "..\n"
                       "..\n"
                       "..\n"
                       "--\n"
                       ".#\n"
                       "..\n"
                       "..\n");
    QTest::newRow("the tetracube whose cubes all touch one")
        << CubePiece(CellSet { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }).index_list()
        << std::string("##\n#.\n--\n#.\n..\n");
}

void TestDrawings::layers_drawn()
{
    QFETCH(CellSet, cells);
    QFETCH(std::string, text);
    QCOMPARE(tazu::text_of(cells, Grid::cube), text);
}

// Sets of cubes read back moved so that the smallest x, y and z are 0: every set of a
// 2 x 2 x 3 window; and every orientation of every polycube up to 5 cubes unchanged, its
// labelled drawing too.
void TestDrawings::layers_round_trip()
{
    for (unsigned bits = 1; bits < (1u << 12); ++bits) {
        CellSet cells;
        for (int i = 0; i < 12; ++i)
            if (bits & (1u << i))
                cells.insert(Index(i % 2, i / 2 % 2, i / 4));
        Index least = *cells.begin();
        for (const Index& cell : cells)
            least = Index(
                std::min(least.x, cell.x), std::min(least.y, cell.y), std::min(least.z, cell.z));
        CellSet expected;
        for (const Index& cell : cells)
            expected.insert(Index(cell, -least.x, -least.y, -least.z));
        const CellSet read = tazu::cell_set_from_text(tazu::text_of(cells, Grid::cube), Grid::cube);
        QVERIFY2(read == expected, both(read, expected).c_str());
    }
    for (unsigned size = 1; size <= 5; ++size) {
        for (const CubePiece& piece : CubePiece::generate_set(size)) {
            for (const CubePiece& oriented : piece.orientations()) {
                const CellSet cells = oriented.index_list();
                const CellSet read
                    = tazu::cell_set_from_text(tazu::text_of(cells, Grid::cube), Grid::cube);
                QVERIFY2(read == cells, both(read, cells).c_str());
                CellLabels labels;
                char c = 'a';
                for (const Index& cell : cells)
                    labels[cell] = c++;
                QVERIFY(tazu::cell_labels_from_text(tazu::text_of(labels, Grid::cube), Grid::cube)
                    == labels);
            }
        }
    }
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

    // Hexagons through the base classes: the bee (a rhombus), and a board of three.
    const HexPiece bee({ Index(4, 4), Index(5, 4), Index(4, 5), Index(5, 5) });
    QCOMPARE(streamed(static_cast<const tazu::Piece&>(bee)), std::string("# # \n # #\n"));
    QCOMPARE(streamed(static_cast<const tazu::Board&>(HexGridBoard::triangle(2))),
        std::string(" # \n# #\n"));

    // Cubes as their layers: the piece normalized, the board as it lies.
    const CubePiece corner(CellSet { { 5, 5, 3 }, { 5, 5, 4 }, { 6, 5, 4 } });
    QCOMPARE(streamed(corner), std::string("#.\n--\n##\n"));
    QCOMPARE(streamed(CubeGridBoard(CellSet { { 0, 0, 0 }, { 1, 1, 1 } })),
        std::string("#.\n..\n--\n..\n.#\n"));
}

QTEST_APPLESS_MAIN(TestDrawings)
#include "test_drawings.moc"
