// Matrix with assertions compiled out: at() must still never read or write outside the store,
// and a matrix without rows must cost nothing. Also Matrix of element types other than int.
#ifndef NDEBUG
#define NDEBUG
#endif

#include "matrix.h"
#include "test_support.h"

#include <QTest>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility> // std::declval

using Matrix = tazu::Matrix<int>;

class TestMatrixUnchecked : public QObject {
    Q_OBJECT

private slots:
    void at_outside_throws_data();
    void at_outside_throws();
    void zero_sizes_data();
    void zero_sizes();
    void no_rows_make_no_element();
    void bool_elements();
    void string_elements();
};

namespace {

// Counts the elements it makes, so a test sees whether the constructor made any.
struct Counted {
    static inline int made = 0;
    Counted() { ++made; }
    Counted(const Counted&) { ++made; }
    Counted& operator=(const Counted&) = default;
};

// What every element type gets: at() gives a T& to an element of its own, copies are deep, and
// matrices compare by value.
template <typename T> void check_elements(const T& first, const T& second)
{
    static_assert(std::is_same_v<decltype(std::declval<tazu::Matrix<T>&>().at(0, 0)), T&>);
    static_assert(
        std::is_same_v<decltype(std::declval<const tazu::Matrix<T>&>().at(0, 0)), const T&>);

    tazu::Matrix<T> matrix(3, 2, first);
    T& corner = matrix.at(2, 1);
    corner = second;
    QVERIFY(matrix.at(2, 1) == second);
    QVERIFY(matrix.at(1, 1) == first);
    QVERIFY(matrix.at(2, 0) == first);
    QVERIFY(&matrix.at(1, 1) != &corner);

    tazu::Matrix<T> copy(matrix);
    copy.at(0, 0) = second;
    QVERIFY(matrix.at(0, 0) == first);
    QVERIFY(copy != matrix);
    copy.at(0, 0) = first;
    QVERIFY(copy == matrix);

    QVERIFY(tazu::Matrix<T>(3, 2, first) == tazu::Matrix<T>(3, 2, first));
    QVERIFY(tazu::Matrix<T>(3, 2, first) != tazu::Matrix<T>(2, 3, first));
}

} // namespace

void TestMatrixUnchecked::at_outside_throws_data()
{
    QTest::addColumn<Matrix::size_type>("x");
    QTest::addColumn<Matrix::size_type>("y");
    QTest::addColumn<QString>("message");

    // All on a matrix of width 2 and height 3.
    QTest::newRow("column at width")
        << 2u << 1u << "tazu::Matrix::at(2, 1): outside a matrix of width 2 and height 3";
    QTest::newRow("row at height")
        << 0u << 3u << "tazu::Matrix::at(0, 3): outside a matrix of width 2 and height 3";
    QTest::newRow("both outside")
        << 2u << 3u << "tazu::Matrix::at(2, 3): outside a matrix of width 2 and height 3";
    QTest::newRow("largest column")
        << 4294967295u << 0u
        << "tazu::Matrix::at(4294967295, 0): outside a matrix of width 2 "
           "and height 3";
}

void TestMatrixUnchecked::at_outside_throws()
{
    QFETCH(Matrix::size_type, x);
    QFETCH(Matrix::size_type, y);
    QFETCH(QString, message);

    Matrix matrix(2, 3, 0);
    const std::string thrown
        = tazu::test::thrown_message<std::out_of_range>([&] { matrix.at(x, y) = 1; });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QString::fromStdString(thrown), message);

    const Matrix& constant = matrix;
    const std::string thrown_by_const = tazu::test::thrown_message<std::out_of_range>(
        [&] { static_cast<void>(constant.at(x, y)); });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QString::fromStdString(thrown_by_const), message);
    QVERIFY(matrix == Matrix(2, 3, 0));
}

void TestMatrixUnchecked::zero_sizes_data()
{
    QTest::addColumn<Matrix::size_type>("width");
    QTest::addColumn<Matrix::size_type>("height");
    QTest::addColumn<Matrix::size_type>("expected_height");

    QTest::newRow("no rows") << 4u << 0u << 0u;
    // Returns at once, with nothing allocated for rows that are not there.
    QTest::newRow("no rows of the largest width") << 4294967295u << 0u << 0u;
    QTest::newRow("empty rows") << 0u << 3u << 3u;
    QTest::newRow("nothing") << 0u << 0u << 0u;
}

// Without assertions a zero size passes the constructor; the matrix then has no element.
void TestMatrixUnchecked::zero_sizes()
{
    QFETCH(Matrix::size_type, width);
    QFETCH(Matrix::size_type, height);
    QFETCH(Matrix::size_type, expected_height);

    const Matrix matrix(width, height, 7);
    QCOMPARE(matrix.width(), Matrix::size_type(0));
    QCOMPARE(matrix.height(), expected_height);
    TAZU_EXPECT_THROW(matrix.at(0, 0), std::out_of_range, "tazu::Matrix::at(0, 0): outside");
}

void TestMatrixUnchecked::no_rows_make_no_element()
{
    const Counted value;
    Counted::made = 0;
    const tazu::Matrix<Counted> no_rows(3, 0, value);
    QCOMPARE(Counted::made, 0);
    QCOMPARE(no_rows.width(), 0u);

    const tazu::Matrix<Counted> two_rows(3, 2, value);
    QVERIFY(Counted::made >= 6);
}

void TestMatrixUnchecked::bool_elements() { check_elements<bool>(false, true); }

void TestMatrixUnchecked::string_elements()
{
    check_elements<std::string>("tile", "a longer string than small-string storage holds");
}

QTEST_APPLESS_MAIN(TestMatrixUnchecked)
#include "test_matrix_unchecked.moc"
