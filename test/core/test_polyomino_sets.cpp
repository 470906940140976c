// Our own tests of SquarePiece::generate_set: the free polyominoes.
#include "grid_models.h"
#include "squarepiece.h"
#include "test_support.h"

#include <QTest>

#include <algorithm>
#include <climits> // UINT_MAX
#include <set>
#include <stdexcept>

using tazu::Grid;
using tazu::Index;
using tazu::IndexSet;
using tazu::Piece;
using tazu::SquarePiece;

Q_DECLARE_METATYPE(tazu::IndexSet)

class TestPolyominoSets : public QObject {
    Q_OBJECT

private slots:
    void generate_set_counts_data();
    void generate_set_counts();
    void generated_pieces_data();
    void generated_pieces();
    void pentominoes_in_order();
    void all_pairs_unequal();
    void generate_set_limit();
};

void TestPolyominoSets::generate_set_counts_data()
{
    QTest::addColumn<unsigned>("size");
    QTest::addColumn<int>("free");
    QTest::addColumn<int>("fixed");

    // Free polyominoes: OEIS A000105. Fixed ones, each free one in all its orientations: A001168.
    const int free[] = { 0, 1, 1, 2, 5, 12, 35, 108, 369, 1285, 4655, 17073 };
    const int fixed[] = { 0, 1, 2, 6, 19, 63, 216, 760, 2725, 9910, 36446, 135268 };
    for (unsigned size = 0; size < std::size(free); ++size)
        QTest::addRow("size %u", size) << size << free[size] << fixed[size];
}

void TestPolyominoSets::generate_set_counts()
{
    QFETCH(unsigned, size);
    QFETCH(int, free);
    QFETCH(int, fixed);

    const std::vector<SquarePiece> set = SquarePiece::generate_set(size);
    QCOMPARE(int(set.size()), free);
    int orientations = 0;
    for (const SquarePiece& piece : set)
        orientations += piece.orientation_count();
    QCOMPARE(orientations, fixed);
}

void TestPolyominoSets::generated_pieces_data()
{
    QTest::addColumn<unsigned>("size");
    for (unsigned size = 1; size <= 9; ++size)
        QTest::addRow("size %u", size) << size;
}

// Every piece: size cells, normalized, rebuilt alike by the public constructor, in its canonical
// orientation, strictly after the piece before it, with as many orientations as the plane
// shows, and a shape of its own.
void TestPolyominoSets::generated_pieces()
{
    QFETCH(unsigned, size);

    const std::vector<SquarePiece> set = SquarePiece::generate_set(size);
    std::set<IndexSet> shapes;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const SquarePiece& piece = set[i];
        const IndexSet cells = piece.index_list();
        QCOMPARE(cells.size(), std::size_t(size));
        QCOMPARE(tazu::model::normal_position(Grid::square, cells), cells);
        const SquarePiece rebuilt(cells);
        QCOMPARE(rebuilt.index_list(), cells);
        QCOMPARE(rebuilt.orientation_count(), piece.orientation_count());

        const std::vector<IndexSet> images = tazu::model::all_images(Grid::square, cells);
        QCOMPARE(tazu::model::distinct(images, 8), piece.orientation_count());
        for (const IndexSet& image : images)
            QVERIFY2(tazu::model::order_key(cells) <= tazu::model::order_key(image),
                tazu::to_std_string(image).c_str());
        if (i > 0)
            QVERIFY2(
                tazu::model::order_key(set[i - 1].index_list()) < tazu::model::order_key(cells),
                tazu::to_std_string(cells).c_str());
        QVERIFY2(shapes.insert(tazu::model::smallest(images, 8)).second,
            tazu::to_std_string(cells).c_str());
    }
}

// The documented order, shown on the pentominoes.
void TestPolyominoSets::pentominoes_in_order()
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

// operator== against the pieces: every pair of distinct pieces differs, and each piece equals
// its turned and mirrored copies.
void TestPolyominoSets::all_pairs_unequal()
{
    for (const unsigned size : { 6u, 7u }) {
        const std::vector<SquarePiece> set = SquarePiece::generate_set(size);
        for (std::size_t i = 0; i < set.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j)
                QVERIFY(set[j] != set[i]);
            for (const bool vertical : { false, true }) {
                for (const bool horizontal : { false, true }) {
                    SquarePiece copy(set[i]);
                    copy.flip(vertical, horizontal);
                    copy.rotate(Piece::clockwise);
                    QVERIFY2(copy == set[i], tazu::to_std_string(set[i].index_list()).c_str());
                }
            }
        }
    }
}

void TestPolyominoSets::generate_set_limit()
{
    for (const unsigned size : { SquarePiece::max_generated_size + 1, UINT_MAX })
        TAZU_EXPECT_THROW(SquarePiece::generate_set(size), std::length_error,
            "SquarePiece::generate_set(" + std::to_string(size)
                + ", free): the largest size is 14");
}

QTEST_APPLESS_MAIN(TestPolyominoSets)
#include "test_polyomino_sets.moc"
