#include "trianglepiece.h"

#include "grid_models.h"
#include "test_support.h"

#include <QTest>

#include <algorithm>
#include <climits> // INT_MIN, INT_MAX, UINT_MAX
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

using tazu::Index;
using tazu::IndexSet;
using tazu::Piece;
using tazu::TrianglePiece;

Q_DECLARE_METATYPE(tazu::IndexSet)
Q_DECLARE_METATYPE(tazu::Index)

// Growing the result moves pieces rather than copying their cells.
static_assert(std::is_nothrow_move_constructible_v<TrianglePiece>);
static_assert(std::is_nothrow_move_assignable_v<TrianglePiece>);
// Public values: callers may store or send them as numbers.
static_assert(Piece::clockwise == 1);
static_assert(Piece::counterclockwise == -1);

class TestPolyiamonds : public QObject {
    Q_OBJECT

private slots:
    void generate_set_counts_data();
    void generate_set_counts();
    void generated_pieces_data();
    void generated_pieces();
    void transforms_data();
    void transforms();
    void orientation_count_data();
    void orientation_count();
    void rejects_cells_data();
    void rejects_cells();
    void index_list_offset();
    void copy_and_assignment();
    void generate_set_limit();
    void moved_from_piece_is_empty();
    void index_list_offsets_data();
    void index_list_offsets();
    void error_messages_data();
    void error_messages();
    void order_and_orientations();
};

namespace {

using Transform = std::function<void(TrianglePiece&)>;

struct NamedTransform {
    const char* name;
    Transform apply;
    Transform undo;
    bool swaps_directions; // turns triangles pointing up into ones pointing down
};

const std::vector<NamedTransform>& all_transforms()
{
    static const std::vector<NamedTransform> all {
        { "clockwise", [](TrianglePiece& p) { p.rotate(Piece::clockwise); },
            [](TrianglePiece& p) { p.rotate(Piece::counterclockwise); }, false },
        { "counterclockwise", [](TrianglePiece& p) { p.rotate(Piece::counterclockwise); },
            [](TrianglePiece& p) { p.rotate(Piece::clockwise); }, false },
        { "left to right", [](TrianglePiece& p) { p.flip(false, true); },
            [](TrianglePiece& p) { p.flip(false, true); }, false },
        { "top to bottom", [](TrianglePiece& p) { p.flip(true, false); },
            [](TrianglePiece& p) { p.flip(true, false); }, true },
        { "half turn", [](TrianglePiece& p) { p.flip(true, true); },
            [](TrianglePiece& p) { p.flip(true, true); }, true },
    };
    return all;
}

using tazu::points_up;
using tazu::model::order_key;

int count_up(const IndexSet& cells)
{
    return int(std::count_if(cells.begin(), cells.end(), points_up));
}

// Pairs of triangles that share an edge: a symmetry of the grid keeps their number.
int count_shared_edges(const IndexSet& cells)
{
    int shared = 0;
    for (const Index& cell : cells) {
        shared += int(cells.count(Index(cell.x + 1, cell.y)));
        if (points_up(cell))
            shared += int(cells.count(Index(cell.x, cell.y + 1)));
    }
    return shared;
}

// Five triangles with no symmetry.
const IndexSet hook { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 1 }, { 3, 1 } };

} // namespace

Q_DECLARE_METATYPE(Transform)

void TestPolyiamonds::generate_set_counts_data()
{
    QTest::addColumn<unsigned>("size");
    QTest::addColumn<int>("free");
    QTest::addColumn<int>("fixed");

    // Free polyiamonds: OEIS A000577. Fixed ones, each free one in all its orientations: A001420.
    const int free[] = { 0, 1, 1, 1, 3, 4, 12, 24, 66, 160, 448, 1186, 3334 };
    const int fixed[] = { 0, 2, 3, 6, 14, 36, 94, 250, 675, 1838, 5053, 14016, 39169 };
    for (unsigned size = 0; size < std::size(free); ++size)
        QTest::addRow("size %u", size) << size << free[size] << fixed[size];
}

void TestPolyiamonds::generate_set_counts()
{
    QFETCH(unsigned, size);
    QFETCH(int, free);
    QFETCH(int, fixed);

    const std::vector<TrianglePiece> set = TrianglePiece::generate_set(size);
    QCOMPARE(int(set.size()), free);
    int orientations = 0;
    for (const TrianglePiece& piece : set)
        orientations += piece.orientation_count();
    QCOMPARE(orientations, fixed);
}

void TestPolyiamonds::generated_pieces_data()
{
    QTest::addColumn<unsigned>("size");
    for (unsigned size = 1; size <= 7; ++size)
        QTest::addRow("size %u", size) << size;
}

void TestPolyiamonds::generated_pieces()
{
    QFETCH(unsigned, size);

    const std::vector<TrianglePiece> set = TrianglePiece::generate_set(size);
    const std::vector<TrianglePiece> again = TrianglePiece::generate_set(size);
    for (std::size_t i = 0; i < set.size(); ++i) {
        const TrianglePiece& piece = set[i];
        const IndexSet cells = piece.index_list();
        QCOMPARE(again[i].index_list(), cells);

        // size triangles of the plane, normalized, edge-connected (the constructor checks).
        QCOMPARE(cells.size(), std::size_t(size));
        QVERIFY(std::all_of(cells.begin(), cells.end(), [](const Index& c) { return c.z == 0; }));
        const auto lowest_row = std::min_element(
            cells.begin(), cells.end(), [](const Index& a, const Index& b) { return a.y < b.y; });
        QCOMPARE(lowest_row->y, 0);
        QVERIFY(cells.begin()->x == 0 || cells.begin()->x == 1);
        const TrianglePiece rebuilt(cells);
        QCOMPARE(rebuilt.index_list(), cells);
        QCOMPARE(rebuilt.orientation_count(), piece.orientation_count());

        // Each transform keeps the shape, its inverse gives the cells back.
        for (const NamedTransform& transform : all_transforms()) {
            TrianglePiece image(piece);
            transform.apply(image);
            const IndexSet image_cells = image.index_list();
            QVERIFY2(image == piece, transform.name);
            QCOMPARE(count_shared_edges(image_cells), count_shared_edges(cells));
            QCOMPARE(count_up(image_cells),
                transform.swaps_directions ? int(size) - count_up(cells) : count_up(cells));
            transform.undo(image);
            QVERIFY2(image.index_list() == cells, transform.name);
        }

        // Its 12 images under the grid's symmetries show orientation_count() distinct shapes.
        std::set<IndexSet> orientations;
        for (const bool mirrored : { false, true }) {
            for (const bool half_turned : { false, true }) {
                TrianglePiece image(piece);
                image.flip(half_turned, half_turned != mirrored);
                for (int turns = 0; turns < 3; ++turns) {
                    orientations.insert(image.index_list());
                    image.rotate(Piece::clockwise);
                }
            }
        }
        QCOMPARE(int(orientations.size()), piece.orientation_count());

        // It comes in its canonical orientation, after the pieces before it.
        for (const IndexSet& orientation : orientations)
            QVERIFY(order_key(cells) <= order_key(orientation));
        if (i > 0)
            QVERIFY(order_key(set[i - 1].index_list()) < order_key(cells));

        for (std::size_t j = 0; j < i; ++j)
            QVERIFY(set[j] != piece);
    }
}

void TestPolyiamonds::transforms_data()
{
    QTest::addColumn<Transform>("transform");
    QTest::addColumn<IndexSet>("expected");

    // Worked out from the triangles' centres, turned and mirrored in the plane.
    QTest::newRow("clockwise") << Transform([](TrianglePiece& p) { p.rotate(Piece::clockwise); })
                               << IndexSet { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 0 }, { 4, 1 } };
    QTest::newRow("counterclockwise")
        << Transform([](TrianglePiece& p) { p.rotate(Piece::counterclockwise); })
        << IndexSet { { 1, 1 }, { 1, 2 }, { 2, 0 }, { 2, 1 }, { 2, 2 } };
    QTest::newRow("left to right") << Transform([](TrianglePiece& p) { p.flip(false, true); })
                                   << IndexSet { { 1, 1 }, { 2, 0 }, { 2, 1 }, { 3, 0 }, { 4, 0 } };
    QTest::newRow("top to bottom") << Transform([](TrianglePiece& p) { p.flip(true, false); })
                                   << IndexSet { { 0, 1 }, { 1, 1 }, { 2, 0 }, { 2, 1 }, { 3, 0 } };
    QTest::newRow("half turn") << Transform([](TrianglePiece& p) { p.flip(true, true); })
                               << IndexSet { { 1, 0 }, { 2, 0 }, { 2, 1 }, { 3, 1 }, { 4, 1 } };
}

void TestPolyiamonds::transforms()
{
    QFETCH(Transform, transform);
    QFETCH(IndexSet, expected);

    TrianglePiece piece(hook);
    QCOMPARE(piece.index_list(), hook);
    transform(piece);
    QCOMPARE(piece.index_list(), expected);
}

void TestPolyiamonds::orientation_count_data()
{
    QTest::addColumn<IndexSet>("cells");
    QTest::addColumn<int>("orientations");

    QTest::newRow("one triangle") << IndexSet { { 0, 0 } } << 2;
    QTest::newRow("diamond") << IndexSet { { 0, 0 }, { 1, 0 } } << 3;
    QTest::newRow("trapezoid") << IndexSet { { 0, 0 }, { 1, 0 }, { 2, 0 } } << 6;
    QTest::newRow("triangle of four") << IndexSet { { 0, 0 }, { -1, 1 }, { 0, 1 }, { 1, 1 } } << 2;
    QTest::newRow("hexagon") << IndexSet { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 },
        { 2, 1 } } << 1;
    QTest::newRow("hook") << hook << 12;
    QTest::newRow("far from the origin")
        << IndexSet { { INT_MAX - 1, INT_MIN }, { INT_MAX, INT_MIN } } << 3;
    QTest::newRow("at the far corner")
        << IndexSet { { INT_MAX - 1, INT_MAX }, { INT_MAX, INT_MAX } } << 3;
    QTest::newRow("at the near corner")
        << IndexSet { { INT_MIN, INT_MIN }, { INT_MIN + 1, INT_MIN } } << 3;
}

void TestPolyiamonds::orientation_count()
{
    QFETCH(IndexSet, cells);
    QFETCH(int, orientations);

    const TrianglePiece piece(cells);
    QCOMPARE(piece.orientation_count(), orientations);
    QCOMPARE(piece.cell_count(), cells.size());
}

void TestPolyiamonds::rejects_cells_data()
{
    QTest::addColumn<IndexSet>("cells");

    QTest::newRow("none") << IndexSet();
    QTest::newRow("off the plane") << IndexSet { { 0, 0, 1 } };
    QTest::newRow("apart") << IndexSet { { 0, 0 }, { 2, 0 } };
    QTest::newRow("corner to corner") << IndexSet { { 0, 0 }, { 1, 1 } };
    QTest::newRow("at both ends of the range") << IndexSet { { INT_MIN, 0 }, { INT_MAX, 0 } };
}

void TestPolyiamonds::rejects_cells()
{
    QFETCH(IndexSet, cells);

    TAZU_EXPECT_THROW(TrianglePiece(cells), std::invalid_argument, "tazu::TrianglePiece: ");
}

void TestPolyiamonds::index_list_offset()
{
    const TrianglePiece piece(hook);
    const auto moved = [&](int dx, int dy, int dz) {
        IndexSet cells;
        for (const Index& cell : hook)
            cells.insert(Index(cell, dx, dy, dz));
        return cells;
    };
    QVERIFY(piece.index_list(Index(2, 0)) == moved(2, 0, 0));
    QVERIFY(piece.index_list(Index(-3, -5)) == moved(-3, -5, 0));

    for (const Index& odd : { Index(1, 0), Index(0, -1), Index(INT_MAX, 0) })
        TAZU_EXPECT_THROW(piece.index_list(odd), std::invalid_argument, "index_list: offset");
    TAZU_EXPECT_THROW(
        piece.index_list(Index(INT_MAX - 1, 0)), std::out_of_range, "moves a cell out of range");
}

void TestPolyiamonds::copy_and_assignment()
{
    const TrianglePiece hook_piece(hook);
    TrianglePiece copy(hook_piece);
    QCOMPARE(copy.index_list(), hook_piece.index_list());
    QCOMPARE(copy.orientation_count(), 12);
    copy.rotate(Piece::clockwise);
    QVERIFY(copy.index_list() != hook_piece.index_list());
    QVERIFY(copy == hook_piece);

    TrianglePiece diamond(IndexSet { { 0, 0 }, { 1, 0 } });
    TrianglePiece& through_base = diamond;
    through_base = hook_piece;
    QVERIFY(typeid(through_base) == typeid(TrianglePiece));
    QCOMPARE(diamond.index_list(), hook_piece.index_list());
    QCOMPARE(diamond.orientation_count(), 12);

    TrianglePiece moved(std::move(copy));
    QVERIFY(moved == hook_piece);
}

void TestPolyiamonds::generate_set_limit()
{
    for (const unsigned size : { TrianglePiece::max_generated_size + 1, UINT_MAX })
        TAZU_EXPECT_THROW(
            TrianglePiece::generate_set(size), std::length_error, "largest size is 18");
}

void TestPolyiamonds::moved_from_piece_is_empty()
{
    TrianglePiece piece(hook);
    const TrianglePiece taken(std::move(piece));
    // Every operation is defined on the moved-from piece: it is the empty piece.
    piece.rotate(Piece::clockwise);
    piece.rotate(Piece::counterclockwise);
    piece.flip(true, false);
    piece.flip(false, true);
    piece.flip(true, true);
    QCOMPARE(piece.index_list(), IndexSet());
    QCOMPARE(piece.index_list(Index(2, 4)), IndexSet());
    QCOMPARE(piece.cell_count(), std::size_t(0));
    QCOMPARE(piece.orientation_count(), 1);
    QVERIFY(piece == piece);
    QVERIFY(piece != taken && taken != piece);
    QVERIFY(piece < taken && !(taken < piece));
    QCOMPARE(piece.orientations().size(), std::size_t(1));

    TrianglePiece diamond(IndexSet { { 0, 0 }, { 1, 0 } });
    diamond = std::move(piece);
    QVERIFY(diamond == piece);
    QCOMPARE(diamond.orientation_count(), 1);
    diamond.rotate(Piece::clockwise);
    QCOMPARE(diamond.index_list(), IndexSet());

    // And it can be given a piece again.
    piece = taken;
    QCOMPARE(piece.index_list(), hook);
    QCOMPARE(piece.orientation_count(), 12);
    diamond = TrianglePiece(hook);
    QVERIFY(diamond == taken);
}

void TestPolyiamonds::index_list_offsets_data()
{
    QTest::addColumn<Index>("offset");
    QTest::addColumn<bool>("translation");

    QTest::newRow("raised") << Index(0, 0, 1) << false;
    QTest::newRow("lowered and moved") << Index(2, 0, -1) << false;
    QTest::newRow("odd and raised") << Index(1, 0, 1) << false;
    QTest::newRow("odd") << Index(0, -1) << false;
    QTest::newRow("to the smallest x and y") << Index(INT_MIN, INT_MIN) << true;
    QTest::newRow("to the smallest x") << Index(INT_MIN, 2) << true;
    QTest::newRow("to the largest x and y") << Index(INT_MAX - 3, INT_MAX - 1) << true;
}

void TestPolyiamonds::index_list_offsets()
{
    QFETCH(Index, offset);
    QFETCH(bool, translation);

    const TrianglePiece piece(hook);
    QCOMPARE(piece.is_translation(offset), translation);
    if (!translation) {
        TAZU_EXPECT_THROW(piece.index_list(offset), std::invalid_argument,
            "a translation needs x + y even and z 0");
        return;
    }
    IndexSet moved;
    for (const Index& cell : hook)
        moved.emplace(cell.x + offset.x, cell.y + offset.y);
    QCOMPARE(piece.index_list(offset), moved);
}

void TestPolyiamonds::error_messages_data()
{
    QTest::addColumn<IndexSet>("cells");
    QTest::addColumn<QString>("message");

    QTest::newRow("none") << IndexSet()
                          << "tazu::TrianglePiece: a piece needs at least one triangle";
    QTest::newRow("off the plane") << IndexSet { { 0, 0 }, { 1, 0, 2 } } << "(1, 0, 2)";
    QTest::newRow("apart") << IndexSet { { 0, 0 }, { 2, 0 } }
                           << "not edge-connected: (2, 0) cannot be reached from (0, 0)";
    QTest::newRow("corner to corner")
        << IndexSet { { 0, 0 }, { 1, 1 } } << "(1, 1) cannot be reached from (0, 0)";
    // (1, 0) points down: its third neighbor is above it, not below.
    QTest::newRow("below a down triangle")
        << IndexSet { { 0, 0 }, { 1, 0 }, { 1, 1 } } << "(1, 1) cannot be reached from (0, 0)";
    QTest::newRow("two parts") << IndexSet { { 0, 0 }, { 1, 0 }, { 5, 0 }, { 6, 0 } }
                               << "(5, 0) cannot be reached from (0, 0)";
}

void TestPolyiamonds::error_messages()
{
    QFETCH(IndexSet, cells);
    QFETCH(QString, message);

    TAZU_EXPECT_THROW(TrianglePiece(cells), std::invalid_argument, message.toStdString());
}

void TestPolyiamonds::order_and_orientations()
{
    // operator< follows the documented order of generate_set, across sizes too.
    std::vector<TrianglePiece> all;
    for (unsigned size = 1; size <= 8; ++size)
        for (TrianglePiece& piece : TrianglePiece::generate_set(size))
            all.push_back(std::move(piece));
    for (std::size_t i = 1; i < all.size(); ++i) {
        QVERIFY(all[i - 1] < all[i]);
        QVERIFY(!(all[i] < all[i - 1]));
    }
    for (const TrianglePiece& piece : all) {
        QVERIFY(!(piece < piece));
        // Each orientation is the same piece, and no smaller or larger.
        const std::vector<TrianglePiece> orientations = piece.orientations();
        QCOMPARE(int(orientations.size()), piece.orientation_count());
        QCOMPARE(orientations.front().index_list(), piece.index_list());
        for (const TrianglePiece& orientation : orientations) {
            QVERIFY(orientation == piece);
            QVERIFY(!(orientation < piece) && !(piece < orientation));
        }
    }
}

QTEST_APPLESS_MAIN(TestPolyiamonds)
#include "test_polyiamonds.moc"
