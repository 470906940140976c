#include "index.h"
#include "test_support.h"

#include <QTest>

#include <climits> // INT_MIN, INT_MAX
#include <functional>
#include <type_traits>
#include <unordered_set>
#include <vector>

using tazu::Index;
using tazu::IndexSet;

static_assert(std::is_trivially_copyable_v<Index>, "Index is a plain value");

class TestIndex : public QObject {
    Q_OBJECT

private slots:
    void compare_data();
    void compare();
    void offset_constructor();
    void default_constructor_gives_zero();
    void set_keeps_first_of_cells_that_differ_in_z();
    void set_order();
    void hash_tells_cells_apart();
};

namespace {

void add_pair(const char* name, Index a, Index b, bool equal, bool less, bool greater)
{
    QTest::newRow(name) << a.x << a.y << a.z << b.x << b.y << b.z << equal << less << greater;
}

} // namespace

void TestIndex::compare_data()
{
    for (const char* column : { "ax", "ay", "az", "bx", "by", "bz" })
        QTest::addColumn<int>(column);
    QTest::addColumn<bool>("equal");
    QTest::addColumn<bool>("less");
    QTest::addColumn<bool>("greater");

    //       name                     a                   b                 ==     a < b  b < a
    add_pair("third defaults to 0", Index(3, 4), Index(3, 4, 0), true, false, false);
    add_pair("z differs", Index(3, 4), Index(3, 4, 1), false, false, false);
    add_pair("z ignored by order", Index(2, 1, 0), Index(2, 1, 9), false, false, false);
    add_pair("x decides", Index(1, 5), Index(2, 0), false, true, false);
    add_pair("y breaks a tie", Index(2, 0), Index(2, 1), false, true, false);
    add_pair("signed x", Index(-1, 0), Index(0, 0), false, true, false);
    add_pair("signed y", Index(0, -1), Index(0, 0), false, true, false);
    add_pair("extremes", Index(INT_MIN, INT_MAX), Index(INT_MAX, INT_MIN), false, true, false);
}

void TestIndex::compare()
{
    QFETCH(int, ax);
    QFETCH(int, ay);
    QFETCH(int, az);
    QFETCH(int, bx);
    QFETCH(int, by);
    QFETCH(int, bz);
    QFETCH(bool, equal);
    QFETCH(bool, less);
    QFETCH(bool, greater);

    const Index a(ax, ay, az);
    const Index b(bx, by, bz);
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
    QCOMPARE(a != b, !equal);
    QCOMPARE(a < b, less);
    QCOMPARE(b < a, greater);
}

void TestIndex::offset_constructor()
{
    QCOMPARE(Index(Index(0, 24), 1, 0, 0), Index(1, 24));
    QCOMPARE(Index(Index(0, 0), -1, 0, 0), Index(-1, 0));
    QCOMPARE(Index(Index(5, 6, 7), -5, 4, -7), Index(0, 10, 0));
}

void TestIndex::default_constructor_gives_zero()
{
    constexpr Index zero;
    static_assert(zero.x == 0 && zero.y == 0 && zero.z == 0);
    std::vector<Index> cells(2);
    QCOMPARE(cells.back(), Index(0, 0, 0));
}

void TestIndex::set_keeps_first_of_cells_that_differ_in_z()
{
    IndexSet set;
    QVERIFY(set.insert(Index(1, 1, 0)).second);
    QVERIFY(!set.insert(Index(1, 1, 7)).second);
    QCOMPARE(set.size(), std::size_t(1));
    QCOMPARE(set.begin()->z, 0);
    QVERIFY(set.find(Index(1, 1, 7)) == set.begin());

    // Lookups ignore z, set equality does not.
    const IndexSet flat { Index(1, 2, 0) };
    const IndexSet raised { Index(1, 2, 5) };
    QCOMPARE(flat.count(*raised.begin()), std::size_t(1));
    QVERIFY(flat != raised);
}

void TestIndex::set_order()
{
    const IndexSet set { Index(2, 2), Index(0, 2), Index(2, 0), Index(0, 0), Index(-1, 3) };
    const std::vector<Index> expected { Index(-1, 3), Index(0, 0), Index(0, 2), Index(2, 0),
        Index(2, 2) };
    QVERIFY(std::vector<Index>(set.begin(), set.end()) == expected);
}

void TestIndex::hash_tells_cells_apart()
{
    // A block around the origin, at three heights, and cells at the ends of the range.
    std::vector<Index> cells;
    for (int z = -1; z <= 1; ++z)
        for (int y = -20; y <= 20; ++y)
            for (int x = -20; x <= 20; ++x)
                cells.emplace_back(x, y, z);
    for (const int a : { INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX })
        for (const int b : { INT_MIN, -1, 0, INT_MAX })
            cells.emplace_back(a, b, b);

    const std::hash<Index> hash;
    std::unordered_set<std::size_t> hashes;
    for (const Index& cell : cells) {
        QCOMPARE(hash(Index(cell.x, cell.y, cell.z)), hash(cell));
        hashes.insert(hash(cell));
    }
    QCOMPARE(hashes.size(), cells.size());

    // As keys: z counts, as it does for equality.
    const std::unordered_set<Index> set(cells.begin(), cells.end());
    QCOMPARE(set.size(), cells.size());
    QCOMPARE(set.count(Index(3, -4, 1)), std::size_t(1));
    QCOMPARE(set.count(Index(3, -4, 2)), std::size_t(0));
    QCOMPARE(set.count(Index(21, 0)), std::size_t(0));
}

QTEST_APPLESS_MAIN(TestIndex)
#include "test_index.moc"
