// Our own tests of generate_set (the enumeration of pieces) on each grid under each Freedom:
// the counts against OEIS, the sets against the brute force of oracle.h, and the properties of
// every piece: normalized, canonical, in the documented order, each class once.
#include "cubepiece.h"
#include "hexpiece.h"
#include "oracle.h"
#include "squarepiece.h"
#include "test_support.h"
#include "trianglepiece.h"

#include <QTest>

#include <climits> // UINT_MAX
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using tazu::CellSet;
using tazu::CubePiece;
using tazu::Freedom;
using tazu::Grid;
using tazu::HexPiece;
using tazu::IndexSet;
using tazu::SquarePiece;
using tazu::TrianglePiece;

Q_DECLARE_METATYPE(tazu::Grid)
Q_DECLARE_METATYPE(tazu::Freedom)

class TestGenerateSet : public QObject {
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
    void matches_brute_force_data();
    void matches_brute_force();
    void generated_pieces_data();
    void generated_pieces();
    void kinds_agree_data();
    void kinds_agree();
    void pentominoes_in_order();
    void trihexes_in_order();
    void size_limits_data();
    void size_limits();
    void polycube_counts_data();
    void polycube_counts();
    void polycubes_match_brute_force_data();
    void polycubes_match_brute_force();
};

namespace {

// A piece of generate_set(size, freedom) on the grid, as the tests look at it.
struct GeneratedPiece {
    IndexSet cells;
    int orientation_count;
    IndexSet rebuilt_cells; // through the public constructor
    int rebuilt_orientation_count;
};

template <typename PieceType> GeneratedPiece described(const PieceType& piece)
{
    const IndexSet cells = piece.index_list();
    const PieceType rebuilt(cells);
    return { cells, piece.orientation_count(), rebuilt.index_list(), rebuilt.orientation_count() };
}

std::vector<GeneratedPiece> generated(Grid grid, unsigned size, Freedom freedom)
{
    std::vector<GeneratedPiece> result;
    if (grid == Grid::square) {
        for (const SquarePiece& piece : SquarePiece::generate_set(size, freedom))
            result.push_back(described(piece));
    } else if (grid == Grid::triangle) {
        for (const TrianglePiece& piece : TrianglePiece::generate_set(size, freedom))
            result.push_back(described(piece));
    } else {
        for (const HexPiece& piece : HexPiece::generate_set(size, freedom))
            result.push_back(described(piece));
    }
    return result;
}

// How many of the oracle's symmetries (turns first) make the same piece under freedom.
int equivalences(Grid grid, Freedom freedom)
{
    return freedom == Freedom::fixed    ? 1
        : freedom == Freedom::one_sided ? tazu::model::turns_of(grid)
                                        : 2 * tazu::model::turns_of(grid);
}

const Freedom all_freedoms[] = { Freedom::free, Freedom::one_sided, Freedom::fixed };
const Grid all_grids[] = { Grid::square, Grid::triangle, Grid::hex };

} // namespace

void TestGenerateSet::counts_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<Freedom>("freedom");
    QTest::addColumn<unsigned>("size");
    QTest::addColumn<int>("count");
    // Of a free set: the orientations of all its pieces, the fixed pieces (-1 elsewhere).
    QTest::addColumn<int>("orientations");

    struct Sequence {
        Grid grid;
        Freedom freedom;
        std::vector<int> counts; // from size 0
    };
    // Free: OEIS A000105 (square), A000577 (triangle), A000228 (hexagon). One-sided: A000988,
    // A006534, A006535. Fixed: A001168, A001420, A001207; these are also the orientations of the
    // free pieces.
    const std::vector<int> square_fixed { 0, 1, 2, 6, 19, 63, 216, 760, 2725, 9910, 36446, 135268 };
    const std::vector<int> triangle_fixed { 0, 2, 3, 6, 14, 36, 94, 250, 675, 1838, 5053, 14016,
        39169 };
    const std::vector<int> hex_fixed { 0, 1, 3, 11, 44, 186, 814, 3652, 16689, 77359, 362671 };
    const Sequence sequences[] = {
        { Grid::square, Freedom::free, { 0, 1, 1, 2, 5, 12, 35, 108, 369, 1285, 4655, 17073 } },
        { Grid::square, Freedom::one_sided,
            { 0, 1, 1, 2, 7, 18, 60, 196, 704, 2500, 9189, 33896 } },
        // Up to 10: larger fixed sets take long in a Debug build.
        { Grid::square, Freedom::fixed,
            std::vector<int>(square_fixed.begin(), square_fixed.begin() + 11) },
        { Grid::triangle, Freedom::free, { 0, 1, 1, 1, 3, 4, 12, 24, 66, 160, 448, 1186, 3334 } },
        { Grid::triangle, Freedom::one_sided, { 0, 1, 1, 1, 4, 6, 19, 43, 120, 307, 866, 2336 } },
        { Grid::triangle, Freedom::fixed,
            std::vector<int>(triangle_fixed.begin(), triangle_fixed.begin() + 11) },
        { Grid::hex, Freedom::free, { 0, 1, 1, 3, 7, 22, 82, 333, 1448, 6572, 30490 } },
        { Grid::hex, Freedom::one_sided, { 0, 1, 1, 3, 10, 33, 147, 620, 2821, 12942, 60639 } },
        // Up to 9, for the time of a Debug build: the slow test has the largest.
        { Grid::hex, Freedom::fixed, std::vector<int>(hex_fixed.begin(), hex_fixed.begin() + 10) },
    };
    for (const Sequence& sequence : sequences) {
        const std::vector<int>& fixed = sequence.grid == Grid::square ? square_fixed
            : sequence.grid == Grid::triangle                         ? triangle_fixed
                                                                      : hex_fixed;
        for (unsigned size = 0; size < sequence.counts.size(); ++size)
            QTest::addRow("%s %s %u", to_string(sequence.grid).c_str(),
                to_string(sequence.freedom).c_str(), size)
                << sequence.grid << sequence.freedom << size << sequence.counts[size]
                << (sequence.freedom == Freedom::free ? fixed[size] : -1);
    }
}

void TestGenerateSet::counts()
{
    QFETCH(Grid, grid);
    QFETCH(Freedom, freedom);
    QFETCH(unsigned, size);
    QFETCH(int, count);
    QFETCH(int, orientations);

    const std::vector<GeneratedPiece> set = generated(grid, size, freedom);
    QCOMPARE(int(set.size()), count);
    if (orientations < 0)
        return;
    int total = 0;
    for (const GeneratedPiece& piece : set)
        total += piece.orientation_count;
    QCOMPARE(total, orientations);
}

void TestGenerateSet::matches_brute_force_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<Freedom>("freedom");
    for (const Grid grid : all_grids)
        for (const Freedom freedom : all_freedoms)
            QTest::addRow("%s %s", to_string(grid).c_str(), to_string(freedom).c_str())
                << grid << freedom;
}

// Up to 8 cells, the classes of the pieces generated are those of the oracle's fixed pieces,
// grown cell by cell: the same set, not only as many.
void TestGenerateSet::matches_brute_force()
{
    QFETCH(Grid, grid);
    QFETCH(Freedom, freedom);

    const int same = equivalences(grid, freedom);
    const auto class_of = [&](const IndexSet& cells) {
        return tazu::model::smallest(tazu::model::all_images(grid, cells), same);
    };
    const std::vector<std::set<IndexSet>> fixed = tazu::model::fixed_pieces(grid, 8);
    for (unsigned size = 1; size <= 8; ++size) {
        std::set<IndexSet> expected;
        for (const IndexSet& cells : fixed[size])
            expected.insert(class_of(cells));
        std::set<IndexSet> made;
        for (const GeneratedPiece& piece : generated(grid, size, freedom))
            made.insert(class_of(piece.cells));
        QCOMPARE(made, expected);
    }
}

void TestGenerateSet::generated_pieces_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<Freedom>("freedom");
    QTest::addColumn<unsigned>("size");

    for (const Grid grid : all_grids)
        for (const Freedom freedom : all_freedoms)
            for (unsigned size = 1; size <= 8; ++size)
                QTest::addRow("%s %s %u", to_string(grid).c_str(), to_string(freedom).c_str(), size)
                    << grid << freedom << size;
    QTest::addRow("square free 9") << Grid::square << Freedom::free << 9u;
    // The order of the free polyiamonds where the packed records' later fields decide it.
    for (unsigned size = 9; size <= 12; ++size)
        QTest::addRow("triangle free %u", size) << Grid::triangle << Freedom::free << size;
}

// Every piece: size cells, normalized, rebuilt alike by the public constructor, as many
// orientations as the plane shows, the smallest of the orientations that freedom allows,
// strictly after the piece before it, and no other piece the same under freedom; the same
// list again on a second call.
void TestGenerateSet::generated_pieces()
{
    QFETCH(Grid, grid);
    QFETCH(Freedom, freedom);
    QFETCH(unsigned, size);

    const std::vector<GeneratedPiece> set = generated(grid, size, freedom);
    const std::vector<GeneratedPiece> again = generated(grid, size, freedom);
    QCOMPARE(again.size(), set.size());
    std::set<IndexSet> classes;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const GeneratedPiece& piece = set[i];
        const IndexSet& cells = piece.cells;
        const QByteArray shown = QByteArray::fromStdString(tazu::to_std_string(cells));
        QCOMPARE(again[i].cells, cells);
        QCOMPARE(cells.size(), std::size_t(size));
        QCOMPARE(tazu::model::normal_position(grid, cells), cells);
        QCOMPARE(piece.rebuilt_cells, cells);
        QCOMPARE(piece.rebuilt_orientation_count, piece.orientation_count);
        const std::vector<IndexSet> images = tazu::model::all_images(grid, cells);
        QCOMPARE(tazu::model::distinct(images, int(images.size())), piece.orientation_count);

        const int same = equivalences(grid, freedom);
        const std::vector<int> key = tazu::model::order_key(cells);
        for (int s = 1; s < same; ++s)
            QVERIFY2(key <= tazu::model::order_key(images[std::size_t(s)]), shown);
        if (i > 0)
            QVERIFY2(tazu::model::order_key(set[i - 1].cells) < key, shown);
        QVERIFY2(classes.insert(tazu::model::smallest(images, same)).second, shown);
    }
}

void TestGenerateSet::kinds_agree_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<unsigned>("size");
    for (const Grid grid : all_grids)
        for (const unsigned size : { 4u, 6u, 8u })
            QTest::addRow("%s %u", to_string(grid).c_str(), size) << grid << size;
}

// Of each free piece, the one-sided set holds its mirror images apart (two pieces unless it
// has a mirror symmetry) and the fixed set holds each of its orientations.
void TestGenerateSet::kinds_agree()
{
    QFETCH(Grid, grid);
    QFETCH(unsigned, size);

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
    QCOMPARE(one_sided.size(), free.size());
    QCOMPARE(fixed.size(), free.size());
    for (const GeneratedPiece& piece : free) {
        const std::vector<IndexSet> images = tazu::model::all_images(grid, piece.cells);
        const int turns = tazu::model::distinct(images, tazu::model::turns_of(grid));
        const IndexSet shape = tazu::model::smallest(images, int(images.size()));
        QCOMPARE(one_sided[shape], piece.orientation_count / turns);
        QCOMPARE(fixed[shape], piece.orientation_count);
    }
}

// The documented order, shown on the pentominoes.
void TestGenerateSet::pentominoes_in_order()
{
    const std::vector<std::pair<const char*, IndexSet>> expected {
        { "I", { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 } } },
        { "L", { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 2, 0 }, { 3, 0 } } },
        { "Y", { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 2, 0 }, { 3, 0 } } },
        { "P", { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 }, { 2, 0 } } },
        { "U", { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 2, 0 }, { 2, 1 } } },
        { "N", { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 1 }, { 3, 1 } } },
        { "V", { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 0 }, { 2, 0 } } },
        { "T", { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 1, 2 }, { 2, 0 } } },
        { "Z", { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 1, 2 }, { 2, 2 } } },
        { "F", { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 1, 2 }, { 2, 1 } } },
        { "W", { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 2, 1 }, { 2, 2 } } },
        { "X", { { 0, 1 }, { 1, 0 }, { 1, 1 }, { 1, 2 }, { 2, 1 } } },
    };
    const std::vector<SquarePiece> set = SquarePiece::generate_set(5);
    QCOMPARE(set.size(), expected.size());
    for (std::size_t i = 0; i < set.size(); ++i)
        QVERIFY2(set[i].index_list() == expected[i].second, expected[i].first);
}

// The documented order on the hexagon grid, worked out by hand for the trihexes: the bar spans
// one row; the triangle and the bent one span two, two hexagons over one, and the triangle's
// cells come first ((0, 1) before (1, 0)). The bent one's other orientation with two hexagons on
// top, {(0, 1) (1, 0) (2, 0)}, comes after {(0, 0) (1, 0) (1, 1)}. Their orientations: 3, 2, 6.
void TestGenerateSet::trihexes_in_order()
{
    const std::vector<std::pair<IndexSet, int>> expected {
        { { { 0, 0 }, { 1, 0 }, { 2, 0 } }, 3 },
        { { { 0, 0 }, { 0, 1 }, { 1, 0 } }, 2 },
        { { { 0, 0 }, { 1, 0 }, { 1, 1 } }, 6 },
    };
    const std::vector<HexPiece> set = HexPiece::generate_set(3);
    QCOMPARE(set.size(), expected.size());
    for (std::size_t i = 0; i < set.size(); ++i) {
        QCOMPARE(set[i].index_list(), expected[i].first);
        QCOMPARE(set[i].orientation_count(), expected[i].second);
    }
}

void TestGenerateSet::size_limits_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<Freedom>("freedom");
    QTest::addColumn<unsigned>("largest");
    QTest::addColumn<unsigned>("size"); // asked for, above the largest

    const std::pair<const char*, std::pair<Grid, std::pair<Freedom, unsigned>>> limits[] = {
        { "square free", { Grid::square, { Freedom::free, 14u } } },
        { "square one_sided", { Grid::square, { Freedom::one_sided, 14u } } },
        { "square fixed", { Grid::square, { Freedom::fixed, 13u } } },
        { "triangle free", { Grid::triangle, { Freedom::free, 18u } } },
        { "triangle one_sided", { Grid::triangle, { Freedom::one_sided, 17u } } },
        { "triangle fixed", { Grid::triangle, { Freedom::fixed, 15u } } },
        { "hex free", { Grid::hex, { Freedom::free, 12u } } },
        { "hex one_sided", { Grid::hex, { Freedom::one_sided, 12u } } },
        { "hex fixed", { Grid::hex, { Freedom::fixed, 11u } } },
        { "cube free", { Grid::cube, { Freedom::free, 11u } } },
        { "cube one_sided", { Grid::cube, { Freedom::one_sided, 11u } } },
        { "cube fixed", { Grid::cube, { Freedom::fixed, 9u } } },
    };
    for (const auto& [name, limit] : limits) {
        const auto [freedom, largest] = limit.second;
        QTest::addRow("%s, one more", name) << limit.first << freedom << largest << largest + 1;
        QTest::addRow("%s, UINT_MAX", name) << limit.first << freedom << largest << UINT_MAX;
    }
}

void TestGenerateSet::size_limits()
{
    QFETCH(Grid, grid);
    QFETCH(Freedom, freedom);
    QFETCH(unsigned, largest);
    QFETCH(unsigned, size);

    const char* piece_class = grid == Grid::square ? "SquarePiece"
        : grid == Grid::triangle                   ? "TrianglePiece"
        : grid == Grid::hex                        ? "HexPiece"
                                                   : "CubePiece";
    const std::string expected = std::string("tazu::") + piece_class + "::generate_set("
        + std::to_string(size) + ", " + to_string(freedom) + "): the largest size is "
        + std::to_string(largest);
    if (grid == Grid::square) {
        QCOMPARE(SquarePiece::max_generated_size_for(freedom), largest);
        TAZU_EXPECT_THROW(SquarePiece::generate_set(size, freedom), std::length_error, expected);
    } else if (grid == Grid::triangle) {
        QCOMPARE(TrianglePiece::max_generated_size_for(freedom), largest);
        TAZU_EXPECT_THROW(TrianglePiece::generate_set(size, freedom), std::length_error, expected);
    } else if (grid == Grid::hex) {
        QCOMPARE(HexPiece::max_generated_size_for(freedom), largest);
        TAZU_EXPECT_THROW(HexPiece::generate_set(size, freedom), std::length_error, expected);
    } else {
        QCOMPARE(CubePiece::max_generated_size_for(freedom), largest);
        TAZU_EXPECT_THROW(CubePiece::generate_set(size, freedom), std::length_error, expected);
    }
    // The free set's own overload says the same.
    if (freedom == Freedom::free && grid == Grid::square)
        TAZU_EXPECT_THROW(SquarePiece::generate_set(size), std::length_error, expected);
    if (freedom == Freedom::free && grid == Grid::triangle)
        TAZU_EXPECT_THROW(TrianglePiece::generate_set(size), std::length_error, expected);
    if (freedom == Freedom::free && grid == Grid::hex)
        TAZU_EXPECT_THROW(HexPiece::generate_set(size), std::length_error, expected);
}

void TestGenerateSet::polycube_counts_data()
{
    QTest::addColumn<Freedom>("freedom");
    QTest::addColumn<unsigned>("size");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("orientations"); // of a free set: the fixed pieces (-1 elsewhere)

    // OEIS A038119 (free), A000162 (one-sided), A001931 (fixed), from size 0; the larger sizes
    // are in the slow test.
    const std::vector<int> free { 0, 1, 1, 2, 7, 23, 112, 607, 3811 };
    const std::vector<int> one_sided { 0, 1, 1, 2, 8, 29, 166, 1023, 6922 };
    const std::vector<int> fixed { 0, 1, 3, 15, 86, 534, 3481, 23502, 162913 };
    for (unsigned size = 0; size < free.size(); ++size) {
        QTest::addRow("free %u", size) << Freedom::free << size << free[size] << fixed[size];
        QTest::addRow("one_sided %u", size) << Freedom::one_sided << size << one_sided[size] << -1;
        if (size < 8)
            QTest::addRow("fixed %u", size) << Freedom::fixed << size << fixed[size] << -1;
    }
}

void TestGenerateSet::polycube_counts()
{
    QFETCH(Freedom, freedom);
    QFETCH(unsigned, size);
    QFETCH(int, count);
    QFETCH(int, orientations);

    const std::vector<CubePiece> set = CubePiece::generate_set(size, freedom);
    QCOMPARE(int(set.size()), count);
    if (orientations < 0)
        return;
    int total = 0;
    for (const CubePiece& piece : set)
        total += piece.orientation_count();
    QCOMPARE(total, orientations);
}

void TestGenerateSet::polycubes_match_brute_force_data()
{
    QTest::addColumn<Freedom>("freedom");
    QTest::addColumn<int>("largest");
    for (const Freedom freedom : all_freedoms)
        QTest::addRow("%s", to_string(freedom).c_str()) << freedom << 6;
}

// The oracle's fixed polycubes, each in its smallest orientation under the rotations (and
// mirrors) that freedom allows by the documented key, sorted by that key: generate_set gives
// exactly these cubes in this order, each with as many orientations as the oracle sees.
void TestGenerateSet::polycubes_match_brute_force()
{
    QFETCH(Freedom, freedom);
    QFETCH(int, largest);

    std::vector<tazu::model::Matrix3> allowed;
    for (const tazu::model::Matrix3& m : tazu::model::signed_permutations())
        if (freedom == Freedom::free
            || (freedom == Freedom::one_sided && tazu::model::determinant(m) == 1)
            || m == tazu::model::Matrix3 { { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } } })
            allowed.push_back(m);
    const auto fixed = tazu::model::fixed_polycubes(largest);
    for (int size = 1; size <= largest; ++size) {
        std::map<std::vector<int>, CellSet> expected;
        for (const auto& entry : fixed[std::size_t(size)]) {
            std::vector<int> smallest;
            CellSet canonical;
            for (const tazu::model::Matrix3& m : allowed) {
                const CellSet image = tazu::model::cube_image(m, entry.second);
                std::vector<int> key = tazu::model::cube_order_key(image);
                if (smallest.empty() || key < smallest) {
                    smallest = std::move(key);
                    canonical = image;
                }
            }
            expected.emplace(smallest, canonical);
        }
        const std::vector<CubePiece> set = CubePiece::generate_set(unsigned(size), freedom);
        QCOMPARE(set.size(), expected.size());
        auto next = expected.begin();
        for (const CubePiece& piece : set) {
            const CellSet& cubes = (next++)->second;
            QCOMPARE(piece.index_list(), cubes);
            QCOMPARE(piece.orientation_count(), tazu::model::cube_orientations(cubes, true));
        }
    }
}

QTEST_APPLESS_MAIN(TestGenerateSet)
#include "test_generate_set.moc"
