// Every generate_set(): the enumerations' packed shapes made into pieces.
#include "cubepiece.h"
#include "error.h"
#include "hexpiece.h"
#include "piece_geometry.h"
#include "polyhex_enumeration.h"
#include "polyiamond_enumeration.h"
#include "polyomino_enumeration.h"
#include "squarepiece.h"
#include "trianglepiece.h"

#include <map>
#include <string>
#include <utility>

namespace tazu {

namespace {

void check_size(const char* piece_class, unsigned size, Freedom freedom, unsigned largest)
{
    if (size > largest)
        throw LengthError(std::string("tazu::") + piece_class + "::generate_set("
                + std::to_string(size) + ", " + to_string(freedom) + ")",
            "the largest size is " + std::to_string(largest)
                + "; larger sets do not fit in memory");
}

// Builds each piece's IndexSet once, straight from its packed cells, in order.
template <typename PieceType, typename Make>
std::vector<PieceType> make_pieces(
    const std::vector<detail::PackedShape>& shapes, unsigned size, const Make& make)
{
    using detail::PackedShape;
    std::vector<PieceType> pieces;
    pieces.reserve(shapes.size());
    for (const PackedShape& shape : shapes) {
        IndexSet cells;
        for (unsigned i = 0; i < size; ++i) {
            const std::uint16_t cell = shape.field(PackedShape::cells_field + i);
            cells.emplace_hint(cells.end(), PackedShape::x_of(cell), PackedShape::y_of(cell));
        }
        pieces.push_back(make(std::move(cells), shape.field(PackedShape::orientation_count_field)));
    }
    return pieces;
}

} // namespace

std::vector<TrianglePiece> TrianglePiece::generate_set(unsigned int size)
{
    return generate_set(size, Freedom::free);
}

std::vector<TrianglePiece> TrianglePiece::generate_set(unsigned int size, Freedom freedom)
{
    static_assert(max_generated_size_for(Freedom::free) <= detail::PackedShape::max_size);
    static_assert(max_generated_size_for(Freedom::one_sided) <= detail::PackedShape::max_size);
    static_assert(max_generated_size_for(Freedom::fixed) <= detail::PackedShape::max_size);
    check_size("TrianglePiece", size, freedom, max_generated_size_for(freedom));
    return make_pieces<TrianglePiece>(detail::enumerate_polyiamonds(size, freedom), size,
        [](IndexSet cells, std::int32_t orientation_count) {
            return TrianglePiece(std::move(cells), orientation_count);
        });
}

std::vector<SquarePiece> SquarePiece::generate_set(unsigned int size)
{
    return generate_set(size, Freedom::free);
}

std::vector<SquarePiece> SquarePiece::generate_set(unsigned int size, Freedom freedom)
{
    static_assert(max_generated_size_for(Freedom::free) <= detail::PackedShape::max_size);
    static_assert(max_generated_size_for(Freedom::one_sided) <= detail::PackedShape::max_size);
    static_assert(max_generated_size_for(Freedom::fixed) <= detail::PackedShape::max_size);
    check_size("SquarePiece", size, freedom, max_generated_size_for(freedom));
    return make_pieces<SquarePiece>(detail::enumerate_polyominoes(size, freedom), size,
        [](IndexSet cells, std::int32_t orientation_count) {
            return SquarePiece(std::move(cells), orientation_count);
        });
}

std::vector<HexPiece> HexPiece::generate_set(unsigned int size)
{
    return generate_set(size, Freedom::free);
}

std::vector<HexPiece> HexPiece::generate_set(unsigned int size, Freedom freedom)
{
    static_assert(max_generated_size_for(Freedom::free) <= detail::max_polyhex_size(Freedom::free));
    static_assert(
        max_generated_size_for(Freedom::one_sided) <= detail::max_polyhex_size(Freedom::one_sided));
    static_assert(
        max_generated_size_for(Freedom::fixed) <= detail::max_polyhex_size(Freedom::fixed));
    check_size("HexPiece", size, freedom, max_generated_size_for(freedom));
    return make_pieces<HexPiece>(detail::enumerate_polyhexes(size, freedom), size,
        [](IndexSet cells, std::int32_t orientation_count) {
            return HexPiece(std::move(cells), orientation_count);
        });
}

std::vector<CubePiece> CubePiece::generate_set(unsigned int size, Freedom freedom)
{
    check_size("CubePiece", size, freedom, max_generated_size_for(freedom));
    if (size == 0)
        return {};
    const int symmetries = freedom == Freedom::free ? symmetry_count(Grid::cube)
        : freedom == Freedom::one_sided             ? turn_count(Grid::cube)
                                                    : 1;
    // Each shape of one size, by the canonical key of its orientations under freedom, grown by
    // one cube in every way into the next size. The key ends with the canonical orientation's
    // cubes, x, y, z each, which the pieces are made of.
    constexpr std::size_t key_header = 4;
    using Shapes = std::map<std::vector<std::int32_t>, CellSet>;
    Shapes shapes { { {}, CellSet { Index(0, 0, 0) } } };
    for (unsigned grown = 1; grown < size; ++grown) {
        Shapes next;
        for (const auto& entry : shapes) {
            const CellSet& cells = entry.second;
            for (const Index& cell : cells)
                for_each_edge_neighbor(Grid::cube, cell, [&](const Index& neighbor) {
                    if (cells.count(neighbor) != 0)
                        return;
                    CellSet larger = cells;
                    larger.insert(neighbor);
                    larger = normalized(Grid::cube, larger);
                    std::vector<std::int32_t> key
                        = detail::canonical_key(Grid::cube, larger, symmetries);
                    if (next.count(key) == 0)
                        next.emplace(std::move(key), std::move(larger));
                });
        }
        shapes.swap(next);
    }
    std::vector<CubePiece> pieces;
    pieces.reserve(shapes.size());
    for (const auto& [key, grown_cells] : shapes) {
        CellSet cells;
        for (std::size_t i = key_header; i + 2 < key.size(); i += 3)
            cells.emplace_hint(cells.end(), key[i], key[i + 1], key[i + 2]);
        if (size == 1)
            cells = grown_cells;
        const std::int32_t orientations = detail::orientation_count(Grid::cube, cells);
        pieces.push_back(CubePiece(std::move(cells), orientations));
    }
    return pieces;
}

} // namespace tazu
