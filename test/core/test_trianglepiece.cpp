#include "test_trianglepiece.h"

#include <QTest>

#include <set>

using tazu::TrianglePiece;
using Pieces = std::vector<TrianglePiece>;

void TestTrianglePiece::init()
{
    if (!m_set.empty())
        return;
    m_set = TrianglePiece::generate_set(2);
}

void TestTrianglePiece::flip_vertical()
{
    for (Pieces::const_iterator it = m_set.begin(); it != m_set.end(); ++it) {
        TrianglePiece cpy(*it);
        cpy.flip(true, false);
        cpy.flip(true, false);
        QCOMPARE(cpy.index_list(), (*it).index_list());
    }
}

void TestTrianglePiece::flip_horizontal()
{
    for (Pieces::const_iterator it = m_set.begin(); it != m_set.end(); ++it) {
        TrianglePiece cpy(*it);
        cpy.flip(false, true);
        cpy.flip(false, true);
        QCOMPARE(cpy.index_list(), (*it).index_list());
    }
}

void TestTrianglePiece::flip_combined()
{
    for (Pieces::const_iterator it = m_set.begin(); it != m_set.end(); ++it) {
        TrianglePiece cpy(*it);
        cpy.flip(false, true);
        cpy.flip(true, false);
        cpy.flip(false, true);
        cpy.flip(true, false);
        QCOMPARE(cpy.index_list(), (*it).index_list());
    }
}

void TestTrianglePiece::flip_combined_simultaneous()
{
    for (Pieces::const_iterator it = m_set.begin(); it != m_set.end(); ++it) {
        TrianglePiece cpy(*it);
        cpy.flip(true, true);
        cpy.flip(true, true);
        QCOMPARE(cpy.index_list(), (*it).index_list());
    }
}

void TestTrianglePiece::rotate_clockwise()
{
    for (Pieces::const_iterator it = m_set.begin(); it != m_set.end(); ++it) {
        TrianglePiece cpy(*it);
        cpy.rotate(TrianglePiece::clockwise);
        cpy.rotate(TrianglePiece::clockwise);
        cpy.rotate(TrianglePiece::clockwise);
        QVERIFY(cpy.index_list() == (*it).index_list());
    }
}

void TestTrianglePiece::rotate_counterclockwise()
{
    for (Pieces::const_iterator it = m_set.begin(); it != m_set.end(); ++it) {
        TrianglePiece cpy(*it);
        cpy.rotate(TrianglePiece::counterclockwise);
        cpy.rotate(TrianglePiece::counterclockwise);
        cpy.rotate(TrianglePiece::counterclockwise);
        QVERIFY(cpy.index_list() == (*it).index_list());
    }
}

void TestTrianglePiece::rotate_twist_1()
{
    for (Pieces::const_iterator it = m_set.begin(); it != m_set.end(); ++it) {
        TrianglePiece cpy(*it);
        cpy.rotate(TrianglePiece::clockwise);
        cpy.rotate(TrianglePiece::counterclockwise);
        QVERIFY(cpy.index_list() == (*it).index_list());
    }
}

void TestTrianglePiece::rotate_twist_2()
{
    for (Pieces::const_iterator it = m_set.begin(); it != m_set.end(); ++it) {
        TrianglePiece cpy(*it);
        cpy.rotate(TrianglePiece::counterclockwise);
        cpy.rotate(TrianglePiece::clockwise);
        QVERIFY(cpy.index_list() == (*it).index_list());
    }
}

void TestTrianglePiece::generate_set_1()
{
    Pieces set = TrianglePiece::generate_set(1);
    QCOMPARE(set.size(), std::set<tazu::TrianglePiece>::size_type(1));
}

void TestTrianglePiece::generate_set_2()
{
    Pieces set = TrianglePiece::generate_set(2);
    QEXPECT_FAIL("", "Dropping support for triangle currently", Continue);
    QCOMPARE(set.size(), std::set<tazu::TrianglePiece>::size_type(2));
}

void TestTrianglePiece::opequal()
{
    for (Pieces::const_iterator it = m_set.begin(); it != m_set.end(); ++it) {
        TrianglePiece scpy(*it);
        QVERIFY(*it == scpy);

        scpy = *it;
        scpy.rotate(TrianglePiece::clockwise);
        QVERIFY(*it == scpy);

        scpy = *it;
        scpy.rotate(TrianglePiece::counterclockwise);
        QVERIFY(*it == scpy);

        scpy = *it;
        scpy.flip(false, true);
        QVERIFY(*it == scpy);

        scpy = *it;
        scpy.flip(true, true);
        QVERIFY(*it == scpy);

        scpy = *it;
        scpy.flip(true, false);
        QVERIFY(*it == scpy);
    }
}

void TestTrianglePiece::opnoteq()
{
    // An empty fixture has no neighbours to compare.
    if (m_set.empty())
        return;
    Pieces::const_iterator it = m_set.begin();
    Pieces::const_iterator next = it + 1;
    while (next != m_set.end()) {
        QVERIFY(*it != *next);
        ++it;
        ++next;
    }
}

QTEST_MAIN(TestTrianglePiece)
