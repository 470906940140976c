#include "catalogue.h"

#include "drawing.h"
#include "piecesets.h"
#include "squarepiece.h"
#include "trianglepiece.h"

#include <algorithm>

namespace tazu::cli {

namespace {

template <typename PieceClass>
bool is_orientation_of(const IndexSet& cells, const PieceClass& piece, Freedom freedom)
{
    for (const PieceClass& orientation : piece.orientations(freedom))
        if (orientation.index_list() == cells)
            return true;
    return false;
}

template <typename PieceClass>
std::optional<NamedShape> name_among(
    const std::vector<NamedShape>& named, const IndexSet& cells, Freedom freedom)
{
    const PieceClass piece(cells);
    for (const NamedShape& candidate : named) {
        const PieceClass named_piece(candidate.cells);
        if (!(named_piece == piece))
            continue;
        NamedShape shape { candidate.name, cells, 1, candidate.alias };
        // Where mirror images count apart, the catalogue's piece is the one it draws; its mirror
        // image takes a prime.
        if (freedom != Freedom::free
            && !is_orientation_of(cells, named_piece, Freedom::one_sided)) {
            shape.name += "'";
            if (!shape.alias.empty())
                shape.alias += "'";
        }
        return shape;
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> catalogue_set_names()
{
    std::vector<std::string> names = square_set_names();
    for (std::string& name : triangle_set_names())
        names.push_back(std::move(name));
    return names;
}

std::optional<Grid> catalogue_grid(const std::string& set_name)
{
    for (const std::string& name : square_set_names())
        if (name == set_name)
            return Grid::square;
    for (const std::string& name : triangle_set_names())
        if (name == set_name)
            return Grid::triangle;
    return std::nullopt;
}

std::optional<std::vector<NamedShape>> catalogue_set(const std::string& set_name)
{
    std::vector<NamedShape> shapes;
    if (const auto square = named_square_set(set_name)) {
        for (const NamedPiece<SquarePiece>& named : *square)
            shapes.push_back({ named.name, named.piece.index_list(), 1, named.alias });
    } else if (const auto triangle = named_triangle_set(set_name)) {
        for (const NamedPiece<TrianglePiece>& named : *triangle)
            shapes.push_back({ named.name, named.piece.index_list(), 1, named.alias });
    } else {
        return std::nullopt;
    }
    return shapes;
}

std::vector<NamedShape> catalogue_pieces_of_size(Grid grid, unsigned size)
{
    for (const std::string& name : catalogue_set_names()) {
        if (catalogue_grid(name) != grid)
            continue;
        std::vector<NamedShape> shapes = *catalogue_set(name);
        if (!shapes.empty() && shapes.front().cells.size() == size)
            return shapes;
    }
    return {};
}

std::optional<NamedShape> catalogue_name(
    Grid grid, const std::vector<NamedShape>& named, const IndexSet& cells, Freedom freedom)
{
    if (grid == Grid::square)
        return name_among<SquarePiece>(named, cells, freedom);
    return name_among<TrianglePiece>(named, cells, freedom);
}

IndexSet cells_of_drawing(const std::string& drawing, std::size_t first_line)
{
    // Read with the lines before it, so that an error names the line of the file; then move the
    // cells back, so that the drawing's own first line is row 0 (which keeps each triangle's
    // direction as drawn in the piece's own block).
    const IndexSet cells = cells_from_text(std::string(first_line, '\n') + drawing);
    IndexSet moved;
    for (const Index& cell : cells)
        moved.emplace(cell.x, cell.y - std::int32_t(first_line));
    return moved;
}

} // namespace tazu::cli
