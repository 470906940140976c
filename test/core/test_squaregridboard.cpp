#include "test_squaregridboard.h"

#include "squaregridboard.h"

#include <QTest>

using tazu::Index;
using tazu::IndexSet;
using tazu::SquareGridBoard;

void TestSquareGridBoard::init()
{
    IndexSet holes;
    m_board = new SquareGridBoard(25, 25, holes);
}

void TestSquareGridBoard::cleanup()
{
    delete m_board;
    m_board = nullptr;
}

void TestSquareGridBoard::vertex_neighbors()
{
    IndexSet vn;
    IndexSet actual;

    vn = m_board->vertex_neighbors(Index(0, 0));
    actual.insert(Index(1, 1));
    QCOMPARE(vn, actual);
    actual.clear();

    vn = m_board->vertex_neighbors(Index(24, 24));
    actual.insert(Index(23, 23));
    QCOMPARE(vn, actual);
    actual.clear();

    vn = m_board->vertex_neighbors(Index(0, 24));
    actual.insert(Index(1, 23));
    QCOMPARE(vn, actual);
    actual.clear();

    vn = m_board->vertex_neighbors(Index(24, 0));
    actual.insert(Index(23, 1));
    QCOMPARE(vn, actual);
    actual.clear();

    vn = m_board->vertex_neighbors(Index(1, 1));
    actual.insert(Index(0, 0));
    actual.insert(Index(0, 2));
    actual.insert(Index(2, 0));
    actual.insert(Index(2, 2));
    QCOMPARE(vn, actual);
    actual.clear();

    for (int i = 1; i < 24; ++i)
        for (int j = 1; j < 24; ++j)
            QVERIFY(m_board->vertex_neighbors(Index(i, j)).size() == 4);
}

void TestSquareGridBoard::edge_neighbors()
{
    Index cell(0, 0);
    IndexSet en;
    IndexSet actual;

    cell = Index(0, 0);
    en = m_board->edge_neighbors(cell);
    actual.insert(Index(cell, 0, 1, 0));
    actual.insert(Index(cell, 1, 0, 0));
    QCOMPARE(en, actual);
    actual.clear();

    cell = Index(24, 24);
    en = m_board->edge_neighbors(cell);
    actual.insert(Index(cell, -1, 0, 0));
    actual.insert(Index(cell, 0, -1, 0));
    QCOMPARE(en, actual);
    actual.clear();

    cell = Index(0, 24);
    en = m_board->edge_neighbors(cell);
    actual.insert(Index(cell, 1, 0, 0));
    actual.insert(Index(cell, 0, -1, 0));
    QCOMPARE(en, actual);
    actual.clear();

    cell = Index(24, 0);
    en = m_board->edge_neighbors(cell);
    actual.insert(Index(cell, -1, 0, 0));
    actual.insert(Index(cell, 0, 1, 0));
    QCOMPARE(en, actual);
    actual.clear();

    for (int i = 1; i < 24; ++i) {
        for (int j = 1; j < 24; ++j) {
            cell = Index(i, j);
            en = m_board->edge_neighbors(cell);
            actual.insert(Index(cell, -1, 0, 0));
            actual.insert(Index(cell, 0, -1, 0));
            actual.insert(Index(cell, 1, 0, 0));
            actual.insert(Index(cell, 0, 1, 0));
            QCOMPARE(en, actual);
            actual.clear();
        }
    }
}

void TestSquareGridBoard::has_index_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("result");

    for (int i = 0; i < 25; ++i)
        for (int j = 0; j < 25; ++j)
            QTest::newRow("In board loop") << i << j << true;

    QTest::newRow("negative x") << -1 << 0 << false;
    QTest::newRow("negative y") << 0 << -1 << false;
    QTest::newRow("positive x") << 25 << 0 << false;
    QTest::newRow("positive y") << 0 << 25 << false;
}

void TestSquareGridBoard::has_index()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, result);

    // The check's text is reported as written.
    // clang-format off
    QCOMPARE(m_board->has_index(tazu::Index(x,y)), result);
    // clang-format on
}

QTEST_MAIN(TestSquareGridBoard)
