// Enumeration of the polycubes of one size, in the stages of the plane grids' enumerations
// (polyomino_enumeration.cpp): grow every fixed polycube by Redelmeier's method keeping the
// extents of x, y and z, reject a shape when an image under an allowed rotation or mirror has a
// smaller orientation key, compare the cubes only of the images whose key ties with the shape's
// own, and pack the kept shapes.
//
// Every symmetry of the cube grid is a signed permutation of the coordinates, so an image's
// layers, rows and the cubes in its top and bottom rows follow from the shape's extents alone.
//
// Two orders of cubes are used. Growth counts a shape from its first cube by z, then y, then x,
// which sits at the origin (0, 0, 0). Records list the cubes in CellOrder (by x, then y, then
// z), the order of index_list().
#include "polycube_enumeration.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

namespace tazu::detail {

namespace {

constexpr int symmetry_total = symmetry_count(Grid::cube);

// A symmetry as where each coordinate of the image comes from: coordinate j of the image is
// sign[j] times coordinate source[j] of the cube.
struct SignedPermutation {
    std::array<int, 3> source;
    std::array<int, 3> sign;
};

std::array<SignedPermutation, symmetry_total> signed_permutations()
{
    std::array<SignedPermutation, symmetry_total> result {};
    const Index axes[] = { Index(1, 0, 0), Index(0, 1, 0), Index(0, 0, 1) };
    for (int s = 0; s < symmetry_total; ++s) {
        SignedPermutation& p = result[std::size_t(s)];
        for (int k = 0; k < 3; ++k) {
            const Index image = transformed(Grid::cube, s, axes[k]);
            const std::array<std::int32_t, 3> coordinates { image.x, image.y, image.z };
            for (int j = 0; j < 3; ++j) {
                if (coordinates[std::size_t(j)] != 0) {
                    p.source[std::size_t(j)] = k;
                    p.sign[std::size_t(j)] = coordinates[std::size_t(j)];
                }
            }
        }
    }
    return result;
}

using Cube = std::array<std::int32_t, 3>;
using PackedCubes = std::array<std::uint16_t, max_polycube_size>;

// Sorts the first count fields: a few cubes, so insertion sort.
void sort_cubes(PackedCubes& cubes, int count)
{
    for (int i = 1; i < count; ++i) {
        const std::uint16_t cube = cubes[std::size_t(i)];
        int j = i;
        for (; j > 0 && cubes[std::size_t(j - 1)] > cube; --j)
            cubes[std::size_t(j)] = cubes[std::size_t(j - 1)];
        cubes[std::size_t(j)] = cube;
    }
}

// The work area: cube (x, y, z) at column x + size - 1 of row y + size - 1 of layer z + 1.
// Growth looks at the neighbors of cubes 0 to size - 2 of a shape, and cube number d lies at
// most d steps from the origin: those cubes have |x| <= size - 2, |y| <= size - 2 and
// 0 <= z <= size - 2 (nothing lies above the origin's layer), so their neighbors lie inside the
// area, never across its border. Layer 0 (z = -1) is all out of bounds.
class Enumerator {
public:
    Enumerator(unsigned size, Freedom freedom)
        : m_size(int(size))
        , m_freedom(freedom)
        , m_allowed(freedom == Freedom::free      ? symmetry_total
                  : freedom == Freedom::one_sided ? turn_count(Grid::cube)
                                                  : 1)
        , m_columns(2 * m_size - 1)
        , m_layer(m_columns * m_columns)
        , m_cubes(std::size_t(m_layer) * std::size_t(m_size + 1))
        // The origin adds at most 3 untried cubes, every later cube at most 5.
        , m_growth(m_cubes.size(), m_size, 5 * std::size_t(m_size) + 4)
        , m_extents(std::size_t(m_size) + 1)
    {
        for (std::size_t at = 0; at < m_cubes.size(); ++at) {
            const int in_layer = int(at) % m_layer;
            m_cubes[at] = { in_layer % m_columns - m_size + 1, in_layer / m_columns - m_size + 1,
                int(at) / m_layer - 1 };
        }
    }

    std::vector<PackedShape> run()
    {
        const auto neighbors = [this](std::int32_t at) {
            assert(has_neighbors_inside(at));
            return std::array<std::int32_t, 6> { at - m_layer, at - m_columns, at - 1, at + 1,
                at + m_columns, at + m_layer };
        };
        const auto place = [this](int depth, std::int32_t at) { return place_cube(depth, at); };
        // Everything before the origin (by z, then y, then x) is out of bounds.
        std::vector<std::uint8_t>& marked = m_growth.marked();
        for (std::size_t at = 0; at < m_cubes.size(); ++at) {
            const Cube& cube = m_cubes[at];
            marked[at]
                = cube[2] < 0 || (cube[2] == 0 && (cube[1] < 0 || (cube[1] == 0 && cube[0] <= 0)));
        }
        m_growth.grow(m_layer + (m_size - 1) * m_columns + m_size - 1, neighbors, place);
        std::sort(m_shapes.begin(), m_shapes.end());
        return std::move(m_shapes);
    }

private:
    bool has_neighbors_inside(std::int32_t at) const
    {
        const Cube& cube = m_cubes[std::size_t(at)];
        const int limit = m_size - 1;
        return cube[0] > -limit && cube[0] < limit && cube[1] > -limit && cube[1] < limit
            && cube[2] >= 0 && cube[2] < limit;
    }

    // A cube joins the shape as cube number depth; says whether to grow further.
    bool place_cube(int depth, std::int32_t at)
    {
        Extents<3>& extents = m_extents[std::size_t(depth) + 1];
        extents = m_extents[std::size_t(depth)];
        extents.add(m_cubes[std::size_t(at)]);
        if (depth + 1 == m_size) {
            visit(extents);
            return false;
        }
        if (m_freedom == Freedom::fixed)
            return true;
        // Each further cube widens each span by one at most. A rotation takes any axis to z, and
        // a quarter turn about z swaps x and y: a shape that spans more layers than it can end
        // up with along x or y, or more rows than along x, has no canonical completion.
        const int still_to_add = m_size - depth - 1;
        return extents.span(2) <= std::min(extents.span(0), extents.span(1)) + still_to_add
            && extents.span(1) <= extents.span(0) + still_to_add;
    }

    // The orientation key of the image under p: its layers, its rows, the cubes outside its top
    // row and outside its bottom row.
    std::uint16_t key(const Extents<3>& extents, const SignedPermutation& p) const
    {
        const int rows_from = p.source[1];
        const bool reversed = p.sign[1] < 0;
        const int top = reversed ? extents.at_high[rows_from] : extents.at_low[rows_from];
        const int bottom = reversed ? extents.at_low[rows_from] : extents.at_high[rows_from];
        return std::uint16_t(extents.span(p.source[2]) << 12 | extents.span(rows_from) << 8
            | (m_size - top) << 4 | (m_size - bottom));
    }

    // The image's cubes, normalized, packed and sorted.
    PackedCubes image(const Extents<3>& extents, const SignedPermutation& p) const
    {
        PackedCubes packed {};
        const std::vector<std::int32_t>& shape = m_growth.shape();
        for (int i = 0; i < m_size; ++i) {
            const Cube& cube = m_cubes[std::size_t(shape[std::size_t(i)])];
            std::array<std::int32_t, 3> moved {};
            for (std::size_t j = 0; j < 3; ++j) {
                const int k = p.source[j];
                moved[j] = p.sign[j] > 0 ? cube[std::size_t(k)] - extents.low[k]
                                         : extents.high[k] - cube[std::size_t(k)];
            }
            packed[std::size_t(i)] = pack_cube(moved[0], moved[1], moved[2]);
        }
        sort_cubes(packed, m_size);
        return packed;
    }

    // Records the grown shape unless an image under an allowed symmetry has a smaller key or,
    // at an equal key, smaller cubes; every symmetry with an equal image keeps the shape, which
    // gives its number of orientations.
    void visit(const Extents<3>& extents)
    {
        static const std::array<SignedPermutation, symmetry_total> symmetries
            = signed_permutations();
        std::array<std::uint16_t, symmetry_total> keys;
        for (std::size_t s = 0; s < keys.size(); ++s)
            keys[s] = key(extents, symmetries[s]);
        for (int s = 1; s < m_allowed; ++s)
            if (keys[std::size_t(s)] < keys[0])
                return;

        const PackedCubes own = image(extents, symmetries[0]);
        const auto own_end = own.begin() + m_size;
        int keeping = 1;
        for (int s = 1; s < symmetry_total; ++s) {
            if (keys[std::size_t(s)] != keys[0])
                continue; // an image with another key is another orientation
            const PackedCubes other = image(extents, symmetries[std::size_t(s)]);
            const auto differ = std::mismatch(own.begin(), own_end, other.begin()).first;
            if (differ == own_end)
                ++keeping;
            else if (s < m_allowed && other[std::size_t(differ - own.begin())] < *differ)
                return;
        }

        PackedShape& shape = m_shapes.emplace_back();
        shape.set_field(0, keys[0]);
        for (int i = 0; i < m_size; ++i)
            shape.set_field(PackedShape::cells_field + unsigned(i), own[std::size_t(i)]);
        shape.set_field(
            PackedShape::orientation_count_field, std::uint16_t(symmetry_total / keeping));
    }

    const int m_size;
    const Freedom m_freedom;
    const int m_allowed; // symmetries 0 ... m_allowed - 1 are those that freedom allows
    const int m_columns;
    const int m_layer;
    std::vector<Cube> m_cubes; // per cube of the work area, layer by layer, row by row

    Growth m_growth;
    std::vector<Extents<3>> m_extents; // m_extents[d]: of the first d cubes of the shape
    std::vector<PackedShape> m_shapes;
};

} // namespace

std::vector<PackedShape> enumerate_polycubes(unsigned size, Freedom freedom)
{
    assert(size <= max_polycube_size);
    if (size == 0)
        return {};
    return Enumerator(size, freedom).run();
}

} // namespace tazu::detail
