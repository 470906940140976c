// Our own tests of generate_set under each Freedom, on both grids: counts, and the properties of
// every piece checked against the independent models of grid_models.h.
#include "grid_models.h"
#include "squarepiece.h"
#include "test_support.h"
#include "trianglepiece.h"

#include <QTest>

#include <map>
#include <set>
#include <stdexcept>

using tazu::Freedom;
using tazu::Grid;
using tazu::Index;
using tazu::IndexSet;
using tazu::Piece;
using tazu::SquarePiece;
using tazu::TrianglePiece;

// Grid and Freedom travel through the data tables as QVariant values, so addColumn and QFETCH need
// them known as metatypes. The macro has to stand at global scope, ahead of the first use of
// either type in a column.
Q_DECLARE_METATYPE(tazu::Grid)
Q_DECLARE_METATYPE(tazu::Freedom)

class TestPieceSets : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests and finds a test's table by the suffix _data, so the
    // two names of a pair must change together.
    void counts_data();
    void counts();
    void generated_pieces_data();
    void generated_pieces();
    void kinds_agree_data();
    void kinds_agree();
    void polyiamond_equality();
    void size_limits_data();
    void size_limits();
};

namespace {

// The cells and orientation counts of generate_set(size, freedom) on the grid, in order.
struct GeneratedPiece {
    IndexSet cells;
    int orientation_count;
    // Kept beside the generated values so that a test can compare the two ways of making the same
    // piece.
    IndexSet rebuilt_cells; // through the public constructor
    int rebuilt_orientation_count;
};

// Feeds the piece's own cells back to the constructor. If generation stored cells or an
// orientation count that the constructor would not arrive at, the two halves of the result differ.
template <typename PieceType> GeneratedPiece described(const PieceType& piece)
{
    const IndexSet cells = piece.index_list();
    const PieceType rebuilt(cells);
    return { cells, piece.orientation_count(), rebuilt.index_list(), rebuilt.orientation_count() };
}

// Turns the two unrelated piece types into one, so the tests need no branch on the grid. The order
// of generate_set is kept, and generated_pieces relies on that.
std::vector<GeneratedPiece> generated(Grid grid, unsigned size, Freedom freedom)
{
    std::vector<GeneratedPiece> result;
    if (grid == Grid::square) {
        for (const SquarePiece& piece : SquarePiece::generate_set(size, freedom))
            result.push_back(described(piece));
    } else {
        for (const TrianglePiece& piece : TrianglePiece::generate_set(size, freedom))
            result.push_back(described(piece));
    }
    return result;
}

// How many of the model's symmetries (turns first) make the same piece under freedom.
int equivalences(Grid grid, Freedom freedom)
{
    // The result is the length of a prefix of all_images: fixed takes just the first image,
    // one-sided the turns, and free the turns and their mirrored counterparts. It holds only while
    // all_images lists the turns first.
    return freedom == Freedom::fixed    ? 1
        : freedom == Freedom::one_sided ? tazu::model::turns_of(grid)
                                        : 2 * tazu::model::turns_of(grid);
}

} // namespace

void TestPieceSets::counts_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<Freedom>("freedom");
    QTest::addColumn<unsigned>("size");
    QTest::addColumn<int>("count");

    // The position of a count is its size, so a list must start at size 0 and skip none.
    struct Sequence {
        Grid grid;
        Freedom freedom;
        std::vector<int> counts; // from size 0
    };
    // For example, entry 4 of the square one-sided list is 7: I, O and T once each, S and L twice
    // each with their mirror images. Fixed triangles start at 2 because a single cell pointing up
    // cannot be moved onto one pointing down without a turn.
    const Sequence sequences[] = {
        // OEIS A000988, A001168, A006534, A001420.
        { Grid::square, Freedom::one_sided,
            { 0, 1, 1, 2, 7, 18, 60, 196, 704, 2500, 9189, 33896 } },
        { Grid::square, Freedom::fixed, { 0, 1, 2, 6, 19, 63, 216, 760, 2725, 9910, 36446 } },
        { Grid::triangle, Freedom::one_sided, { 0, 1, 1, 1, 4, 6, 19, 43, 120, 307, 866, 2336 } },
        { Grid::triangle, Freedom::fixed, { 0, 2, 3, 6, 14, 36, 94, 250, 675, 1838, 5053 } },
    };
    // Size 0 gets a row too, expecting an empty set rather than an exception.
    for (const Sequence& sequence : sequences)
        for (unsigned size = 0; size < sequence.counts.size(); ++size)
            QTest::addRow("%s %s %u", to_string(sequence.grid).c_str(),
                to_string(sequence.freedom).c_str(), size)
                << sequence.grid << sequence.freedom << size << sequence.counts[size];
}

void TestPieceSets::counts()
{
    QFETCH(Grid, grid);
    QFETCH(Freedom, freedom);
    QFETCH(unsigned, size);
    QFETCH(int, count);

    // The size is taken inside each branch because the two vectors have different types and could
    // not share one conditional expression.
    const std::size_t made = grid == Grid::square
        ? SquarePiece::generate_set(size, freedom).size()
        : TrianglePiece::generate_set(size, freedom).size();
    QCOMPARE(int(made), count);
}

void TestPieceSets::generated_pieces_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<Freedom>("freedom");
    QTest::addColumn<unsigned>("size");

    // Size 0 is left out, as an empty set has no piece to check.
    for (const Grid grid : { Grid::square, Grid::triangle })
        for (const Freedom freedom : { Freedom::one_sided, Freedom::fixed })
            for (unsigned size = 1; size <= 8; ++size)
                QTest::addRow("%s %s %u", to_string(grid).c_str(), to_string(freedom).c_str(), size)
                    << grid << freedom << size;
    // The order of the free polyiamonds where the packed records' later fields decide it.
    for (unsigned size = 8; size <= 12; ++size)
        QTest::addRow("triangle free %u", size) << Grid::triangle << Freedom::free << size;
}

// Every piece: size cells, normalized, rebuilt alike by the public constructor, as many
// orientations as the plane shows, the smallest of the orientations that freedom allows,
// strictly after the piece before it, and no other piece the same under freedom.
void TestPieceSets::generated_pieces()
{
    QFETCH(Grid, grid);
    QFETCH(Freedom, freedom);
    QFETCH(unsigned, size);

    const std::vector<GeneratedPiece> set = generated(grid, size, freedom);
    // Holds one representative per class of pieces that are the same under freedom.
    std::set<IndexSet> classes;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const GeneratedPiece& piece = set[i];
        const IndexSet& cells = piece.cells;
        // A local, so the text behind the pointer given to QVERIFY2 stays alive through the whole
        // pass of the loop.
        const QByteArray shown = QByteArray::fromStdString(tazu::to_std_string(cells));
        QCOMPARE(cells.size(), std::size_t(size));
        QCOMPARE(tazu::model::normal_position(grid, cells), cells);
        QCOMPARE(piece.rebuilt_cells, cells);
        QCOMPARE(piece.rebuilt_orientation_count, piece.orientation_count);
        const std::vector<IndexSet> images = tazu::model::all_images(grid, cells);
        // Counts over all the images whatever the freedom, so a fixed or one-sided piece must
        // still report its full number of orientations.
        QCOMPARE(tazu::model::distinct(images, int(images.size())), piece.orientation_count);

        const int same = equivalences(grid, freedom);
        const std::vector<int> key = tazu::model::order_key(cells);
        // Starts at 1 to skip the first image, so for fixed nothing is compared. Equality is
        // allowed because a symmetric piece has several images with the same cells.
        for (int s = 1; s < same; ++s)
            QVERIFY2(key <= tazu::model::order_key(images[std::size_t(s)]), shown);
        if (i > 0)
            QVERIFY2(tazu::model::order_key(set[i - 1].cells) < key, shown);
        // Two pieces that are the same under freedom share their smallest image, so the second
        // insert would fail.
        QVERIFY2(classes.insert(tazu::model::smallest(images, same)).second, shown);
    }
}

void TestPieceSets::kinds_agree_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<unsigned>("size");
    for (const Grid grid : { Grid::square, Grid::triangle })
        for (const unsigned size : { 4u, 6u, 8u })
            QTest::addRow("%s %u", to_string(grid).c_str(), size) << grid << size;
}

// Of each free piece, the one-sided set holds its mirror images apart (two pieces unless it
// has a mirror symmetry) and the fixed set holds each of its orientations.
void TestPieceSets::kinds_agree()
{
    QFETCH(Grid, grid);
    QFETCH(unsigned, size);

    // The smallest of all the images, mirrored ones included, is the same for every orientation of
    // a piece and so serves as the key of its free shape.
    const auto shape_of = [grid](const IndexSet& cells) {
        const std::vector<IndexSet> images = tazu::model::all_images(grid, cells);
        return tazu::model::smallest(images, int(images.size()));
    };
    std::map<IndexSet, int> one_sided;
    for (const GeneratedPiece& piece : generated(grid, size, Freedom::one_sided))
        ++one_sided[shape_of(piece.cells)];
    std::map<IndexSet, int> fixed;
    for (const GeneratedPiece& piece : generated(grid, size, Freedom::fixed))
        ++fixed[shape_of(piece.cells)];

    const std::vector<GeneratedPiece> free = generated(grid, size, Freedom::free);
    // As many shapes as free pieces means that neither larger set splits or merges a free piece.
    QCOMPARE(one_sided.size(), free.size());
    QCOMPARE(fixed.size(), free.size());
    for (const GeneratedPiece& piece : free) {
        const std::vector<IndexSet> images = tazu::model::all_images(grid, piece.cells);
        // Orientations reached by turning alone. The L tetromino has 8 in all and 4 by turns, so 8
        // / 4 = 2 one-sided pieces; the T has 4 and 4, so 1.
        const int turns = tazu::model::distinct(images, tazu::model::turns_of(grid));
        const IndexSet shape = tazu::model::smallest(images, int(images.size()));
        // A shape absent from the map reads as 0 and fails here, since the expected number is at
        // least 1.
        QCOMPARE(one_sided[shape], piece.orientation_count / turns);
        QCOMPARE(fixed[shape], piece.orientation_count);
    }
}

// operator== on generated polyiamonds: pairs of different pieces differ (the 66 of size 8),
// and each piece of sizes 9 and 10 equals its turned and mirrored copies.
void TestPieceSets::polyiamond_equality()
{
    const std::vector<TrianglePiece> eight = TrianglePiece::generate_set(8);
    QCOMPARE(eight.size(), std::size_t(66));
    // Taking j below i visits each unordered pair once, 66 * 65 / 2 = 2145 pairs.
    for (std::size_t i = 0; i < eight.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            QVERIFY2(eight[i] != eight[j], tazu::to_std_string(eight[i].index_list()).c_str());

    // Four flip choices, one of them no flip, times two turns give 8 copies of each piece.
    for (const unsigned size : { 9u, 10u }) {
        for (const TrianglePiece& piece : TrianglePiece::generate_set(size)) {
            for (const bool vertical : { false, true }) {
                for (const bool horizontal : { false, true }) {
                    for (const Piece::Rotation turn :
                        { Piece::clockwise, Piece::counterclockwise }) {
                        // flip and rotate change the piece in place, so each combination starts
                        // from a fresh copy.
                        TrianglePiece copy(piece);
                        copy.flip(vertical, horizontal);
                        copy.rotate(turn);
                        QVERIFY2(copy == piece, tazu::to_std_string(piece.index_list()).c_str());
                    }
                }
            }
        }
    }
}

void TestPieceSets::size_limits_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<Freedom>("freedom");
    QTest::addColumn<unsigned>("largest");

    // The limits carry the u suffix because a value must have exactly the type of its column.
    QTest::newRow("square free") << Grid::square << Freedom::free << 14u;
    QTest::newRow("square one_sided") << Grid::square << Freedom::one_sided << 14u;
    QTest::newRow("square fixed") << Grid::square << Freedom::fixed << 13u;
    QTest::newRow("triangle free") << Grid::triangle << Freedom::free << 18u;
    QTest::newRow("triangle one_sided") << Grid::triangle << Freedom::one_sided << 17u;
    QTest::newRow("triangle fixed") << Grid::triangle << Freedom::fixed << 15u;
}

void TestPieceSets::size_limits()
{
    QFETCH(Grid, grid);
    QFETCH(Freedom, freedom);
    QFETCH(unsigned, largest);

    // The message names the refused size and the limit: for square fixed these are 14 and 13.
    const std::string expected = std::string("generate_set(") + std::to_string(largest + 1) + ", "
        + to_string(freedom) + "): the largest size is " + std::to_string(largest);
    if (grid == Grid::square) {
        QCOMPARE(SquarePiece::max_generated_size_for(freedom), largest);
        // Asks for just one size past the limit, so the test stays quick; the largest size itself
        // is not generated here.
        TAZU_EXPECT_THROW(
            SquarePiece::generate_set(largest + 1, freedom), std::length_error, expected);
    } else {
        QCOMPARE(TrianglePiece::max_generated_size_for(freedom), largest);
        TAZU_EXPECT_THROW(
            TrianglePiece::generate_set(largest + 1, freedom), std::length_error, expected);
    }
}

// No application object is created, as these tests need no event loop. The moc output is included
// after it because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_APPLESS_MAIN(TestPieceSets)
#include "test_piece_sets.moc"
