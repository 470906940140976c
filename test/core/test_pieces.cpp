// Our own tests of the pieces (piece.h, squarepiece.h, trianglepiece.h, hexpiece.h): construction,
// turns and mirrors, orientations, equality, order, offsets, copies and moves. Each table has a
// grid column, so that a grid adds rows; the independent oracle of oracle.h checks every
// orientation of every piece up to 8 cells (7 hexagons). CubePiece, which turns about three
// axes, has its own tables, checked against the oracle's signed permutation matrices.
#include "cubepiece.h"
#include "drawing.h"
#include "hexpiece.h"
#include "oracle.h"
#include "squarepiece.h"
#include "test_support.h"
#include "trianglepiece.h"

#include <QTest>

#include <algorithm>
#include <climits> // INT_MIN, INT_MAX
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

using tazu::CellSet;
using tazu::CubePiece;
using tazu::Freedom;
using tazu::Grid;
using tazu::HexPiece;
using tazu::Index;
using tazu::IndexSet;
using tazu::Piece;
using tazu::SquarePiece;
using tazu::TrianglePiece;

using Transform = void (*)(Piece&);
Q_DECLARE_METATYPE(tazu::CellSet)
Q_DECLARE_METATYPE(tazu::IndexSet)
Q_DECLARE_METATYPE(tazu::Index)
Q_DECLARE_METATYPE(tazu::Grid)
Q_DECLARE_METATYPE(Transform)
Q_DECLARE_METATYPE(std::vector<tazu::IndexSet>)

// Growing a vector of pieces moves them rather than copying their cells.
static_assert(std::is_nothrow_move_constructible_v<SquarePiece>);
static_assert(std::is_nothrow_move_assignable_v<SquarePiece>);
static_assert(std::is_nothrow_move_constructible_v<TrianglePiece>);
static_assert(std::is_nothrow_move_assignable_v<TrianglePiece>);
static_assert(std::is_nothrow_move_constructible_v<HexPiece>);
static_assert(std::is_nothrow_move_assignable_v<HexPiece>);
// A Piece& cannot be assigned, so no piece is sliced into another kind through the base.
static_assert(!std::is_assignable_v<Piece&, const SquarePiece&>);
static_assert(!std::is_assignable_v<Piece&, SquarePiece&&>);
static_assert(std::is_copy_assignable_v<SquarePiece>);
// Public values: callers may store or send them as numbers.
static_assert(Piece::clockwise == 1);
static_assert(Piece::counterclockwise == -1);

// Equality is per class: a square piece and a triangle piece cannot be compared.
template <typename A, typename B, typename = void> struct comparable : std::false_type {
};
template <typename A, typename B>
struct comparable<A, B, std::void_t<decltype(std::declval<A>() == std::declval<B>())>>
    : std::true_type {
};
static_assert(comparable<SquarePiece, SquarePiece>::value);
static_assert(!comparable<SquarePiece, TrianglePiece>::value);
static_assert(!comparable<TrianglePiece, SquarePiece>::value);
static_assert(comparable<HexPiece, HexPiece>::value);
static_assert(!comparable<HexPiece, TrianglePiece>::value);
static_assert(!comparable<SquarePiece, HexPiece>::value);

class TestPieces : public QObject {
    Q_OBJECT

private slots:
    void every_orientation_data();
    void every_orientation();
    void transforms_data();
    void transforms();
    void transforms_keep_shape_data();
    void transforms_keep_shape();
    void orientation_counts_data();
    void orientation_counts();
    void rejects_cells_data();
    void rejects_cells();
    void offsets_data();
    void offsets();
    void copy_and_move_data();
    void copy_and_move();
    void moved_from_piece_is_empty_data();
    void moved_from_piece_is_empty();
    void equality_of_generated_pieces_data();
    void equality_of_generated_pieces();
    void pentominoes_equal_and_ordered();
    void order_follows_generate_set_data();
    void order_follows_generate_set();
    void pieces_key_a_map_data();
    void pieces_key_a_map();
    void cube_piece_rejects_data();
    void cube_piece_rejects();
    void cube_piece_takes_any_z();
    void cube_turns_data();
    void cube_turns();
    void cube_orientations_data();
    void cube_orientations();
    void cube_equality_data();
    void cube_equality();
    void cube_order_agrees_with_equality();
};

namespace {

std::unique_ptr<Piece> piece_on(Grid grid, const IndexSet& cells)
{
    if (grid == Grid::square)
        return std::make_unique<SquarePiece>(cells);
    if (grid == Grid::hex)
        return std::make_unique<HexPiece>(cells);
    return std::make_unique<TrianglePiece>(cells);
}

template <typename PieceType> struct PieceClass {
    using type = PieceType;
};

// Calls check with PieceClass<the grid's piece class>, for checks written once for every grid.
template <typename Check> void with_piece_type(Grid grid, Check&& check)
{
    if (grid == Grid::square)
        check(PieceClass<SquarePiece> {});
    else if (grid == Grid::hex)
        check(PieceClass<HexPiece> {});
    else
        check(PieceClass<TrianglePiece> {});
}

// Cells from a drawing, lines separated by '|': character x of line y is cell (x, y) when '#'.
IndexSet drawn(const char* drawing)
{
    IndexSet cells;
    int x = 0;
    int y = 0;
    for (const char* c = drawing; *c; ++c) {
        if (*c == '|') {
            ++y;
            x = 0;
            continue;
        }
        if (*c == '#')
            cells.emplace(x, y);
        ++x;
    }
    return cells;
}

// The twelve pentominoes, in Golomb's letters F I L N P T U V W X Y Z.
const std::vector<IndexSet>& pentominoes()
{
    static const std::vector<IndexSet> all { drawn(".##|##.|.#."), drawn("#####"),
        drawn("#.|#.|#.|##"), drawn(".#|##|#.|#."), drawn("##|##|#."), drawn("###|.#.|.#."),
        drawn("#.#|###"), drawn("#..|#..|###"), drawn("#..|##.|.##"), drawn(".#.|###|.#."),
        drawn(".#|##|.#|.#"), drawn("##.|.#.|.##") };
    return all;
}

// Asymmetric pieces: the L tetromino, five triangles in a hook and the worm tetrahex (three
// hexagons in a row, the fourth below the right one, half a hexagon further right).
const IndexSet l_tetromino = drawn("#.|#.|##");
const IndexSet hook { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 1 }, { 3, 1 } };
const IndexSet worm { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 1 } };

IndexSet asymmetric(Grid grid)
{
    return grid == Grid::square ? l_tetromino : grid == Grid::hex ? worm : hook;
}

template <typename PieceType> std::vector<IndexSet> cells_of(const std::vector<PieceType>& pieces)
{
    std::vector<IndexSet> result;
    for (const PieceType& piece : pieces)
        result.push_back(piece.index_list());
    return result;
}

template <typename PieceType> std::vector<PieceType> generated_up_to(unsigned largest)
{
    std::vector<PieceType> all;
    for (unsigned size = 1; size <= largest; ++size)
        for (PieceType& piece : PieceType::generate_set(size))
            all.push_back(std::move(piece));
    return all;
}

// How many triangles point up: a mirror top to bottom or a half turn swaps the directions.
int count_up(const IndexSet& cells)
{
    return int(std::count_if(cells.begin(), cells.end(), tazu::points_up));
}

// Pairs of cells that share an edge: a symmetry of the grid keeps their number.
int count_shared_edges(Grid grid, const IndexSet& cells)
{
    int shared = 0;
    for (const Index& cell : cells)
        for (const Index& neighbor : tazu::model::neighbors(grid, cell))
            shared += int(cells.count(neighbor));
    return shared / 2;
}

struct NamedTransform {
    const char* name;
    Transform apply;
    Transform undo;
    bool swaps_directions; // turns triangles pointing up into ones pointing down
};

const std::vector<NamedTransform>& all_transforms()
{
    static const std::vector<NamedTransform> all {
        { "clockwise", [](Piece& p) { p.rotate(Piece::clockwise); },
            [](Piece& p) { p.rotate(Piece::counterclockwise); }, false },
        { "counterclockwise", [](Piece& p) { p.rotate(Piece::counterclockwise); },
            [](Piece& p) { p.rotate(Piece::clockwise); }, false },
        { "left to right", [](Piece& p) { p.flip(false, true); },
            [](Piece& p) { p.flip(false, true); }, false },
        { "top to bottom", [](Piece& p) { p.flip(true, false); },
            [](Piece& p) { p.flip(true, false); }, true },
        { "half turn", [](Piece& p) { p.flip(true, true); }, [](Piece& p) { p.flip(true, true); },
            true },
    };
    return all;
}

} // namespace

void TestPieces::every_orientation_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<int>("size");
    // Hexagons up to 7: the oracle's 16689 fixed octahexes would take half a minute in a Debug
    // build.
    for (const Grid grid : { Grid::square, Grid::triangle, Grid::hex })
        for (int size = 1; size <= (grid == Grid::hex ? 7 : 8); ++size)
            QTest::addRow("%s %d", to_string(grid).c_str(), size) << grid << size;
}

// Every fixed piece of the oracle, wherever it lies, is the piece of its free class; its
// orientations, turns and flips are those the oracle works out in the plane.
void TestPieces::every_orientation()
{
    QFETCH(Grid, grid);
    QFETCH(int, size);

    with_piece_type(grid, [&](auto piece_class) {
        using PieceType = typename std::decay_t<decltype(piece_class)>::type;
        const int turns = tazu::model::turns_of(grid);
        // rotate() turns by a quarter on the square grid, by two sixths on the triangle grid, by
        // a sixth on the hexagon grid.
        const int piece_turn = grid == Grid::triangle ? 2 : 1;

        const std::vector<std::set<IndexSet>> fixed = tazu::model::fixed_pieces(grid, size);
        std::set<IndexSet> free; // the smallest orientation of each
        for (const IndexSet& cells : fixed[std::size_t(size)]) {
            const std::vector<IndexSet> images = tazu::model::all_images(grid, cells);
            const std::vector<IndexSet> all = tazu::model::distinct_images(images, 2 * turns);
            const IndexSet smallest = *std::min_element(all.begin(), all.end());
            free.insert(smallest);

            const PieceType piece(cells);
            QCOMPARE(piece.grid(), grid);
            QCOMPARE(piece.index_list(), cells);
            const PieceType representative(smallest);
            QVERIFY(piece == representative);
            QVERIFY(!(piece < representative) && !(representative < piece));

            // Its orientations, in the documented order, as the oracle turns and mirrors it.
            QCOMPARE(piece.orientation_count(), int(all.size()));
            const std::vector<PieceType> orientations = piece.orientations();
            QCOMPARE(cells_of(orientations), all);
            QCOMPARE(cells_of(piece.orientations(Freedom::free)), all);
            QCOMPARE(cells_of(piece.orientations(Freedom::one_sided)),
                tazu::model::distinct_images(images, turns));
            QCOMPARE(cells_of(piece.orientations(Freedom::fixed)), std::vector<IndexSet> { cells });
            for (const PieceType& orientation : orientations)
                QCOMPARE(orientation.orientation_count(), piece.orientation_count());

            // Each turn and flip as the oracle makes it.
            PieceType moved(piece);
            moved.rotate(Piece::clockwise);
            QCOMPARE(moved.index_list(), images[std::size_t(piece_turn)]);
            moved = piece;
            moved.rotate(Piece::counterclockwise);
            QCOMPARE(moved.index_list(), images[std::size_t(turns - piece_turn)]);
            moved = piece;
            moved.flip(false, true);
            QCOMPARE(moved.index_list(), images[std::size_t(turns)]);
            moved = piece;
            moved.flip(true, false);
            QCOMPARE(moved.index_list(), tazu::model::mirrored_top_to_bottom(grid, cells));
            moved = piece;
            moved.flip(true, true);
            QCOMPARE(moved.index_list(), images[std::size_t(turns / 2)]);
        }

        // The order tells exactly the free pieces apart.
        std::set<PieceType> ordered;
        for (const IndexSet& cells : free)
            ordered.insert(PieceType(cells));
        QCOMPARE(ordered.size(), free.size());
    });
}

void TestPieces::transforms_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<IndexSet>("cells");
    QTest::addColumn<Transform>("transform");
    QTest::addColumn<IndexSet>("expected");

    // The L tetromino turned and mirrored on paper, as drawn with y growing downward; placed
    // anywhere in the plane, the piece holds its cells normalized.
    const IndexSet l_far { { -7, 3 }, { -7, 4 }, { -7, 5 }, { -6, 5 } };
    QTest::newRow("square clockwise")
        << Grid::square << l_far << Transform([](Piece& p) { p.rotate(Piece::clockwise); })
        << drawn("###|#..");
    QTest::newRow("square counterclockwise")
        << Grid::square << l_far << Transform([](Piece& p) { p.rotate(Piece::counterclockwise); })
        << drawn("..#|###");
    QTest::newRow("square left to right")
        << Grid::square << l_far << Transform([](Piece& p) { p.flip(false, true); })
        << drawn(".#|.#|##");
    QTest::newRow("square top to bottom")
        << Grid::square << l_far << Transform([](Piece& p) { p.flip(true, false); })
        << drawn("##|#.|#.");
    QTest::newRow("square half turn")
        << Grid::square << l_far << Transform([](Piece& p) { p.flip(true, true); })
        << drawn("##|.#|.#");
    QTest::newRow("square no flip")
        << Grid::square << l_far << Transform([](Piece& p) { p.flip(false, false); })
        << l_tetromino;
    QTest::newRow("square four quarter turns") << Grid::square << l_far << Transform([](Piece& p) {
        for (int turn = 0; turn < 4; ++turn)
            p.rotate(Piece::clockwise);
    }) << l_tetromino;

    // The hook, worked out from the triangles' centres, turned and mirrored in the plane.
    QTest::newRow("triangle clockwise")
        << Grid::triangle << hook << Transform([](Piece& p) { p.rotate(Piece::clockwise); })
        << IndexSet { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 0 }, { 4, 1 } };
    QTest::newRow("triangle counterclockwise")
        << Grid::triangle << hook << Transform([](Piece& p) { p.rotate(Piece::counterclockwise); })
        << IndexSet { { 1, 1 }, { 1, 2 }, { 2, 0 }, { 2, 1 }, { 2, 2 } };
    QTest::newRow("triangle left to right")
        << Grid::triangle << hook << Transform([](Piece& p) { p.flip(false, true); })
        << IndexSet { { 1, 1 }, { 2, 0 }, { 2, 1 }, { 3, 0 }, { 4, 0 } };
    QTest::newRow("triangle top to bottom")
        << Grid::triangle << hook << Transform([](Piece& p) { p.flip(true, false); })
        << IndexSet { { 0, 1 }, { 1, 1 }, { 2, 0 }, { 2, 1 }, { 3, 0 } };
    QTest::newRow("triangle half turn")
        << Grid::triangle << hook << Transform([](Piece& p) { p.flip(true, true); })
        << IndexSet { { 1, 0 }, { 2, 0 }, { 2, 1 }, { 3, 1 }, { 4, 1 } };

    // The worm, its hexagons' centres turned and mirrored in the plane: a sixth turn clockwise
    // takes the row to the line running down to the right, a mirror left to right takes the
    // hexagon below the right end to below the left end.
    const IndexSet worm_far { { 5, -4 }, { 6, -4 }, { 7, -4 }, { 7, -3 } };
    QTest::newRow("hex clockwise")
        << Grid::hex << worm_far << Transform([](Piece& p) { p.rotate(Piece::clockwise); })
        << IndexSet { { 1, 0 }, { 1, 1 }, { 1, 2 }, { 0, 3 } };
    QTest::newRow("hex counterclockwise")
        << Grid::hex << worm_far << Transform([](Piece& p) { p.rotate(Piece::counterclockwise); })
        << IndexSet { { 0, 2 }, { 1, 1 }, { 2, 0 }, { 3, 0 } };
    QTest::newRow("hex left to right")
        << Grid::hex << worm_far << Transform([](Piece& p) { p.flip(false, true); })
        << IndexSet { { 1, 0 }, { 2, 0 }, { 3, 0 }, { 0, 1 } };
    QTest::newRow("hex top to bottom")
        << Grid::hex << worm_far << Transform([](Piece& p) { p.flip(true, false); })
        << IndexSet { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 0 } };
    QTest::newRow("hex half turn")
        << Grid::hex << worm_far << Transform([](Piece& p) { p.flip(true, true); })
        << IndexSet { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 } };
    QTest::newRow("hex six sixth turns") << Grid::hex << worm_far << Transform([](Piece& p) {
        for (int turn = 0; turn < 6; ++turn)
            p.rotate(Piece::clockwise);
    }) << worm;
    QTest::newRow("hex six sixth turns back") << Grid::hex << worm_far << Transform([](Piece& p) {
        for (int turn = 0; turn < 6; ++turn)
            p.rotate(Piece::counterclockwise);
    }) << worm;
}

void TestPieces::transforms()
{
    QFETCH(Grid, grid);
    QFETCH(IndexSet, cells);
    QFETCH(Transform, transform);
    QFETCH(IndexSet, expected);

    const std::unique_ptr<Piece> piece = piece_on(grid, cells);
    QCOMPARE(piece->index_list(), asymmetric(grid));
    transform(*piece);
    QCOMPARE(piece->index_list(), expected);
    QCOMPARE(piece->orientation_count(), tazu::symmetry_count(grid));
}

void TestPieces::transforms_keep_shape_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<unsigned>("size");
    for (const Grid grid : { Grid::square, Grid::triangle, Grid::hex })
        for (unsigned size = 1; size <= 7; ++size)
            QTest::addRow("%s %u", to_string(grid).c_str(), size) << grid << size;
}

// On every generated piece, each transform keeps the shape (the piece stays equal to itself,
// its cells share as many edges, its triangles point as the transform turns them), and its
// inverse gives the cells back; the 2 x 2 x turns images show orientation_count() shapes.
void TestPieces::transforms_keep_shape()
{
    QFETCH(Grid, grid);
    QFETCH(unsigned, size);

    with_piece_type(grid, [&](auto piece_class) {
        using PieceType = typename std::decay_t<decltype(piece_class)>::type;
        for (const PieceType& piece : PieceType::generate_set(size)) {
            const IndexSet cells = piece.index_list();
            for (const NamedTransform& transform : all_transforms()) {
                PieceType image(piece);
                transform.apply(image);
                const IndexSet image_cells = image.index_list();
                QVERIFY2(image == piece, transform.name);
                QCOMPARE(count_shared_edges(grid, image_cells), count_shared_edges(grid, cells));
                if (grid == Grid::triangle)
                    QCOMPARE(count_up(image_cells),
                        transform.swaps_directions ? int(size) - count_up(cells) : count_up(cells));
                transform.undo(image);
                QVERIFY2(image.index_list() == cells, transform.name);
            }

            std::set<IndexSet> orientations;
            for (const bool mirrored : { false, true }) {
                for (const bool half_turned : { false, true }) {
                    PieceType image(piece);
                    image.flip(half_turned, half_turned != mirrored);
                    for (int turns = 0; turns < tazu::turn_count(grid); ++turns) {
                        orientations.insert(image.index_list());
                        image.rotate(Piece::clockwise);
                    }
                }
            }
            QCOMPARE(int(orientations.size()), piece.orientation_count());
        }
    });
}

void TestPieces::orientation_counts_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<IndexSet>("cells");
    QTest::addColumn<int>("free");
    QTest::addColumn<int>("one_sided");

    // A piece with a mirror symmetry has as many one-sided orientations as free ones; a piece
    // without has half as many.
    QTest::newRow("monomino") << Grid::square << drawn("#") << 1 << 1;
    QTest::newRow("domino") << Grid::square << drawn("##") << 2 << 2;
    QTest::newRow("L tromino") << Grid::square << drawn("#.|##") << 4 << 4;
    QTest::newRow("O tetromino") << Grid::square << drawn("##|##") << 1 << 1;
    QTest::newRow("T tetromino") << Grid::square << drawn("###|.#.") << 4 << 4;
    // Its mirror image is the Z tetromino: a half turn gives it back.
    QTest::newRow("S tetromino") << Grid::square << drawn(".##|##.") << 4 << 2;
    QTest::newRow("L tetromino") << Grid::square << l_tetromino << 8 << 4;
    QTest::newRow("X pentomino") << Grid::square << drawn(".#.|###|.#.") << 1 << 1;
    QTest::newRow("W pentomino") << Grid::square << drawn("#..|##.|.##") << 4 << 4;
    QTest::newRow("F pentomino") << Grid::square << drawn(".##|##.|.#.") << 8 << 4;
    QTest::newRow("square at the far corner")
        << Grid::square << IndexSet { { INT_MAX - 1, INT_MAX }, { INT_MAX, INT_MAX } } << 2 << 2;
    QTest::newRow("square at the near corner")
        << Grid::square
        << IndexSet { { INT_MIN, INT_MIN }, { INT_MIN, INT_MIN + 1 }, { INT_MIN + 1, INT_MIN } }
        << 4 << 4;

    QTest::newRow("one triangle") << Grid::triangle << IndexSet { { 0, 0 } } << 2 << 2;
    QTest::newRow("diamond") << Grid::triangle << IndexSet { { 0, 0 }, { 1, 0 } } << 3 << 3;
    QTest::newRow("trapezoid") << Grid::triangle << IndexSet { { 0, 0 }, { 1, 0 }, { 2, 0 } } << 6
                               << 6;
    QTest::newRow("triangle of four")
        << Grid::triangle << IndexSet { { 0, 0 }, { -1, 1 }, { 0, 1 }, { 1, 1 } } << 2 << 2;
    QTest::newRow("hexagon") << Grid::triangle
                             << IndexSet { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 },
                                    { 2, 1 } }
                             << 1 << 1;
    QTest::newRow("hook") << Grid::triangle << hook << 12 << 6;
    QTest::newRow("triangle far from the origin")
        << Grid::triangle << IndexSet { { INT_MAX - 1, INT_MIN }, { INT_MAX, INT_MIN } } << 3 << 3;
    QTest::newRow("triangle at the far corner")
        << Grid::triangle << IndexSet { { INT_MAX - 1, INT_MAX }, { INT_MAX, INT_MAX } } << 3 << 3;
    QTest::newRow("triangle at the near corner")
        << Grid::triangle << IndexSet { { INT_MIN, INT_MIN }, { INT_MIN + 1, INT_MIN } } << 3 << 3;

    // Hexagons: a row of two or three lies in one of the three directions; three hexagons
    // around a corner point up or down; the bee (a rhombus) keeps a half turn and two mirrors;
    // the propeller keeps thirds of a turn and three mirrors; the wave keeps a half turn only.
    QTest::newRow("one hexagon") << Grid::hex << IndexSet { { 0, 0 } } << 1 << 1;
    QTest::newRow("two hexagons") << Grid::hex << IndexSet { { 0, 0 }, { 1, 0 } } << 3 << 3;
    QTest::newRow("hex bar") << Grid::hex << IndexSet { { 0, 0 }, { 1, 0 }, { 2, 0 } } << 3 << 3;
    QTest::newRow("three around a corner")
        << Grid::hex << IndexSet { { 0, 0 }, { 1, 0 }, { 0, 1 } } << 2 << 2;
    QTest::newRow("bee") << Grid::hex << IndexSet { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } } << 3
                         << 3;
    QTest::newRow("propeller") << Grid::hex << IndexSet { { 1, 1 }, { 0, 1 }, { 2, 0 }, { 1, 2 } }
                               << 2 << 2;
    QTest::newRow("wave") << Grid::hex << IndexSet { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 2, 1 } } << 6
                          << 3;
    QTest::newRow("worm") << Grid::hex << worm << 12 << 6;
    QTest::newRow("hexagon of seven")
        << Grid::hex
        << IndexSet { { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 0, 2 }, { 1, 2 } } << 1
        << 1;
    QTest::newRow("hex at the far corner")
        << Grid::hex << IndexSet { { INT_MAX - 1, INT_MAX }, { INT_MAX, INT_MAX } } << 3 << 3;
    QTest::newRow("hex at the near corner")
        << Grid::hex << IndexSet { { INT_MIN, INT_MIN + 1 }, { INT_MIN + 1, INT_MIN } } << 3 << 3;
}

void TestPieces::orientation_counts()
{
    QFETCH(Grid, grid);
    QFETCH(IndexSet, cells);
    QFETCH(int, free);
    QFETCH(int, one_sided);

    with_piece_type(grid, [&](auto piece_class) {
        using PieceType = typename std::decay_t<decltype(piece_class)>::type;
        const PieceType piece(cells);
        QCOMPARE(piece.orientation_count(), free);
        QCOMPARE(piece.cell_count(), cells.size());
        QCOMPARE(int(piece.orientations().size()), free);
        QCOMPARE(int(piece.orientations(Freedom::one_sided).size()), one_sided);
        const std::vector<PieceType> fixed = piece.orientations(Freedom::fixed);
        QCOMPARE(int(fixed.size()), 1);
        QCOMPARE(fixed.front().index_list(), piece.index_list());
    });
}

void TestPieces::rejects_cells_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<IndexSet>("cells");
    QTest::addColumn<QString>("message");

    QTest::newRow("square none") << Grid::square << IndexSet() << "at least one square";
    QTest::newRow("square off the plane")
        << Grid::square << IndexSet { { 0, 0 }, { 1, 0, 1 } } << "(1, 0, 1)";
    QTest::newRow("square apart") << Grid::square << drawn("#.#")
                                  << "(2, 0) cannot be reached from (0, 0)";
    QTest::newRow("square corner to corner")
        << Grid::square << drawn("#.|.#") << "(1, 1) cannot be reached from (0, 0)";
    QTest::newRow("square a cut-off cell inside")
        << Grid::square << drawn("###|#.#|###|...|.#.") << "(1, 4) cannot be reached from (0, 0)";
    QTest::newRow("square at both ends of the range")
        << Grid::square << IndexSet { { INT_MIN, 0 }, { INT_MAX, 0 } } << "not edge-connected";

    QTest::newRow("triangle none") << Grid::triangle << IndexSet()
                                   << "tazu::TrianglePiece: a piece needs at least one triangle";
    QTest::newRow("triangle off the plane") << Grid::triangle << IndexSet { { 0, 0, 1 } } << "";
    QTest::newRow("triangle one off the plane")
        << Grid::triangle << IndexSet { { 0, 0 }, { 1, 0, 2 } } << "(1, 0, 2)";
    QTest::newRow("triangle apart") << Grid::triangle << IndexSet { { 0, 0 }, { 2, 0 } }
                                    << "not edge-connected: (2, 0) cannot be reached from (0, 0)";
    QTest::newRow("triangle corner to corner") << Grid::triangle << IndexSet { { 0, 0 }, { 1, 1 } }
                                               << "(1, 1) cannot be reached from (0, 0)";
    // (1, 0) points down: its third neighbor is above it, not below.
    QTest::newRow("below a down triangle")
        << Grid::triangle << IndexSet { { 0, 0 }, { 1, 0 }, { 1, 1 } }
        << "(1, 1) cannot be reached from (0, 0)";
    QTest::newRow("triangle two parts")
        << Grid::triangle << IndexSet { { 0, 0 }, { 1, 0 }, { 5, 0 }, { 6, 0 } }
        << "(5, 0) cannot be reached from (0, 0)";
    QTest::newRow("triangle at both ends of the range")
        << Grid::triangle << IndexSet { { INT_MIN, 0 }, { INT_MAX, 0 } } << "";

    QTest::newRow("hex none") << Grid::hex << IndexSet()
                              << "tazu::HexPiece: a piece needs at least one hexagon";
    QTest::newRow("hex off the plane")
        << Grid::hex << IndexSet { { 0, 0 }, { 1, 0, -1 } } << "(1, 0, -1) is not a hexagon";
    QTest::newRow("hex apart") << Grid::hex << IndexSet { { 0, 0 }, { 2, 0 } }
                               << "not edge-connected: (2, 0) cannot be reached from (0, 0)";
    // (1, 1) is below (0, 0) and one further right: they share no edge, whereas (1, -1), above
    // and one further right, does.
    QTest::newRow("hex down and right")
        << Grid::hex << IndexSet { { 0, 0 }, { 1, 1 } } << "(1, 1) cannot be reached from (0, 0)";
    QTest::newRow("hex ring and its middle apart")
        << Grid::hex
        << IndexSet { { 1, 0 }, { 2, 0 }, { 0, 1 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 5, 5 } }
        << "(5, 5) cannot be reached from (0, 1)";
    QTest::newRow("hex at both ends of the range")
        << Grid::hex << IndexSet { { INT_MIN, INT_MAX }, { INT_MAX, INT_MIN } }
        << "not edge-connected";
}

// Each message names the class, then what is wrong.
void TestPieces::rejects_cells()
{
    QFETCH(Grid, grid);
    QFETCH(IndexSet, cells);
    QFETCH(QString, message);

    const std::string prefix = grid == Grid::square ? "tazu::SquarePiece: "
        : grid == Grid::hex                         ? "tazu::HexPiece: "
                                                    : "tazu::TrianglePiece: ";
    const std::string what
        = tazu::test::thrown_message<std::invalid_argument>([&] { (void)piece_on(grid, cells); });
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(what.rfind(prefix, 0) == 0, what.c_str());
    QVERIFY2(what.find(message.toStdString()) != std::string::npos, what.c_str());
}

void TestPieces::offsets_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<IndexSet>("cells");
    QTest::addColumn<Index>("offset");
    QTest::addColumn<bool>("translation");
    // Empty when the cells move; else what index_list() throws says this.
    QTest::addColumn<QString>("error");

    // Any (dx, dy) moves the square grid, odd sums too; to the very ends of the range, and no
    // further.
    const IndexSet l_tromino = drawn("#.|##");
    QTest::newRow("square") << Grid::square << l_tromino << Index(3, -7) << true << "";
    QTest::newRow("square odd") << Grid::square << l_tromino << Index(1, 0) << true << "";
    QTest::newRow("square raised")
        << Grid::square << l_tromino << Index(0, 0, 1) << false << "needs z 0";
    QTest::newRow("square to the smallest x and y")
        << Grid::square << l_tromino << Index(INT_MIN, INT_MIN) << true << "";
    QTest::newRow("square to the largest x and y")
        << Grid::square << l_tromino << Index(INT_MAX - 1, INT_MAX - 1) << true << "";
    QTest::newRow("square beyond the largest x")
        << Grid::square << l_tromino << Index(INT_MAX, 0) << true << "out of range";
    QTest::newRow("square beyond the largest x, smallest y")
        << Grid::square << l_tromino << Index(INT_MAX, INT_MIN) << true << "out of range";

    const QString odd = "a translation needs x + y even and z 0";
    QTest::newRow("triangle") << Grid::triangle << hook << Index(2, 0) << true << "";
    QTest::newRow("triangle up and left") << Grid::triangle << hook << Index(-3, -5) << true << "";
    QTest::newRow("triangle raised") << Grid::triangle << hook << Index(0, 0, 1) << false << odd;
    QTest::newRow("triangle lowered and moved")
        << Grid::triangle << hook << Index(2, 0, -1) << false << odd;
    QTest::newRow("triangle odd and raised")
        << Grid::triangle << hook << Index(1, 0, 1) << false << odd;
    QTest::newRow("triangle odd x")
        << Grid::triangle << hook << Index(1, 0) << false << "index_list: offset";
    QTest::newRow("triangle odd y") << Grid::triangle << hook << Index(0, -1) << false << odd;
    QTest::newRow("triangle odd at the largest x")
        << Grid::triangle << hook << Index(INT_MAX, 0) << false << "index_list: offset";
    QTest::newRow("triangle to the smallest x and y")
        << Grid::triangle << hook << Index(INT_MIN, INT_MIN) << true << "";
    QTest::newRow("triangle to the smallest x")
        << Grid::triangle << hook << Index(INT_MIN, 2) << true << "";
    QTest::newRow("triangle to the largest x and y")
        << Grid::triangle << hook << Index(INT_MAX - 3, INT_MAX - 1) << true << "";
    QTest::newRow("triangle beyond the largest x")
        << Grid::triangle << hook << Index(INT_MAX - 1, 0) << true << "moves a cell out of range";

    // Any (dx, dy) moves the hexagon grid: odd sums, and odd x alone, too.
    QTest::newRow("hex") << Grid::hex << worm << Index(3, -7) << true << "";
    QTest::newRow("hex odd x") << Grid::hex << worm << Index(1, 0) << true << "";
    QTest::newRow("hex raised") << Grid::hex << worm << Index(1, 0, 1) << false
                                << "is not a translation of the grid: a translation needs z 0";
    QTest::newRow("hex to the smallest x and y")
        << Grid::hex << worm << Index(INT_MIN, INT_MIN) << true << "";
    QTest::newRow("hex to the largest x and y")
        << Grid::hex << worm << Index(INT_MAX - 2, INT_MAX - 1) << true << "";
    QTest::newRow("hex beyond the largest y")
        << Grid::hex << worm << Index(0, INT_MAX) << true << "moves a cell out of range";
}

void TestPieces::offsets()
{
    QFETCH(Grid, grid);
    QFETCH(IndexSet, cells);
    QFETCH(Index, offset);
    QFETCH(bool, translation);
    QFETCH(QString, error);

    const std::unique_ptr<Piece> piece = piece_on(grid, cells);
    QCOMPARE(piece->is_translation(offset), translation);
    if (!translation) {
        const std::string what = tazu::test::thrown_message<std::invalid_argument>(
            [&] { (void)piece->index_list(offset); });
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(what.find("index_list: offset") != std::string::npos, what.c_str());
        QVERIFY2(what.find(error.toStdString()) != std::string::npos, what.c_str());
        return;
    }
    if (!error.isEmpty()) {
        TAZU_EXPECT_THROW(piece->index_list(offset), std::out_of_range, error.toStdString());
        return;
    }
    IndexSet moved;
    for (const Index& cell : cells)
        moved.emplace(cell.x + offset.x, cell.y + offset.y);
    QCOMPARE(piece->index_list(offset), moved);
}

void TestPieces::copy_and_move_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::newRow("square") << Grid::square;
    QTest::newRow("triangle") << Grid::triangle;
    QTest::newRow("hex") << Grid::hex;
}

// Copies and moves keep the cells and the orientation count, assignments replace both.
void TestPieces::copy_and_move()
{
    QFETCH(Grid, grid);

    with_piece_type(grid, [&](auto piece_class) {
        using PieceType = typename std::decay_t<decltype(piece_class)>::type;
        const IndexSet cells = asymmetric(grid);
        const int orientations = tazu::symmetry_count(grid);
        const PieceType original(cells);
        PieceType copy(original);
        QCOMPARE(copy.index_list(), cells);
        QCOMPARE(copy.orientation_count(), orientations);
        copy.rotate(Piece::clockwise);
        QCOMPARE(original.index_list(), cells);
        const IndexSet turned = copy.index_list();
        QVERIFY(turned != cells);
        QVERIFY(copy == original);

        PieceType assigned(IndexSet { { 0, 0 }, { 1, 0 } });
        assigned = copy;
        QVERIFY(typeid(assigned) == typeid(PieceType));
        QCOMPARE(assigned.index_list(), turned);
        QCOMPARE(assigned.orientation_count(), orientations);

        PieceType moved(std::move(copy));
        QCOMPARE(moved.index_list(), turned);
        QCOMPARE(moved.orientation_count(), orientations);
        QVERIFY(moved == original);
        PieceType move_assigned(IndexSet { { 0, 0 } });
        move_assigned = std::move(moved);
        QCOMPARE(move_assigned.index_list(), turned);
        QCOMPARE(move_assigned.orientation_count(), orientations);
    });
}

void TestPieces::moved_from_piece_is_empty_data() { copy_and_move_data(); }

// The moved-from piece is a valid empty piece: every operation is defined on it, and it can be
// given a piece again.
void TestPieces::moved_from_piece_is_empty()
{
    QFETCH(Grid, grid);

    with_piece_type(grid, [&](auto piece_class) {
        using PieceType = typename std::decay_t<decltype(piece_class)>::type;
        const IndexSet cells = asymmetric(grid);
        PieceType piece(cells);
        const PieceType taken(std::move(piece));
        QCOMPARE(piece.index_list(), IndexSet());
        QCOMPARE(piece.index_list(Index(2, 4)), IndexSet());
        QCOMPARE(piece.cell_count(), std::size_t(0));
        QCOMPARE(piece.orientation_count(), 1);
        piece.rotate(Piece::clockwise);
        piece.rotate(Piece::counterclockwise);
        piece.flip(true, false);
        piece.flip(false, true);
        piece.flip(true, true);
        QCOMPARE(piece.index_list(), IndexSet());
        QVERIFY(piece == piece);
        QVERIFY(!(piece < piece));
        QVERIFY(piece != taken && taken != piece);
        QVERIFY(piece < taken && !(taken < piece));
        const std::vector<PieceType> orientations = piece.orientations();
        QCOMPARE(orientations.size(), std::size_t(1));
        QCOMPARE(orientations.front().index_list(), IndexSet());

        PieceType emptied(IndexSet { { 0, 0 }, { 1, 0 } });
        emptied = std::move(piece);
        QVERIFY(emptied == piece);
        QCOMPARE(emptied.orientation_count(), 1);
        emptied.rotate(Piece::clockwise);
        QCOMPARE(emptied.index_list(), IndexSet());

        piece = taken;
        QCOMPARE(piece.index_list(), cells);
        QCOMPARE(piece.orientation_count(), tazu::symmetry_count(grid));
        emptied = PieceType(cells);
        QVERIFY(emptied == taken);
    });
}

void TestPieces::equality_of_generated_pieces_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<unsigned>("size");
    for (unsigned size = 1; size <= 7; ++size)
        QTest::addRow("square %u", size) << Grid::square << size;
    for (unsigned size = 1; size <= 10; ++size)
        QTest::addRow("triangle %u", size) << Grid::triangle << size;
    for (unsigned size = 1; size <= 7; ++size)
        QTest::addRow("hex %u", size) << Grid::hex << size;
}

// operator== against the generated pieces: every pair of different pieces differs, and each
// piece equals its turned and mirrored copies.
void TestPieces::equality_of_generated_pieces()
{
    QFETCH(Grid, grid);
    QFETCH(unsigned, size);

    with_piece_type(grid, [&](auto piece_class) {
        using PieceType = typename std::decay_t<decltype(piece_class)>::type;
        const std::vector<PieceType> set = PieceType::generate_set(size);
        for (std::size_t i = 0; i < set.size(); ++i) {
            const QByteArray shown
                = QByteArray::fromStdString(tazu::to_std_string(set[i].index_list()));
            for (std::size_t j = 0; j < i; ++j)
                QVERIFY2(set[j] != set[i] && !(set[j] == set[i]), shown);
            for (const bool vertical : { false, true })
                for (const bool horizontal : { false, true })
                    for (const Piece::Rotation turn :
                        { Piece::clockwise, Piece::counterclockwise }) {
                        PieceType copy(set[i]);
                        copy.flip(vertical, horizontal);
                        copy.rotate(turn);
                        QVERIFY2(copy == set[i] && !(copy != set[i]), shown);
                    }
        }
    });
}

// The twelve pentominoes: each equal to every orientation of itself wherever it lies, unequal
// to the others and ordered against each one way only; fewer cells come first.
void TestPieces::pentominoes_equal_and_ordered()
{
    const std::vector<IndexSet>& all = pentominoes();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const SquarePiece piece(all[i]);
        for (const SquarePiece& orientation : piece.orientations()) {
            QVERIFY(orientation == piece);
            QVERIFY(!(orientation != piece));
            QVERIFY(!(orientation < piece) && !(piece < orientation));
            QVERIFY(SquarePiece(orientation.index_list(Index(-40, 9))) == piece);
        }
        for (std::size_t j = 0; j < all.size(); ++j) {
            if (j == i)
                continue;
            const SquarePiece other(all[j]);
            QVERIFY2(piece != other, qPrintable(QString("%1 and %2").arg(i).arg(j)));
            QVERIFY(!(piece == other));
            QVERIFY((piece < other) != (other < piece));
        }
    }
    const SquarePiece domino(drawn("##"));
    const SquarePiece tromino(drawn("###"));
    QVERIFY(domino < tromino && !(tromino < domino));
    QVERIFY(domino != tromino);
}

void TestPieces::order_follows_generate_set_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<unsigned>("largest");
    QTest::newRow("square") << Grid::square << 9u;
    QTest::newRow("triangle") << Grid::triangle << 8u;
    QTest::newRow("hex") << Grid::hex << 7u;
}

// generate_set documents its order; operator< keeps it, across sizes too. Each orientation of a
// piece, and a turned copy, is the same piece: no smaller, no larger.
void TestPieces::order_follows_generate_set()
{
    QFETCH(Grid, grid);
    QFETCH(unsigned, largest);

    with_piece_type(grid, [&](auto piece_class) {
        using PieceType = typename std::decay_t<decltype(piece_class)>::type;
        const std::vector<PieceType> all = generated_up_to<PieceType>(largest);
        for (std::size_t i = 1; i < all.size(); ++i) {
            QVERIFY(all[i - 1] < all[i]);
            QVERIFY(!(all[i] < all[i - 1]));
        }
        for (const PieceType& piece : all) {
            QVERIFY(!(piece < piece));
            const std::vector<PieceType> orientations = piece.orientations();
            QCOMPARE(int(orientations.size()), piece.orientation_count());
            QCOMPARE(orientations.front().index_list(), piece.index_list());
            for (const PieceType& orientation : orientations) {
                QVERIFY(orientation == piece);
                QVERIFY(!(orientation < piece) && !(piece < orientation));
            }
        }
        for (std::size_t i = 0; i < all.size(); i += 97) {
            PieceType turned = all[i];
            turned.rotate(Piece::clockwise);
            turned.flip(false, true);
            QVERIFY(!(turned < all[i]) && !(all[i] < turned));
            if (i > 0)
                QVERIFY(all[i - 1] < turned);
            if (i + 1 < all.size())
                QVERIFY(turned < all[i + 1]);
        }
    });
}

namespace {

// Keys every orientation of every piece: each piece gets one key, counting its orientations.
template <typename PieceType> void check_map_keys(const std::vector<PieceType>& pieces)
{
    std::map<PieceType, int> orientations;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        for (const PieceType& orientation : it->orientations())
            ++orientations[orientation];
    QCOMPARE(orientations.size(), pieces.size());
    for (const PieceType& piece : pieces) {
        const auto found = orientations.find(piece);
        QVERIFY(found != orientations.end());
        QVERIFY(found->first == piece);
        QCOMPARE(found->second, piece.orientation_count());
    }
}

} // namespace

void TestPieces::pieces_key_a_map_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<std::vector<IndexSet>>("pieces");

    // The five tetrominoes and five of the pentominoes.
    QTest::newRow("square") << Grid::square
                            << std::vector<IndexSet> { drawn("##|##"), drawn("###|.#."),
                                   drawn("##.|.##"), drawn("#..|###"), drawn("####"),
                                   drawn(".##|##.|.#."), drawn("#.#|###"), drawn("#..|##.|.##"),
                                   drawn(".#.|###|.#."), drawn("#####") };
    // The polyiamonds of 6 and of 7.
    for (const unsigned size : { 6u, 7u }) {
        std::vector<IndexSet> pieces;
        for (const TrianglePiece& piece : TrianglePiece::generate_set(size))
            pieces.push_back(piece.index_list());
        QTest::addRow("triangle %u", size) << Grid::triangle << pieces;
    }
    // The polyhexes of 5 and of 6.
    for (const unsigned size : { 5u, 6u }) {
        std::vector<IndexSet> pieces;
        for (const HexPiece& piece : HexPiece::generate_set(size))
            pieces.push_back(piece.index_list());
        QTest::addRow("hex %u", size) << Grid::hex << pieces;
    }
}

void TestPieces::pieces_key_a_map()
{
    QFETCH(Grid, grid);
    QFETCH(std::vector<IndexSet>, pieces);

    with_piece_type(grid, [&](auto piece_class) {
        using PieceType = typename std::decay_t<decltype(piece_class)>::type;
        std::vector<PieceType> made;
        for (const IndexSet& cells : pieces)
            made.emplace_back(cells);
        check_map_keys(made);
    });
}

namespace {

// The cube drawing of drawing.h, lines separated by '|'.
CellSet cubes_drawn(const char* drawing)
{
    std::string text = drawing;
    std::replace(text.begin(), text.end(), '|', '\n');
    return tazu::cell_set_from_text(text, Grid::cube);
}

// Pieces without and with symmetries, with their numbers of orientations under the 24
// rotations and under all 48 symmetries (48 divided by the symmetries that keep the piece): the
// branch (a turn of a third about a diagonal, three mirrors), a screw (a half turn), a piece with
// no symmetry at all, the L tetracube (a mirror), a bar and a single cube.
void add_cube_pieces()
{
    QTest::addColumn<CellSet>("cells");
    QTest::addColumn<int>("rotated");
    QTest::addColumn<int>("all");
    QTest::newRow("branch") << cubes_drawn("##|#.|--|#.|..") << 8 << 8;
    QTest::newRow("screw") << cubes_drawn("#.|..|--|##|.#") << 12 << 24;
    QTest::newRow("no symmetry") << cubes_drawn("#..|...|---|###|.#.") << 24 << 48;
    QTest::newRow("L tetracube") << cubes_drawn("#.|#.|##") << 24 << 24;
    QTest::newRow("bar") << cubes_drawn("#|-|#|-|#") << 3 << 3;
    QTest::newRow("cube") << cubes_drawn("#") << 1 << 1;
}

} // namespace

void TestPieces::cube_piece_rejects_data()
{
    QTest::addColumn<CellSet>("cells");
    QTest::addColumn<QString>("message");

    QTest::newRow("none") << CellSet() << "a piece needs at least one cube";
    // Cubes join by their faces, and every cube has three coordinates, z = 0 too.
    QTest::newRow("a layer apart")
        << CellSet { { 0, 0, 0 }, { 0, 0, 2 } }
        << "tazu::CubePiece: the cubes are not face-connected: (0, 0, 2) cannot be reached from "
           "(0, 0, 0)";
    QTest::newRow("edge to edge") << CellSet { { 0, 0, 0 }, { 0, 1, 1 } }
                                  << "(0, 1, 1) cannot be reached from (0, 0, 0)";
    QTest::newRow("corner to corner") << CellSet { { 1, 1, 1 }, { 0, 0, 0 }, { 1, 0, 0 } }
                                      << "the cubes are not face-connected: (1, 1, 1)";
    QTest::newRow("apart in the layer z = 0")
        << CellSet { { 0, 0, 0 }, { 2, 0, 0 } } << "(2, 0, 0) cannot be reached from (0, 0, 0)";
}

void TestPieces::cube_piece_rejects()
{
    QFETCH(CellSet, cells);
    QFETCH(QString, message);
    TAZU_EXPECT_THROW(CubePiece { cells }, std::invalid_argument, message.toStdString());
}

// Cubes at any z make a piece, moved so that its smallest x, y and z are 0.
void TestPieces::cube_piece_takes_any_z()
{
    const CubePiece piece(CellSet { { 3, -2, -5 }, { 3, -2, -4 }, { 4, -2, -4 } });
    QCOMPARE(piece.index_list(), (CellSet { { 0, 0, 0 }, { 0, 0, 1 }, { 1, 0, 1 } }));
    QCOMPARE(
        piece.index_list(Index(0, 0, -7)), (CellSet { { 0, 0, -7 }, { 0, 0, -6 }, { 1, 0, -6 } }));
    QCOMPARE(piece.cell_count(), std::size_t(3));
    // Beyond the range of Index, the message names the cube by its three coordinates.
    TAZU_EXPECT_THROW(piece.index_list(Index(INT_MAX, 0, 0)), std::out_of_range,
        "moving (1, 0, 1) by (2147483647, 0, 0) leaves the range of Index");
}

void TestPieces::cube_turns_data() { add_cube_pieces(); }

// A quarter turn about each axis maps the cubes as the oracle's matrix does; four make the piece
// again, and so do a turn and its inverse, and two mirrors.
void TestPieces::cube_turns()
{
    QFETCH(CellSet, cells);
    using tazu::model::Matrix3;
    const CubePiece piece(cells);
    const CellSet start = piece.index_list();
    const std::pair<CubePiece::Axis, Matrix3> quarter_turns[] = {
        { CubePiece::Axis::x, Matrix3 { { { 1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } } } },
        { CubePiece::Axis::y, Matrix3 { { { 0, 0, 1 }, { 0, 1, 0 }, { -1, 0, 0 } } } },
        { CubePiece::Axis::z, Matrix3 { { { 0, -1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } } } },
    };
    for (const auto& [axis, matrix] : quarter_turns) {
        CubePiece turned = piece;
        turned.rotate(axis);
        QCOMPARE(turned.index_list(), tazu::model::cube_image(matrix, start));
        for (int more = 1; more < 4; ++more)
            turned.rotate(axis);
        QCOMPARE(turned.index_list(), start);
        turned.rotate(axis, Piece::clockwise);
        turned.rotate(axis, Piece::counterclockwise);
        QCOMPARE(turned.index_list(), start);
        turned.rotate(axis, Piece::counterclockwise);
        turned.rotate(axis, Piece::clockwise);
        QCOMPARE(turned.index_list(), start);
    }
    CubePiece mirrored = piece;
    mirrored.mirror();
    QCOMPARE(mirrored.index_list(),
        tazu::model::cube_image(Matrix3 { { { -1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } } }, start));
    mirrored.mirror();
    QCOMPARE(mirrored.index_list(), start);
}

void TestPieces::cube_orientations_data() { add_cube_pieces(); }

// The orientations under each freedom are as many as the oracle's distinct images, each once,
// the piece itself first.
void TestPieces::cube_orientations()
{
    QFETCH(CellSet, cells);
    QFETCH(int, rotated);
    QFETCH(int, all);
    const CubePiece piece(cells);
    QCOMPARE(tazu::model::cube_orientations(piece.index_list(), false), rotated);
    QCOMPARE(tazu::model::cube_orientations(piece.index_list(), true), all);
    QCOMPARE(piece.orientation_count(), all);
    QCOMPARE(int(piece.orientations().size()), rotated);
    QCOMPARE(int(piece.orientations(Freedom::free).size()), all);
    QCOMPARE(int(piece.orientations(Freedom::fixed).size()), 1);
    for (Freedom freedom : { Freedom::one_sided, Freedom::free }) {
        const std::vector<CubePiece> orientations = piece.orientations(freedom);
        QCOMPARE(orientations.front().index_list(), piece.index_list());
        for (std::size_t i = 0; i < orientations.size(); ++i) {
            const CubePiece& orientation = orientations[i];
            for (std::size_t j = 0; j < i; ++j)
                QVERIFY(orientations[j].index_list() != orientation.index_list());
            QVERIFY(orientation.same_as(piece, freedom));
        }
    }
}

void TestPieces::cube_equality_data()
{
    QTest::addColumn<CellSet>("a");
    QTest::addColumn<CellSet>("b");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<bool>("one_sided");
    QTest::addColumn<bool>("free");

    const CellSet screw = cubes_drawn("#.|..|--|##|.#");
    const CellSet branch = cubes_drawn("##|#.|--|#.|..");
    QTest::newRow("itself") << screw << screw << true << true << true;
    QTest::newRow("turned") << screw << cubes_drawn(".#|..|--|.#|##") << false << true << true;
    QTest::newRow("mirrored, chiral")
        << screw << cubes_drawn(".#|..|--|##|#.") << false << false << true;
    QTest::newRow("mirrored, symmetric")
        << branch << cubes_drawn("##|.#|--|.#|..") << false << true << true;
    QTest::newRow("other shape") << screw << branch << false << false << false;
    QTest::newRow("other size") << screw << cubes_drawn("##|#.") << false << false << false;
}

// same_as under each freedom, == and != as one_sided, and < tells apart exactly the pieces that
// differ.
void TestPieces::cube_equality()
{
    QFETCH(CellSet, a);
    QFETCH(CellSet, b);
    QFETCH(bool, fixed);
    QFETCH(bool, one_sided);
    QFETCH(bool, free);

    const CubePiece first(a);
    const CubePiece second(b);
    for (const auto& [x, y] : { std::pair(first, second), std::pair(second, first) }) {
        QCOMPARE(x.same_as(y, Freedom::fixed), fixed);
        QCOMPARE(x.same_as(y, Freedom::one_sided), one_sided);
        QCOMPARE(x.same_as(y, Freedom::free), free);
        QCOMPARE(x == y, one_sided);
        QCOMPARE(x != y, !one_sided);
        QCOMPARE(!(x < y) && !(y < x), one_sided);
    }
}

// Among every fixed tetracube, < is a strict weak order whose classes are those of ==: the 8
// one-sided tetracubes (OEIS A000162).
void TestPieces::cube_order_agrees_with_equality()
{
    const std::vector<CubePiece> fixed = CubePiece::generate_set(4, Freedom::fixed);
    QCOMPARE(fixed.size(), std::size_t(86)); // OEIS A001931
    for (const CubePiece& a : fixed)
        for (const CubePiece& b : fixed) {
            QVERIFY(!(a < b && b < a));
            QCOMPARE(!(a < b) && !(b < a), a == b);
        }
    std::vector<CubePiece> sorted = fixed;
    std::sort(sorted.begin(), sorted.end());
    const auto classes = std::unique(sorted.begin(), sorted.end(),
        [](const CubePiece& a, const CubePiece& b) { return a == b; });
    QCOMPARE(classes - sorted.begin(), std::ptrdiff_t(8));
}

QTEST_APPLESS_MAIN(TestPieces)
#include "test_pieces.moc"
