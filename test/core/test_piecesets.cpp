// The classic named sets against the enumeration and against the facts puzzle books state; the
// hexagon sets' names against the shapes' properties in the oracle's plane, the polycubes' names
// against their shapes worked out cube by cube.
#include "drawing.h"
#include "oracle.h"
#include "piecesets.h"
#include "test_support.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using tazu::CellSet;
using tazu::CubePiece;
using tazu::Freedom;
using tazu::Grid;
using tazu::HexPiece;
using tazu::Index;
using tazu::IndexSet;
using tazu::NamedPiece;
using tazu::SquarePiece;
using tazu::TrianglePiece;

class TestPiecesets : public QObject {
    Q_OBJECT

private slots:
    void square_sets_data();
    void square_sets();
    void triangle_sets_data();
    void triangle_sets();
    void hex_sets_data();
    void hex_sets();
    void hexominoes_follow_generate_set();
    void pentahexes_follow_generate_set();
    void hexiamond_letters();
    void hex_names_tell_the_shapes();
    void cube_sets_data();
    void cube_sets();
    void soma_against_generate_set();
    void flat_polycubes_are_the_polyominoes();
    void polycube_mirror_images();
    void polycube_names_tell_the_shapes();
    void unknown_names();
    void loop_over_a_named_set();
};

namespace {

// Names joined with spaces, in the set's order.
template <typename P> std::string names(const std::vector<NamedPiece<P>>& set)
{
    std::string joined;
    for (const NamedPiece<P>& named : set)
        joined += (joined.empty() ? "" : " ") + named.name;
    return joined;
}

// The set's one-sided pieces: each piece once, or twice when it differs from its mirror image.
template <typename P> int one_sided_count(const std::vector<NamedPiece<P>>& set)
{
    int count = 0;
    for (const NamedPiece<P>& named : set)
        count += int(named.piece.orientations(Freedom::one_sided).size())
                == named.piece.orientation_count()
            ? 1
            : 2;
    return count;
}

// The names of the pieces that equal their mirror image.
template <typename P> std::string mirror_symmetric(const std::vector<NamedPiece<P>>& set)
{
    std::string joined;
    for (const NamedPiece<P>& named : set)
        if (named.piece.orientations(Freedom::one_sided).size()
            == std::size_t(named.piece.orientation_count()))
            joined += (joined.empty() ? "" : " ") + named.name;
    return joined;
}

// Every piece of the set has size cells, and the set holds each of generate_set(size) once.
template <typename P>
void check_against_generate_set(const std::vector<NamedPiece<P>>& set, unsigned size)
{
    const std::vector<P> generated = P::generate_set(size);
    QCOMPARE(set.size(), generated.size());
    std::set<std::string> distinct_names;
    for (const NamedPiece<P>& named : set) {
        QCOMPARE(named.piece.cell_count(), std::size_t(size));
        QVERIFY2(distinct_names.insert(named.name).second, named.name.c_str());
        int matches = 0;
        for (const P& piece : generated)
            matches += piece == named.piece ? 1 : 0;
        QVERIFY2(matches == 1, named.name.c_str());
    }
}

void add_set_columns()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<unsigned>("size");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("symmetric"); // empty: not checked
    QTest::addColumn<int>("one_sided");
}

// The row's set, looked up by name: its names, its shapes against generate_set, its mirror
// symmetric pieces and its one-sided count.
template <typename Lookup> void check_named_set(Lookup lookup)
{
    QFETCH(QString, set);
    QFETCH(unsigned, size);
    QFETCH(QString, names);
    QFETCH(QString, symmetric);
    QFETCH(int, one_sided);

    const auto found = lookup(set.toStdString());
    QVERIFY(found != nullptr);
    QCOMPARE(QString::fromStdString(::names(*found)), names);
    check_against_generate_set(*found, size);
    if (QTest::currentTestFailed())
        return;
    if (!symmetric.isEmpty())
        QCOMPARE(QString::fromStdString(mirror_symmetric(*found)), symmetric);
    QCOMPARE(one_sided_count(*found), one_sided);
}

// Numbered "1", "2", ... in the order of generate_set(size), each drawn in the orientation it
// gives.
template <typename P>
void check_numbered_in_generate_set_order(const std::vector<NamedPiece<P>>& named, unsigned size)
{
    const std::vector<P> generated = P::generate_set(size);
    QCOMPARE(named.size(), generated.size());
    for (std::size_t i = 0; i < named.size(); ++i) {
        QCOMPARE(named[i].name, std::to_string(i + 1));
        QCOMPARE(named[i].piece.index_list(), generated[i].index_list());
    }
}

// A hexagon's centre in the oracle's plane, as the mean of its corners (times 6, to stay whole).
tazu::model::Point centre_times_6(const Index& cell)
{
    tazu::model::Point sum { 0, 0 };
    for (const tazu::model::Point& corner : tazu::model::corners(Grid::hex, cell))
        sum = { sum.first + corner.first, sum.second + corner.second };
    return sum;
}

// What tells the trihexes and tetrahexes apart, worked out in the plane: how many pairs of
// hexagons share an edge, whether a hexagon has three neighbors in the piece, the longest line
// of hexagons whose centres lie evenly on a straight line, and whether the piece equals its
// mirror image (has as many one-sided orientations as free ones).
std::string hex_shape_name(const IndexSet& cells)
{
    int pairs = 0;
    int most_neighbors = 0;
    int longest_line = 1;
    for (const Index& cell : cells) {
        const IndexSet neighbors = tazu::model::sharing(Grid::hex, cells, cell, 2);
        pairs += int(neighbors.size());
        most_neighbors = std::max(most_neighbors, int(neighbors.size()));
        for (const Index& next : neighbors) {
            // Follow the line from cell through next as far as it goes.
            const tazu::model::Point a = centre_times_6(cell), b = centre_times_6(next);
            int length = 2;
            tazu::model::Point at = b;
            for (bool extended = true; extended;) {
                const tazu::model::Point wanted { at.first + b.first - a.first,
                    at.second + b.second - a.second };
                extended = false;
                for (const Index& other : cells)
                    extended = extended || centre_times_6(other) == wanted;
                if (extended) {
                    at = wanted;
                    ++length;
                }
            }
            longest_line = std::max(longest_line, length);
        }
    }
    pairs /= 2;
    const std::vector<IndexSet> images = tazu::model::all_images(Grid::hex, cells);
    const bool mirror_symmetric
        = tazu::model::distinct(images, 6) == tazu::model::distinct(images, 12);
    const int size = int(cells.size());
    if (longest_line == size)
        return "bar";
    if (size == 3)
        return pairs == 3 ? "triangle" : "bend";
    if (pairs == 5)
        return "bee";
    if (pairs == 4)
        return "pistol";
    if (most_neighbors == 3)
        return "propeller";
    if (longest_line == 3)
        return "worm";
    return mirror_symmetric ? "arch" : "wave";
}

// The cube drawing of drawing.h, lines separated by '|'.
CubePiece cube_piece(const char* drawing)
{
    std::string text = drawing;
    std::replace(text.begin(), text.end(), '|', '\n');
    return CubePiece(tazu::cell_set_from_text(text, Grid::cube));
}

// The polyomino's squares as cubes of layer z.
CellSet lifted(const IndexSet& squares, std::int32_t z)
{
    CellSet cubes;
    for (const Index& square : squares)
        cubes.insert(Index(square.x, square.y, z));
    return cubes;
}

CubePiece mirror_image(CubePiece piece)
{
    piece.mirror();
    return piece;
}

bool chiral(const CubePiece& piece) { return piece != mirror_image(piece); }

// The named pieces of a set, by name.
std::map<std::string, CubePiece> by_name(const std::vector<NamedPiece<CubePiece>>& set)
{
    std::map<std::string, CubePiece> pieces;
    for (const NamedPiece<CubePiece>& named : set)
        pieces.emplace(named.name, named.piece);
    return pieces;
}

using Move = std::array<int, 3>;

// The cubes as a chain, each joined by a face to the next and to no other, as the moves from
// one to the next; none when they form no chain.
std::optional<std::vector<Move>> chain_moves(const CellSet& cubes)
{
    const auto neighbors = [&](const Index& cube) {
        std::vector<Index> found;
        for (const Index& other : cubes) {
            const int distance = std::abs(other.x - cube.x) + std::abs(other.y - cube.y)
                + std::abs(other.z - cube.z);
            if (distance == 1)
                found.push_back(other);
        }
        return found;
    };
    std::optional<Index> end;
    for (const Index& cube : cubes) {
        const std::size_t count = neighbors(cube).size();
        if (count > 2)
            return std::nullopt;
        if (count == 1)
            end = cube;
    }
    if (!end)
        return std::nullopt;
    std::vector<Move> moves;
    std::set<Index, tazu::CellOrder> visited { *end };
    for (Index at = *end; visited.size() < cubes.size();) {
        const auto next = neighbors(at);
        const auto unvisited = std::find_if(
            next.begin(), next.end(), [&](const Index& cube) { return visited.count(cube) == 0; });
        if (unvisited == next.end())
            return std::nullopt;
        moves.push_back({ unvisited->x - at.x, unvisited->y - at.y, unvisited->z - at.z });
        visited.insert(*unvisited);
        at = *unvisited;
    }
    return moves;
}

int determinant(const Move& a, const Move& b, const Move& c)
{
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
        + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// The hand of three moves along the three axes, as the screws' letters tell it: "A" turns left
// (determinant -1 in the right-handed frame of the cube grid), "B" right; "" for moves that
// share an axis.
std::string screw_hand(const Move& a, const Move& b, const Move& c)
{
    const int sign = determinant(a, b, c);
    return sign < 0 ? "A" : sign > 0 ? "B" : "";
}

bool connected(const CellSet& cubes)
{
    try {
        CubePiece { cubes };
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

// Whether four of the cubes lie in one plane and form a piece.
bool holds_flat_tetromino(const CellSet& cubes)
{
    for (const Index& left_out : cubes) {
        CellSet rest = cubes;
        rest.erase(left_out);
        const Index& first = *rest.begin();
        const bool flat = std::all_of(rest.begin(), rest.end(), [&](const Index& c) {
            return c.x == first.x;
        }) || std::all_of(rest.begin(), rest.end(), [&](const Index& c) {
            return c.y == first.y;
        }) || std::all_of(rest.begin(), rest.end(), [&](const Index& c) { return c.z == first.z; });
        if (flat && connected(rest))
            return true;
    }
    return false;
}

// The name that piecesets.h gives a non-planar tetracube or pentacube, worked out from its
// cubes: a screw's hand, the branch, or the first way it grows from a flat tetromino.
std::string non_planar_name(const CubePiece& piece)
{
    const CellSet cubes = piece.index_list();
    if (cubes.size() == 4) {
        if (const auto moves = chain_moves(cubes))
            return screw_hand((*moves)[0], (*moves)[1], (*moves)[2]);
        return "P";
    }
    for (const char* letter : { "O", "T", "L", "S" }) {
        const auto tetrominoes = tazu::tetrominoes();
        const auto tetromino = std::find_if(tetrominoes.begin(), tetrominoes.end(),
            [&](const NamedPiece<SquarePiece>& named) { return named.name == letter; });
        const IndexSet squares = tetromino->piece.index_list();
        std::vector<Index> reading_order(squares.begin(), squares.end());
        std::sort(reading_order.begin(), reading_order.end(),
            [](const Index& a, const Index& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        for (std::size_t k = 0; k < reading_order.size(); ++k) {
            const Index& under_fifth = reading_order[k];
            CellSet on_top = lifted(squares, 1);
            on_top.insert(Index(under_fifth.x, under_fifth.y, 0));
            CellSet beneath = lifted(squares, 0);
            beneath.insert(Index(under_fifth.x, under_fifth.y, 1));
            const std::string name = letter + std::to_string(k + 1);
            if (CubePiece(on_top) == piece)
                return name + (chiral(piece) ? "a" : "");
            if (CubePiece(beneath) == piece)
                return name + (chiral(piece) ? "b" : "");
        }
    }
    if (holds_flat_tetromino(cubes))
        return "grows from a flat tetromino, but in no way found";
    const auto moves = chain_moves(cubes);
    if (!moves)
        return "no chain";
    std::string hands = screw_hand((*moves)[0], (*moves)[1], (*moves)[2])
        + screw_hand((*moves)[1], (*moves)[2], (*moves)[3]);
    std::sort(hands.begin(), hands.end());
    return hands;
}

} // namespace

void TestPiecesets::square_sets_data()
{
    add_set_columns();

    QTest::newRow("dominoes") << "dominoes" << 2u << "I"
                              << "I" << 1;
    QTest::newRow("trominoes") << "trominoes" << 3u << "I L"
                               << "I L" << 2;
    QTest::newRow("tetrominoes") << "tetrominoes" << 4u << "I O T L S"
                                 << "I O T" << 7;
    // Golomb's letters; F, L, N, P, Y and Z differ from their mirror images.
    QTest::newRow("pentominoes") << "pentominoes" << 5u << "F I L N P T U V W X Y Z"
                                 << "I T U V W X" << 18;
    QString numbers;
    for (int i = 1; i <= 35; ++i)
        numbers += (i > 1 ? " " : "") + QString::number(i);
    // No list of the symmetric hexominoes to compare with: their one-sided count will do.
    QTest::newRow("hexominoes") << "hexominoes" << 6u << numbers << QString() << 60;
}

void TestPiecesets::square_sets() { check_named_set(tazu::named_square_set); }

void TestPiecesets::triangle_sets_data()
{
    add_set_columns();

    // The pieces that equal their mirror images, as the literature lists them; one-sided counts
    // from OEIS A006534.
    QTest::newRow("triamonds") << "triamonds" << 3u << "I"
                               << "I" << 1;
    QTest::newRow("tetriamonds") << "tetriamonds" << 4u << "I C T"
                                 << "C T" << 4;
    QTest::newRow("pentiamonds") << "pentiamonds" << 5u << "I C L P"
                                 << "I C" << 6;
    QTest::newRow("hexiamonds")
        << "hexiamonds" << 6u
        << "bar crook crown sphinx snake yacht chevron signpost lobster hook hexagon butterfly"
        << "crown chevron lobster hexagon butterfly" << 19;
    QTest::newRow("heptiamonds") << "heptiamonds" << 7u
                                 << "A B C D E F G H I J L M N P Q R S T U V W X Y Z"
                                 << "C D I M V" << 43;
}

void TestPiecesets::triangle_sets() { check_named_set(tazu::named_triangle_set); }

void TestPiecesets::hex_sets_data()
{
    add_set_columns();

    // Gardner's tetrahexes: the worm, the pistol and the wave differ from their mirror images.
    // One-sided counts from OEIS A006535.
    QTest::newRow("trihexes") << "trihexes" << 3u << "bar triangle bend"
                              << "bar triangle bend" << 3;
    QTest::newRow("tetrahexes") << "tetrahexes" << 4u << "bar worm pistol propeller arch bee wave"
                                << "bar propeller arch bee" << 10;
    QString numbers;
    for (int i = 1; i <= 22; ++i)
        numbers += (i > 1 ? " " : "") + QString::number(i);
    QTest::newRow("pentahexes") << "pentahexes" << 5u << numbers << QString() << 33;
}

void TestPiecesets::hex_sets() { check_named_set(tazu::named_hex_set); }

void TestPiecesets::hexominoes_follow_generate_set()
{
    check_numbered_in_generate_set_order(tazu::hexominoes(), 6);
}

void TestPiecesets::pentahexes_follow_generate_set()
{
    check_numbered_in_generate_set_order(tazu::pentahexes(), 5);
}

void TestPiecesets::hexiamond_letters()
{
    std::string letters;
    for (const NamedPiece<TrianglePiece>& named : tazu::hexiamonds())
        letters += named.alias;
    QCOMPARE(letters, std::string("IJEPSFCHVGOX"));

    // A few shapes every book draws alike: the hexagon is fully symmetric, the butterfly has a
    // half turn and two mirrors, the bar a half turn only.
    const auto hexiamonds = tazu::hexiamonds();
    QCOMPARE(hexiamonds[10].piece.orientation_count(), 1);
    QCOMPARE(hexiamonds[11].piece.orientation_count(), 3);
    QCOMPARE(hexiamonds[0].piece.orientation_count(), 6);
    for (const NamedPiece<SquarePiece>& named : tazu::pentominoes())
        QVERIFY(named.alias.empty());
}

// Each trihex and tetrahex has the name of its shape.
void TestPiecesets::hex_names_tell_the_shapes()
{
    for (const auto& set : { tazu::trihexes(), tazu::tetrahexes() })
        for (const NamedPiece<HexPiece>& named : set)
            QCOMPARE(hex_shape_name(named.piece.index_list()), named.name);
}

void TestPiecesets::cube_sets_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<unsigned>("size");
    QTest::addColumn<QString>("names");
    QTest::addColumn<int>("count");

    // One-sided counts from OEIS A000162.
    QTest::newRow("tricubes") << "tricubes" << 3u << "I L" << 2;
    QTest::newRow("tetracubes") << "tetracubes" << 4u << "I O T L S A B P" << 8;
    QTest::newRow("pentacubes")
        << "pentacubes" << 5u
        << "F I L N P T U V W X Y Z O1 T1a T1b T2 T4 L1a L1b L3 L4a L4b S1a S1b S2a S2b AA BB AB"
        << 29;
}

void TestPiecesets::cube_sets()
{
    QFETCH(QString, set);
    QFETCH(unsigned, size);
    QFETCH(QString, names);
    QFETCH(int, count);

    const auto found = tazu::named_cube_set(set.toStdString());
    QVERIFY(found != nullptr);
    QCOMPARE(QString::fromStdString(::names(*found)), names);
    QCOMPARE(int(found->size()), count);
    check_against_generate_set(*found, size);
}

// The Soma set is the tricubes and tetracubes but the straight ones and the square.
void TestPiecesets::soma_against_generate_set()
{
    const auto soma = tazu::named_cube_set("soma");
    QVERIFY(soma != nullptr);
    QCOMPARE(QString::fromStdString(names(*soma)), QString("V L T Z A B P"));
    std::vector<CubePiece> expected;
    for (unsigned size : { 3u, 4u })
        for (const CubePiece& piece : CubePiece::generate_set(size))
            if (piece != cube_piece("###") && piece != cube_piece("####")
                && piece != cube_piece("##|##"))
                expected.push_back(piece);
    QCOMPARE(soma->size(), expected.size());
    std::size_t cubes = 0;
    for (const NamedPiece<CubePiece>& named : *soma) {
        cubes += named.piece.cell_count();
        QVERIFY2(
            std::count(expected.begin(), expected.end(), named.piece) == 1, named.name.c_str());
    }
    QCOMPARE(cubes, std::size_t(27));
}

// The flat polycubes lie in layer 0, each drawn as the polyomino of its name; the others fit in
// no one layer, however turned.
void TestPiecesets::flat_polycubes_are_the_polyominoes()
{
    const auto check = [](const std::vector<NamedPiece<CubePiece>>& cubes,
                           const std::vector<NamedPiece<SquarePiece>>& squares) {
        const auto cube_named = by_name(cubes);
        for (const NamedPiece<SquarePiece>& square : squares) {
            const auto found = cube_named.find(square.name);
            QVERIFY2(found != cube_named.end(), square.name.c_str());
            QCOMPARE(found->second.index_list(), lifted(square.piece.index_list(), 0));
        }
        std::size_t non_planar = 0;
        for (const NamedPiece<CubePiece>& named : cubes) {
            int layers = 0;
            for (const CubePiece& turned : named.piece.orientations())
                for (const Index& cube : turned.index_list())
                    layers = std::max(layers, cube.z + 1);
            const CellSet cells = named.piece.index_list();
            const bool flat = std::all_of(
                cells.begin(), cells.end(), [](const Index& cube) { return cube.z == 0; });
            QVERIFY2(flat || layers > 1, named.name.c_str());
            non_planar += flat ? 0 : 1;
        }
        QCOMPARE(non_planar, cubes.size() - squares.size());
    };
    check(tazu::tricubes(), tazu::trominoes());
    check(tazu::tetracubes(), tazu::tetrominoes());
    check(tazu::pentacubes(), tazu::pentominoes());
    if (QTest::currentTestFailed())
        return;

    const auto soma = by_name(tazu::soma());
    const auto trominoes = tazu::trominoes();
    const auto tetrominoes = tazu::tetrominoes();
    QCOMPARE(soma.at("V").index_list(), lifted(trominoes[1].piece.index_list(), 0));
    QCOMPARE(soma.at("L").index_list(), lifted(tetrominoes[3].piece.index_list(), 0));
    QCOMPARE(soma.at("T").index_list(), lifted(tetrominoes[2].piece.index_list(), 0));
    QCOMPARE(soma.at("Z"), CubePiece(lifted(tetrominoes[4].piece.index_list(), 0)));
    for (const char* name : { "A", "B", "P" })
        QCOMPARE(soma.at(name).index_list(), by_name(tazu::tetracubes()).at(name).index_list());
}

// A and B, and each pentacube named ...a and ...b, are mirror images of each other and no turn
// of each other; every other piece equals its mirror image.
void TestPiecesets::polycube_mirror_images()
{
    for (const auto& set :
        { tazu::tricubes(), tazu::tetracubes(), tazu::pentacubes(), tazu::soma() }) {
        const auto pieces = by_name(set);
        for (const auto& [name, piece] : pieces) {
            std::string partner;
            if (name == "A" || name == "AA")
                partner = name == "A" ? "B" : "BB";
            else if (name == "B" || name == "BB")
                partner = name == "B" ? "A" : "AA";
            else if (name.size() == 3)
                partner = name.substr(0, 2) + (name[2] == 'a' ? "b" : "a");
            if (partner.empty()) {
                QVERIFY2(!chiral(piece), name.c_str());
                continue;
            }
            QVERIFY2(pieces.count(partner) == 1, name.c_str());
            QVERIFY2(pieces.at(partner) == mirror_image(piece), name.c_str());
            QVERIFY2(pieces.at(partner) != piece, name.c_str());
            QVERIFY2(pieces.at(partner).same_as(piece, Freedom::free), name.c_str());
        }
    }
}

// Each non-planar polycube has the name that its cubes tell (see non_planar_name()).
void TestPiecesets::polycube_names_tell_the_shapes()
{
    for (const auto& set : { tazu::tetracubes(), tazu::pentacubes(), tazu::soma() })
        for (const NamedPiece<CubePiece>& named : set) {
            const CellSet cells = named.piece.index_list();
            if (cells.size() < 4 || std::all_of(cells.begin(), cells.end(), [](const Index& cube) {
                    return cube.z == 0;
                }))
                continue;
            QCOMPARE(QString::fromStdString(non_planar_name(named.piece)),
                QString::fromStdString(named.name));
        }
}

void TestPiecesets::unknown_names()
{
    QCOMPARE(tazu::square_set_names(),
        std::vector<std::string>(
            { "dominoes", "trominoes", "tetrominoes", "pentominoes", "hexominoes" }));
    QCOMPARE(tazu::triangle_set_names(),
        std::vector<std::string>(
            { "triamonds", "tetriamonds", "pentiamonds", "hexiamonds", "heptiamonds" }));
    for (const std::string& name : tazu::square_set_names())
        QVERIFY(!tazu::named_triangle_set(name));
    for (const std::string& name : tazu::triangle_set_names())
        QVERIFY(!tazu::named_square_set(name));
    QCOMPARE(tazu::hex_set_names(),
        std::vector<std::string>({ "trihexes", "tetrahexes", "pentahexes" }));
    for (const std::string& name : tazu::hex_set_names()) {
        QVERIFY(!tazu::named_square_set(name));
        QVERIFY(!tazu::named_triangle_set(name));
    }
    for (const std::string& name : tazu::square_set_names())
        QVERIFY(!tazu::named_hex_set(name));
    for (const char* name : { "", "Tetrahexes", "tetrahex", "hexahexes", "polyhexes:4" })
        QVERIFY2(!tazu::named_hex_set(name), name);
    for (const char* name : { "", "Pentominoes", "pentomino", "pentominoes ", "octominoes" })
        QVERIFY2(!tazu::named_square_set(name), name);
    QCOMPARE(tazu::cube_set_names(),
        std::vector<std::string>({ "tricubes", "tetracubes", "pentacubes", "soma" }));
    for (const std::string& name : tazu::cube_set_names()) {
        QVERIFY(!tazu::named_square_set(name));
        QVERIFY(!tazu::named_hex_set(name));
    }
    for (const char* name : { "", "Soma", "pentacube", "tetrominoes", "polycubes:4" })
        QVERIFY2(!tazu::named_cube_set(name), name);
}

// The obvious loop over a looked-up set: the set outlives it (under a sanitizer, a set that
// died with the lookup's result is a use after free here).
void TestPiecesets::loop_over_a_named_set()
{
    std::string letters;
    for (const NamedPiece<SquarePiece>& named : *tazu::named_square_set("pentominoes"))
        letters += named.name;
    for (const NamedPiece<TrianglePiece>& named : *tazu::named_triangle_set("hexiamonds"))
        letters += named.alias;
    QCOMPARE(letters, std::string("FILNPTUVWXYZIJEPSFCHVGOX"));
    QCOMPARE(tazu::named_square_set("pentominoes"), tazu::named_square_set("pentominoes"));
}

QTEST_APPLESS_MAIN(TestPiecesets)
#include "test_piecesets.moc"
