#include "catalogue.h"

#include "piecesets.h"
#include "squarepiece.h"
#include "trianglepiece.h"

#include <algorithm>

namespace tazu::cli {

namespace {

// Which of piece's turns (in the order of orientations(), the piece itself first, then its
// clockwise turns by one step each) cells are; none if no turn.
template <typename PieceClass>
std::optional<std::size_t> turn_of(const IndexSet& cells, const PieceClass& piece)
{
    const std::vector<PieceClass> turns = piece.orientations(Freedom::one_sided);
    for (std::size_t turn = 0; turn < turns.size(); ++turn)
        if (turns[turn].index_list() == cells)
            return turn;
    return std::nullopt;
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
        if (freedom == Freedom::free)
            return NamedShape { candidate.name, cells, 1, candidate.alias };
        // Where mirror images count apart, the catalogue's piece is the one it draws; its mirror
        // image takes a prime. Fixed, each turn of either counts apart too and takes the angle,
        // in degrees clockwise, by which it is turned: L, L90, L180, L270, L', L'90, ...
        std::optional<std::size_t> turn = turn_of(cells, named_piece);
        std::string suffix;
        if (!turn) {
            PieceClass mirrored = named_piece;
            mirrored.flip(false, true);
            turn = turn_of(cells, mirrored);
            suffix = "'";
        }
        if (freedom == Freedom::fixed && turn && *turn > 0)
            suffix += std::to_string(*turn * std::size_t(360 / turn_count(piece.grid())));
        return NamedShape { candidate.name + suffix, cells, 1,
            candidate.alias.empty() ? std::string() : candidate.alias + suffix };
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

} // namespace tazu::cli
