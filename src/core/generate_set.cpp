// Every generate_set(): the enumerations' packed shapes made into pieces.
#include "cubepiece.h"
#include "error.h"
#include "hexpiece.h"
#include "polycube_enumeration.h"
#include "polyhex_enumeration.h"
#include "polyiamond_enumeration.h"
#include "polyomino_enumeration.h"
#include "squarepiece.h"
#include "trianglepiece.h"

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
    static_assert(max_generated_size_for(Freedom::free) <= detail::max_polycube_size);
    static_assert(max_generated_size_for(Freedom::one_sided) <= detail::max_polycube_size);
    static_assert(max_generated_size_for(Freedom::fixed) <= detail::max_polycube_size);
    check_size("CubePiece", size, freedom, max_generated_size_for(freedom));
    using detail::PackedShape;
    const std::vector<PackedShape> shapes = detail::enumerate_polycubes(size, freedom);
    std::vector<CubePiece> pieces;
    pieces.reserve(shapes.size());
    for (const PackedShape& shape : shapes) {
        CellSet cells;
        for (unsigned i = 0; i < size; ++i)
            cells.emplace_hint(
                cells.end(), detail::unpack_cube(shape.field(PackedShape::cells_field + i)));
        pieces.push_back(
            CubePiece(std::move(cells), shape.field(PackedShape::orientation_count_field)));
    }
    return pieces;
}

} // namespace tazu
