// Our own tests of grid.h, each a table with a row per grid, against the independent oracle of
// oracle.h: the grid's numbers, edge neighbors, translations, normalizing and the symmetries.
#include "grid.h"
#include "oracle.h"
#include "test_support.h"

#include <QTest>

#include <algorithm>
#include <climits> // INT_MIN, INT_MAX
#include <cmath>
#include <optional>
#include <set>
#include <vector>

using tazu::Grid;
using tazu::Index;
using tazu::IndexSet;

Q_DECLARE_METATYPE(tazu::Grid)
Q_DECLARE_METATYPE(tazu::Index)
Q_DECLARE_METATYPE(tazu::IndexSet)

class TestGrid : public QObject {
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
    void edge_neighbors_data();
    void edge_neighbors();
    void edge_neighbors_at_the_ends_data();
    void edge_neighbors_at_the_ends();
    void translations_data();
    void translations();
    void normalized_data();
    void normalized();
    void transformed_data();
    void transformed();
    void picture_corners_data();
    void picture_corners();
    void cube_symmetries_are_the_signed_permutations();
    void cube_symmetry_numbers();
    void cube_neighbors();
};

namespace {

void add_grid_rows()
{
    QTest::addColumn<Grid>("grid");
    QTest::newRow("square") << Grid::square;
    QTest::newRow("triangle") << Grid::triangle;
    QTest::newRow("hex") << Grid::hex;
}

IndexSet edge_neighbors_of(Grid grid, const Index& cell)
{
    IndexSet result;
    tazu::for_each_edge_neighbor(
        grid, cell, [&](const Index& neighbor) { QVERIFY(result.insert(neighbor).second); });
    return result;
}

using tazu::model::Point;

// The move of the plane that takes the corners `from` onto the corners `to`, when one does.
std::optional<Point> shift_onto(const std::vector<Point>& from, const std::vector<Point>& to)
{
    const Point least_from = *std::min_element(from.begin(), from.end());
    const Point least_to = *std::min_element(to.begin(), to.end());
    const Point shift(least_to.first - least_from.first, least_to.second - least_from.second);
    std::set<Point> moved;
    for (const Point& corner : from)
        moved.emplace(corner.first + shift.first, corner.second + shift.second);
    if (moved != std::set<Point>(to.begin(), to.end()))
        return std::nullopt;
    return shift;
}

} // namespace

void TestGrid::counts_data() { add_grid_rows(); }

void TestGrid::counts()
{
    QFETCH(Grid, grid);

    QCOMPARE(tazu::turn_count(grid), tazu::model::turns_of(grid));
    QCOMPARE(tazu::symmetry_count(grid), 2 * tazu::model::turns_of(grid));
    QCOMPARE(
        tazu::edge_neighbor_count(grid), int(tazu::model::neighbors(grid, Index(0, 0)).size()));
}

void TestGrid::edge_neighbors_data() { add_grid_rows(); }

// The cells that share two corners with the cell, each once; z kept.
void TestGrid::edge_neighbors()
{
    QFETCH(Grid, grid);

    for (int y = -5; y <= 5; ++y) {
        for (int x = -5; x <= 5; ++x) {
            const Index cell(x, y);
            const std::vector<Index> expected = tazu::model::neighbors(grid, cell);
            QCOMPARE(edge_neighbors_of(grid, cell), IndexSet(expected.begin(), expected.end()));
            QCOMPARE(int(expected.size()), tazu::edge_neighbor_count(grid));

            IndexSet raised;
            for (const Index& neighbor : expected)
                raised.emplace(neighbor.x, neighbor.y, 3);
            QCOMPARE(edge_neighbors_of(grid, Index(x, y, 3)), raised);
        }
    }
}

void TestGrid::edge_neighbors_at_the_ends_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<Index>("cell");
    QTest::addColumn<IndexSet>("neighbors");

    QTest::newRow("square, largest corner")
        << Grid::square << Index(INT_MAX, INT_MAX)
        << IndexSet { { INT_MAX - 1, INT_MAX }, { INT_MAX, INT_MAX - 1 } };
    QTest::newRow("square, smallest corner")
        << Grid::square << Index(INT_MIN, INT_MIN)
        << IndexSet { { INT_MIN + 1, INT_MIN }, { INT_MIN, INT_MIN + 1 } };
    QTest::newRow("square, largest x")
        << Grid::square << Index(INT_MAX, 0)
        << IndexSet { { INT_MAX - 1, 0 }, { INT_MAX, -1 }, { INT_MAX, 1 } };
    // INT_MAX + 0 is odd: the triangle points down, its third neighbor above it.
    QTest::newRow("triangle down at the largest x")
        << Grid::triangle << Index(INT_MAX, 0) << IndexSet { { INT_MAX - 1, 0 }, { INT_MAX, -1 } };
    QTest::newRow("triangle up at the smallest corner")
        << Grid::triangle << Index(INT_MIN, INT_MIN)
        << IndexSet { { INT_MIN + 1, INT_MIN }, { INT_MIN, INT_MIN + 1 } };
    // Pointing down in the lowest row: its third neighbor would be above the range.
    QTest::newRow("triangle down in the smallest row")
        << Grid::triangle << Index(INT_MIN + 1, INT_MIN)
        << IndexSet { { INT_MIN, INT_MIN }, { INT_MIN + 2, INT_MIN } };
    QTest::newRow("triangle up in the largest row")
        << Grid::triangle << Index(INT_MAX, INT_MAX) << IndexSet { { INT_MAX - 1, INT_MAX } };
    QTest::newRow("hex, largest corner")
        << Grid::hex << Index(INT_MAX, INT_MAX)
        << IndexSet { { INT_MAX - 1, INT_MAX }, { INT_MAX, INT_MAX - 1 } };
    QTest::newRow("hex, smallest corner")
        << Grid::hex << Index(INT_MIN, INT_MIN)
        << IndexSet { { INT_MIN + 1, INT_MIN }, { INT_MIN, INT_MIN + 1 } };
    // Its neighbors up and down to the right, (x + 1, y - 1) and (x + 1, y + 0), are outside.
    QTest::newRow("hex, largest x")
        << Grid::hex << Index(INT_MAX, 0)
        << IndexSet { { INT_MAX - 1, 0 }, { INT_MAX, -1 }, { INT_MAX - 1, 1 }, { INT_MAX, 1 } };
}

// Neighbors outside the range of Index are left out.
void TestGrid::edge_neighbors_at_the_ends()
{
    QFETCH(Grid, grid);
    QFETCH(Index, cell);
    QFETCH(IndexSet, neighbors);

    QCOMPARE(edge_neighbors_of(grid, cell), neighbors);
}

void TestGrid::translations_data() { add_grid_rows(); }

// A move is a translation exactly when one move of the plane takes each cell's corners onto the
// corners of the cell it lands on (every cell keeps its shape and direction), and z is 0.
void TestGrid::translations()
{
    QFETCH(Grid, grid);

    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            std::set<std::optional<Point>> shifts;
            for (const Index& cell : { Index(0, 0), Index(1, 0), Index(-3, 2) })
                shifts.insert(shift_onto(tazu::model::corners(grid, cell),
                    tazu::model::corners(grid, Index(cell.x + dx, cell.y + dy))));
            const bool keeps_cells = shifts.size() == 1 && *shifts.begin();
            QCOMPARE(tazu::is_translation(grid, Index(dx, dy)), keeps_cells);
            QVERIFY(!tazu::is_translation(grid, Index(dx, dy, 1)));
            QVERIFY(!tazu::is_translation(grid, Index(dx, dy, -1)));
        }
    }
    QCOMPARE(tazu::is_translation(grid, Index(INT_MIN, INT_MIN)), true);
    QCOMPARE(tazu::is_translation(grid, Index(INT_MAX, INT_MIN)), grid != Grid::triangle);
}

void TestGrid::normalized_data() { add_grid_rows(); }

// Every fixed piece up to 5 cells, moved by any offset, normalizes to where the oracle puts it;
// so do cells at the ends of the range.
void TestGrid::normalized()
{
    QFETCH(Grid, grid);

    const std::vector<std::set<IndexSet>> fixed = tazu::model::fixed_pieces(grid, 5);
    for (const std::set<IndexSet>& pieces : fixed) {
        for (const IndexSet& cells : pieces) {
            for (const Index& offset : { Index(0, 0), Index(1, 0), Index(-7, 3), Index(2, -9) }) {
                IndexSet moved;
                for (const Index& cell : cells)
                    moved.emplace(cell.x + offset.x, cell.y + offset.y);
                QCOMPARE(tazu::normalized(grid, moved), tazu::model::normal_position(grid, moved));
            }
        }
    }
    QCOMPARE(tazu::normalized(grid, IndexSet()), IndexSet());
    const IndexSet far { { INT_MAX - 1, INT_MAX }, { INT_MAX, INT_MAX } };
    const IndexSet near { { INT_MIN, INT_MIN }, { INT_MIN + 1, INT_MIN } };
    // Both lie on row 0 from x 0, or on the triangle grid from x 1 where INT_MAX - 1 + INT_MAX is
    // odd.
    const IndexSet far_normalized = grid == Grid::triangle ? IndexSet { { 1, 0 }, { 2, 0 } }
                                                           : IndexSet { { 0, 0 }, { 1, 0 } };
    QCOMPARE(tazu::normalized(grid, far), far_normalized);
    QCOMPARE(tazu::normalized(grid, near), (IndexSet { { 0, 0 }, { 1, 0 } }));
}

void TestGrid::transformed_data() { add_grid_rows(); }

// Each symmetry of the grid maps every fixed piece up to 5 cells onto the oracle's image.
void TestGrid::transformed()
{
    QFETCH(Grid, grid);

    const std::vector<std::set<IndexSet>> fixed = tazu::model::fixed_pieces(grid, 5);
    for (const std::set<IndexSet>& pieces : fixed) {
        for (const IndexSet& cells : pieces) {
            for (int s = 0; s < tazu::symmetry_count(grid); ++s) {
                IndexSet image;
                for (const Index& cell : cells)
                    image.insert(tazu::transformed(grid, s, cell));
                QCOMPARE(
                    tazu::model::normal_position(grid, image), tazu::model::image(grid, s, cells));
            }
        }
    }
}

void TestGrid::picture_corners_data() { add_grid_rows(); }

// The description's corners for pictures: every cell's corners are the oracle's, moved by one
// offset for the whole grid, clockwise on the page (y down), and on the page the cell is regular
// with the documented size: a square's side and a triangle's side 1, a hexagon 1 wide.
void TestGrid::picture_corners()
{
    QFETCH(Grid, grid);

    const tazu::GridDescription& d = tazu::describe(grid);
    const double side = grid == Grid::hex ? 1 / std::sqrt(3.0) : 1.0;
    std::set<Point> shifts;
    for (int y = -3; y <= 3; ++y) {
        for (int x = -3; x <= 3; ++x) {
            const Index cell(x, y);
            const tazu::CellCorners& corners = d.corners[std::size_t(d.kind(cell))];
            const std::vector<Point> modelled = tazu::model::corners(grid, cell);
            QCOMPARE(corners.count, int(modelled.size()));
            const long long u = (long long)x * d.column_step + (long long)y * d.row_indent;
            const long long v = (long long)y * d.corner_row_step;
            std::vector<Point> lattice;
            std::vector<std::pair<double, double>> page;
            for (int i = 0; i < corners.count; ++i) {
                const Index& offset = corners.offsets[std::size_t(i)];
                lattice.emplace_back(u + offset.x, v + offset.y);
                page.emplace_back(double(u + offset.x) * d.corner_width,
                    double(v + offset.y) * d.row_height / d.corner_row_step);
            }
            const std::optional<Point> shift = shift_onto(modelled, lattice);
            QVERIFY(shift);
            shifts.insert(*shift);

            double twice_area = 0; // positive for clockwise with y down
            for (std::size_t i = 0; i < page.size(); ++i) {
                const auto& [x0, y0] = page[i];
                const auto& [x1, y1] = page[(i + 1) % page.size()];
                twice_area += x0 * y1 - x1 * y0;
                QVERIFY(std::abs(std::hypot(x1 - x0, y1 - y0) - side) < 1e-9);
            }
            QVERIFY(twice_area > 0);
        }
    }
    QCOMPARE(shifts.size(), std::size_t(1));
}

// Each of the cube grid's 48 symmetries is a linear map of space (about the cube (0, 0, 0)) by a
// signed permutation matrix, all 48 distinct: the rotations exactly those of determinant +1, the
// mirrors those of determinant -1.
void TestGrid::cube_symmetries_are_the_signed_permutations()
{
    using tazu::model::Matrix3;
    std::set<Matrix3> rotations;
    std::set<Matrix3> mirrors;
    for (int s = 0; s < tazu::symmetry_count(Grid::cube); ++s) {
        QCOMPARE(tazu::transformed(Grid::cube, s, Index(0, 0, 0)), Index(0, 0, 0));
        Matrix3 m {};
        const Index axes[] = { Index(1, 0, 0), Index(0, 1, 0), Index(0, 0, 1) };
        for (std::size_t column = 0; column < 3; ++column) {
            const Index image = tazu::transformed(Grid::cube, s, axes[column]);
            m[0][column] = image.x;
            m[1][column] = image.y;
            m[2][column] = image.z;
        }
        for (int z = -2; z <= 2; ++z)
            for (int y = -2; y <= 2; ++y)
                for (int x = -2; x <= 2; ++x)
                    QCOMPARE(tazu::transformed(Grid::cube, s, Index(x, y, z)),
                        tazu::model::times(m, Index(x, y, z)));
        (s < tazu::turn_count(Grid::cube) ? rotations : mirrors).insert(m);
    }
    std::set<Matrix3> expected_rotations;
    std::set<Matrix3> expected_mirrors;
    for (const Matrix3& m : tazu::model::signed_permutations())
        (tazu::model::determinant(m) == 1 ? expected_rotations : expected_mirrors).insert(m);
    QCOMPARE(tazu::turn_count(Grid::cube), 24);
    QCOMPARE(tazu::symmetry_count(Grid::cube), 48);
    QVERIFY(rotations == expected_rotations);
    QVERIFY(mirrors == expected_mirrors);
}

// The numbers that grid.h gives the cube grid's symmetries: a turn about z, the mirror, the
// tilts; on layer 0 the first four and the mirrored ones act as the square grid's.
void TestGrid::cube_symmetry_numbers()
{
    const Index cube(2, 3, 5);
    QCOMPARE(tazu::transformed(Grid::cube, 1, cube), Index(-3, 2, 5));
    QCOMPARE(tazu::transformed(Grid::cube, 24, cube), Index(-2, 3, 5));
    QCOMPARE(tazu::transformed(Grid::cube, 4, cube), Index(2, -5, 3));
    QCOMPARE(tazu::transformed(Grid::cube, 16, cube), Index(5, 3, -2));
    for (int s = 0; s < 8; ++s) {
        const int cube_s = s < 4 ? s : 24 + s - 4;
        for (const Index& square : { Index(1, 0), Index(2, 3), Index(-4, 1) })
            QCOMPARE(tazu::transformed(Grid::cube, cube_s, square),
                tazu::transformed(Grid::square, s, square));
    }
}

// A cube's 6 face neighbors differ by one in one coordinate; the description's other 20 cubes
// are the rest of the 3 x 3 x 3 block around it.
void TestGrid::cube_neighbors()
{
    const Index cube(4, -7, 2);
    tazu::CellSet faces;
    tazu::for_each_edge_neighbor(
        Grid::cube, cube, [&](const Index& neighbor) { QVERIFY(faces.insert(neighbor).second); });
    tazu::CellSet others;
    tazu::for_each_at(tazu::describe(Grid::cube).corner[0], cube,
        [&](const Index& neighbor) { QVERIFY(others.insert(neighbor).second); });
    tazu::CellSet expected_faces;
    tazu::CellSet expected_others;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int distance = std::abs(dx) + std::abs(dy) + std::abs(dz);
                if (distance != 0)
                    (distance == 1 ? expected_faces : expected_others)
                        .insert(Index(cube, dx, dy, dz));
            }
    QCOMPARE(faces.size(), std::size_t(6));
    QCOMPARE(tazu::edge_neighbor_count(Grid::cube), 6);
    QVERIFY(faces == expected_faces);
    QCOMPARE(others.size(), std::size_t(20));
    QVERIFY(others == expected_others);
    QVERIFY(tazu::is_translation(Grid::cube, Index(1, 0, -3)));
    QVERIFY(!tazu::is_translation(Grid::square, Index(1, 0, -3)));
}

QTEST_APPLESS_MAIN(TestGrid)
#include "test_grid.moc"
