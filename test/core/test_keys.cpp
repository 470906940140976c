// Cells and pieces as keys: std::hash<Index> for unordered containers, the pieces' order for
// std::map and std::set.
#include "index.h"
#include "squarepiece.h"
#include "test_support.h"
#include "trianglepiece.h"

#include <QTest>

#include <climits> // INT_MIN, INT_MAX
#include <functional>
#include <initializer_list>
#include <map>
#include <unordered_set>
#include <vector>

using tazu::Index;
using tazu::IndexSet;
using tazu::Piece;
using tazu::SquarePiece;
using tazu::TrianglePiece;

class TestKeys : public QObject {
    Q_OBJECT

private slots:
    void hash_tells_cells_apart();
    void pieces_key_a_map();
};

void TestKeys::hash_tells_cells_apart()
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

IndexSet drawn(std::initializer_list<const char*> lines)
{
    IndexSet cells;
    int y = 0;
    for (const char* line : lines) {
        for (int x = 0; line[x]; ++x)
            if (line[x] == '#')
                cells.emplace(x, y);
        ++y;
    }
    return cells;
}

} // namespace

void TestKeys::pieces_key_a_map()
{
    check_map_keys(TrianglePiece::generate_set(6));
    check_map_keys(TrianglePiece::generate_set(7));

    // The five tetrominoes and five of the pentominoes.
    std::vector<SquarePiece> squares;
    for (const IndexSet& cells : { drawn({ "##", "##" }), drawn({ "###", ".#." }),
             drawn({ "##.", ".##" }), drawn({ "#..", "###" }), drawn({ "####" }),
             drawn({ ".##", "##.", ".#." }), drawn({ "#.#", "###" }),
             drawn({ "#..", "##.", ".##" }), drawn({ ".#.", "###", ".#." }), drawn({ "#####" }) })
        squares.emplace_back(cells);
    check_map_keys(squares);
}

QTEST_APPLESS_MAIN(TestKeys)
#include "test_keys.moc"
