// The library's one vocabulary: how it writes a cell, names its enums, and raises its errors.

#include "drawing.h"
#include "error.h"
#include "grid.h"
#include "index.h"
#include "piece.h"
#include "puzzle.h"
#include "squaregridboard.h"
#include "squarepiece.h"
#include "trianglegridboard.h"

#include <QTest>

#include <climits> // INT_MAX, INT_MIN
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

using tazu::Freedom;
using tazu::Grid;
using tazu::Index;

using Throw = std::function<void()>;
Q_DECLARE_METATYPE(Grid)
Q_DECLARE_METATYPE(Index)
Q_DECLARE_METATYPE(Throw)
Q_DECLARE_METATYPE(std::string)

class TestNames : public QObject {
    Q_OBJECT

private slots:
    void cell_text_data();
    void cell_text();
    void cell_text_on_a_grid_data();
    void cell_text_on_a_grid();
    void grid_names();
    void freedom_names();
    void names_refused_data();
    void names_refused();
    void library_errors_data();
    void library_errors();
    void drawing_error();
};

void TestNames::cell_text_data()
{
    QTest::addColumn<Index>("cell");
    QTest::addColumn<std::string>("text");

    QTest::newRow("origin") << Index(0, 0) << std::string("(0, 0)");
    QTest::newRow("negative") << Index(3, -7) << std::string("(3, -7)");
    QTest::newRow("z shown") << Index(1, 2, -3) << std::string("(1, 2, -3)");
    QTest::newRow("only z") << Index(0, 0, 1) << std::string("(0, 0, 1)");
    QTest::newRow("ends of the range") << Index(INT_MIN, INT_MAX, INT_MIN)
                                       << std::string("(-2147483648, 2147483647, -2147483648)");
}

void TestNames::cell_text()
{
    QFETCH(Index, cell);
    QFETCH(std::string, text);

    QCOMPARE(to_string(cell), text);
    std::ostringstream written;
    written << cell;
    QCOMPARE(written.str(), text);
}

// On a grid, a cube shows all three coordinates, z = 0 too; a plane grid's cell shows two, and
// a cell off its plane its z as well.
void TestNames::cell_text_on_a_grid_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<Index>("cell");
    QTest::addColumn<std::string>("text");

    QTest::newRow("square") << Grid::square << Index(2, -1) << std::string("(2, -1)");
    QTest::newRow("triangle off the plane")
        << Grid::triangle << Index(1, 0, 2) << std::string("(1, 0, 2)");
    QTest::newRow("hex") << Grid::hex << Index(0, 0) << std::string("(0, 0)");
    QTest::newRow("cube at z = 0") << Grid::cube << Index(0, 0) << std::string("(0, 0, 0)");
    QTest::newRow("cube above") << Grid::cube << Index(2, 0, -1) << std::string("(2, 0, -1)");
    QTest::newRow("cube at the ends of the range")
        << Grid::cube << Index(INT_MIN, INT_MAX, 0) << std::string("(-2147483648, 2147483647, 0)");
}

void TestNames::cell_text_on_a_grid()
{
    QFETCH(Grid, grid);
    QFETCH(Index, cell);
    QFETCH(std::string, text);

    QCOMPARE(to_string(grid, cell), text);
}

void TestNames::grid_names()
{
    const std::vector<std::pair<Grid, std::string>> table = { { Grid::square, "square" },
        { Grid::triangle, "triangle" }, { Grid::hex, "hex" }, { Grid::cube, "cube" } };
    std::vector<std::string> names;
    for (const auto& [grid, name] : table) {
        QCOMPARE(to_string(grid), name);
        QVERIFY(tazu::grid_named(name) == grid);
        QVERIFY(!tazu::freedom_named(name));
        names.push_back(name);
    }
    QCOMPARE(tazu::grid_names(), names);
}

void TestNames::freedom_names()
{
    const std::vector<std::pair<Freedom, std::string>> table = {
        { Freedom::free, "free" },
        { Freedom::one_sided, "one-sided" },
        { Freedom::fixed, "fixed" },
    };
    std::vector<std::string> names;
    for (const auto& [freedom, name] : table) {
        QCOMPARE(to_string(freedom), name);
        QVERIFY(tazu::freedom_named(name) == freedom);
        QVERIFY(!tazu::grid_named(name));
        names.push_back(name);
    }
    QCOMPARE(tazu::freedom_names(), names);
}

void TestNames::names_refused_data()
{
    QTest::addColumn<std::string>("name");

    QTest::newRow("empty") << std::string();
    QTest::newRow("capital") << std::string("Square");
    QTest::newRow("trailing space") << std::string("free ");
    QTest::newRow("prefix") << std::string("tri");
    QTest::newRow("C++ spelling") << std::string("one_sided");
    QTest::newRow("unknown") << std::string("hexagonal");
}

void TestNames::names_refused()
{
    QFETCH(std::string, name);

    QVERIFY(!tazu::grid_named(name));
    QVERIFY(!tazu::freedom_named(name));
}

namespace {

// Whether call throws something that `catch (const Caught&)` takes.
template <typename Caught> bool caught_as(const Throw& call)
{
    try {
        call();
    } catch (const Caught&) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

} // namespace

void TestNames::library_errors_data()
{
    QTest::addColumn<Throw>("call");
    QTest::addColumn<QString>("standard");
    QTest::addColumn<std::string>("where");
    QTest::addColumn<std::string>("problem");

    QTest::newRow("piece") << Throw([] { tazu::SquarePiece(tazu::IndexSet {}); })
                           << "invalid_argument" << std::string("tazu::SquarePiece")
                           << std::string("a piece needs at least one square");
    QTest::newRow("named board") << Throw([] { tazu::TriangleGridBoard::hexagon(0); })
                                 << "invalid_argument"
                                 << std::string("tazu::TriangleGridBoard::hexagon")
                                 << std::string("side is 0, the board would have no triangles");
    QTest::newRow("board cells") << Throw([] { tazu::SquareGridBoard(4097, 4096).cells(); })
                                 << "length_error" << std::string("tazu::SquareGridBoard::cells")
                                 << std::string("16781312 cells, more than 16777216");
    QTest::newRow("where with arguments")
        << Throw([] { tazu::SquarePiece::generate_set(15, Freedom::one_sided); }) << "length_error"
        << std::string("tazu::SquarePiece::generate_set(15, one-sided)")
        << std::string("the largest size is 14; larger sets do not fit in memory");
    QTest::newRow("offset") << Throw([] {
        tazu::SquarePiece(tazu::IndexSet { { 0, 0 }, { 1, 0 } }).index_list(Index(INT_MAX, 0));
    }) << "out_of_range" << std::string("tazu::Piece::index_list")
                            << std::string("offset (2147483647, 0) moves a cell out of range");
    // Thrown by the solver's library, whose type information is the core library's.
    QTest::newRow("solver") << Throw([] {
        tazu::Puzzle(tazu::SquareGridBoard(2, 2)).set_part(2, 2);
    }) << "invalid_argument" << std::string("tazu::Puzzle::set_part(2, 2)")
                            << std::string(
                                   "the index must be below the count, and the count above 0");
}

void TestNames::library_errors()
{
    QFETCH(Throw, call);
    QFETCH(QString, standard);
    QFETCH(std::string, where);
    QFETCH(std::string, problem);

    // As the standard type, as the library's alias of it, and as neither other standard type.
    if (standard == "invalid_argument") {
        QVERIFY(caught_as<std::invalid_argument>(call));
        QVERIFY(caught_as<tazu::InvalidArgument>(call));
        QVERIFY(!caught_as<std::length_error>(call));
    } else if (standard == "length_error") {
        QVERIFY(caught_as<std::length_error>(call));
        QVERIFY(caught_as<tazu::LengthError>(call));
        QVERIFY(!caught_as<std::out_of_range>(call));
    } else {
        QCOMPARE(standard, QString("out_of_range"));
        QVERIFY(caught_as<std::out_of_range>(call));
        QVERIFY(caught_as<tazu::OutOfRange>(call));
        QVERIFY(!caught_as<std::invalid_argument>(call));
    }

    // As tazu::Error, split; and the same object found from the standard exception.
    try {
        call();
        QFAIL("threw nothing");
    } catch (const tazu::Error& error) {
        QCOMPARE(error.where(), where);
        QCOMPARE(error.problem(), problem);
        QCOMPARE(std::string(error.what()), where + ": " + problem);
        const auto* as_standard = dynamic_cast<const std::exception*>(&error);
        QVERIFY(as_standard != nullptr);
        QCOMPARE(as_standard->what(), error.what());
    }
    try {
        call();
    } catch (const std::exception& error) {
        const auto* as_error = dynamic_cast<const tazu::Error*>(&error);
        QVERIFY(as_error != nullptr);
        QCOMPARE(as_error->problem(), problem);
    }
}

void TestNames::drawing_error()
{
    try {
        tazu::cells_from_text("##\n#.\n.%");
        QFAIL("threw nothing");
    } catch (const tazu::Error& error) {
        const auto* drawing = dynamic_cast<const tazu::DrawingError*>(&error);
        QVERIFY(drawing != nullptr);
        QVERIFY(dynamic_cast<const std::invalid_argument*>(&error) != nullptr);
        QCOMPARE(error.where(), std::string("tazu::cells_from_text"));
        QCOMPARE(error.problem(), std::string("line 3, column 2: unexpected '%'"));
        QCOMPARE(std::string(drawing->fault()), std::string("unexpected '%'"));
        QCOMPARE(drawing->line(), std::int64_t(3));
        QCOMPARE(drawing->column(), std::int64_t(2));
        // A copy, as a catch by value makes, keeps the split.
        const tazu::DrawingError copy = *drawing;
        QCOMPARE(copy.problem(), error.problem());
        QCOMPARE(std::string(copy.fault()), std::string("unexpected '%'"));
    }
}

QTEST_APPLESS_MAIN(TestNames)
#include "test_names.moc"
