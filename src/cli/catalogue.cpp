#include "catalogue.h"

#include "grids.h"

namespace tazu::cli {

std::vector<std::string> catalogue_set_names()
{
    std::vector<std::string> names;
    for (const GridRow& row : grid_rows())
        for (std::string& name : row.set_names())
            names.push_back(std::move(name));
    return names;
}

std::optional<Grid> catalogue_grid(const std::string& set_name)
{
    for (const GridRow& row : grid_rows())
        for (const std::string& name : row.set_names())
            if (name == set_name)
                return row.grid;
    return std::nullopt;
}

std::optional<std::vector<NamedShape>> catalogue_set(const std::string& set_name)
{
    for (const GridRow& row : grid_rows())
        if (std::optional<std::vector<NamedShape>> shapes = row.set(set_name))
            return shapes;
    return std::nullopt;
}

std::vector<NamedShape> catalogue_pieces_of_size(Grid grid, unsigned size)
{
    for (const std::string& name : row_of(grid).set_names()) {
        std::vector<NamedShape> shapes = *catalogue_set(name);
        if (!shapes.empty() && shapes.front().cells.size() == size)
            return shapes;
    }
    return {};
}

std::optional<NamedShape> catalogue_name(
    Grid grid, const std::vector<NamedShape>& named, const CellSet& cells, Freedom freedom)
{
    const GridRow& row = row_of(grid);
    // A turn of a piece first: on the cube grid the catalogue holds mirror images as pieces of
    // their own (tetracubes A and B), each to be named as itself, not as the other's mirror.
    for (const bool mirror : { false, true }) {
        for (const NamedShape& candidate : named) {
            if (!row.same_piece(candidate.cells, cells))
                continue;
            // Where mirror images count apart, the catalogue's piece is the one it draws; its
            // mirror image takes a prime. Fixed, each turn of either counts apart too and takes
            // what says the turn: L, L90, L180, L270, L', L'90, ...
            for (const Turn& turn :
                row.turns(mirror ? row.mirrored(candidate.cells) : candidate.cells)) {
                if (turn.cells != cells)
                    continue;
                std::string suffix;
                if (freedom != Freedom::free)
                    suffix = mirror ? "'" : "";
                if (freedom == Freedom::fixed)
                    suffix += turn.suffix;
                return NamedShape { candidate.name + suffix, cells, 1,
                    candidate.alias.empty() ? std::string() : candidate.alias + suffix };
            }
        }
    }
    return std::nullopt;
}

} // namespace tazu::cli
