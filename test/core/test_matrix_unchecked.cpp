// Matrix with assertions compiled out: at() must still never read or write outside the store.
#ifndef NDEBUG
#define NDEBUG
#endif

#include "matrix.h"

#include <QTest>

#include <stdexcept>

using Matrix = tazu::Matrix<int>;

class TestMatrixUnchecked : public QObject {
    Q_OBJECT

private slots:
    void at_outside_throws_data();
    void at_outside_throws();
    void zero_sizes_data();
    void zero_sizes();
};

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
    try {
        matrix.at(x, y) = 1;
        QFAIL("at() gave a reference outside the matrix");
    } catch (const std::out_of_range& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
    const Matrix& constant = matrix;
    try {
        static_cast<void>(constant.at(x, y));
        QFAIL("const at() gave a reference outside the matrix");
    } catch (const std::out_of_range& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
    QVERIFY(matrix == Matrix(2, 3, 0));
}

void TestMatrixUnchecked::zero_sizes_data()
{
    QTest::addColumn<Matrix::size_type>("width");
    QTest::addColumn<Matrix::size_type>("height");
    QTest::addColumn<Matrix::size_type>("expected_height");

    QTest::newRow("no rows") << 4u << 0u << 0u;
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
    bool thrown = false;
    try {
        static_cast<void>(matrix.at(0, 0));
    } catch (const std::out_of_range&) {
        thrown = true;
    }
    QVERIFY(thrown);
}

QTEST_APPLESS_MAIN(TestMatrixUnchecked)
#include "test_matrix_unchecked.moc"
