#include "test_matrix.h"

#include "matrix.h"

#include <QTest>

using tazu::Matrix;

namespace {

// Element (i, j) gets 4 * i + j, so every element tells where it was written.
void fill_with_positions(Matrix<int>& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.at(i, j) = 4 * i + j;
}

} // namespace

void TestMatrix::swap() { }

void TestMatrix::width()
{
    Matrix<int> m1(1, 5, 0);
    Matrix<int> m2(2, 4, 0);
    Matrix<int> m3(3, 3, 0);
    Matrix<int> m4(4, 2, 0);
    Matrix<int> m5(5, 1, 0);

    QCOMPARE(m1.width(), static_cast<tazu::Matrix<int>::size_type>(1));
    QCOMPARE(m2.width(), static_cast<tazu::Matrix<int>::size_type>(2));
    QCOMPARE(m3.width(), static_cast<tazu::Matrix<int>::size_type>(3));
    QCOMPARE(m4.width(), static_cast<tazu::Matrix<int>::size_type>(4));
    QCOMPARE(m5.width(), static_cast<tazu::Matrix<int>::size_type>(5));
}

void TestMatrix::height()
{
    Matrix<int> m1(1, 5, 0);
    Matrix<int> m2(2, 4, 0);
    Matrix<int> m3(3, 3, 0);
    Matrix<int> m4(4, 2, 0);
    Matrix<int> m5(5, 1, 0);

    QCOMPARE(m1.height(), static_cast<tazu::Matrix<int>::size_type>(5));
    QCOMPARE(m2.height(), static_cast<tazu::Matrix<int>::size_type>(4));
    QCOMPARE(m3.height(), static_cast<tazu::Matrix<int>::size_type>(3));
    QCOMPARE(m4.height(), static_cast<tazu::Matrix<int>::size_type>(2));
    QCOMPARE(m5.height(), static_cast<tazu::Matrix<int>::size_type>(1));
}

void TestMatrix::at()
{
    Matrix<int> m1(3, 3, 0);
    fill_with_positions(m1);

    QCOMPARE(m1.at(0, 0), 0);
    QCOMPARE(m1.at(0, 1), 1);
    QCOMPARE(m1.at(0, 2), 2);
    QCOMPARE(m1.at(1, 0), 4);
    QCOMPARE(m1.at(1, 1), 5);
    QCOMPARE(m1.at(1, 2), 6);
    QCOMPARE(m1.at(2, 0), 8);
    QCOMPARE(m1.at(2, 1), 9);
    QCOMPARE(m1.at(2, 2), 10);
}

void TestMatrix::opequal()
{
    Matrix<int> m1(3, 3, 0);
    fill_with_positions(m1);
    Matrix<int> m2(m1);

    QCOMPARE(m1 == m2, true);
    m2.at(0, 0) = 5;
    QCOMPARE(m1 == m2, false);
}

void TestMatrix::opnoteq()
{
    Matrix<int> m1(3, 3, 0);
    fill_with_positions(m1);
    Matrix<int> m2(m1);

    QCOMPARE(m1 != m2, false);
    m2.at(0, 0) = 5;
    QCOMPARE(m1 != m2, true);
}

QTEST_MAIN(TestMatrix)
