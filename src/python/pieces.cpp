// The pieces of every grid: SquarePiece, TrianglePiece, HexPiece and CubePiece. In Python they
// are values that never change: rotate() and flip() give a new piece, so a piece can key a dict
// (its hash, like ==, sees the shape, not the orientation).

#include "support.h"

#include "listing.h"

#include "cubepiece.h"
#include "drawing.h"
#include "hexpiece.h"
#include "squarepiece.h"
#include "text_drawing.h"
#include "trianglepiece.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <functional>

namespace tazu::python {

namespace {

// A hash that agrees with ==: of the least of the orientations that == does not tell apart.
template <typename P> std::size_t shape_hash(const P& piece, Freedom same_under)
{
    std::vector<CellSet> orientations;
    for (const P& orientation : piece.orientations(same_under))
        orientations.push_back(cells_of_piece(orientation));
    const CellSet& least = *std::min_element(
        orientations.begin(), orientations.end(), [](const CellSet& a, const CellSet& b) {
            return std::lexicographical_compare(
                a.begin(), a.end(), b.begin(), b.end(), CellOrder());
        });
    std::size_t hash = least.size();
    for (const Index& cell : least)
        hash = hash * 1000003u ^ std::hash<Index>()(cell);
    return hash;
}

template <typename P> std::string repr_of(const P& piece, const char* class_name)
{
    const std::size_t count = piece.cell_count();
    return std::string("<") + class_name + " of " + std::to_string(count) + " "
        + describe(piece.grid()).cell_name + (count == 1 ? "" : "s") + ">\n"
        + text_of(cells_of_piece(piece), piece.grid());
}

template <typename P> std::string svg_of_piece(const P& piece, const PictureStyle& style)
{
    const Picture picture { piece.grid(), { { "", cells_of_piece(piece) } }, {}, "" };
    return svg_of({ picture }, style);
}

template <typename P> std::string json_of_piece(const P& piece)
{
    cli::Listing listing;
    listing.grid = piece.grid();
    listing.pieces.push_back({ "", cells_of_piece(piece) });
    return cli::json_document(listing);
}

template <typename P> struct PieceTraits;
template <> struct PieceTraits<SquarePiece> {
    static constexpr Grid grid = Grid::square;
    static constexpr int turns = 4; // rotate() turns by 90 degrees
    static constexpr const char* degrees = "90";
};
template <> struct PieceTraits<TrianglePiece> {
    static constexpr Grid grid = Grid::triangle;
    static constexpr int turns = 3; // TrianglePiece::rotate() turns by 120 degrees
    static constexpr const char* degrees = "120";
};
template <> struct PieceTraits<HexPiece> {
    static constexpr Grid grid = Grid::hex;
    static constexpr int turns = 6;
    static constexpr const char* degrees = "60";
};
template <> struct PieceTraits<CubePiece> {
    static constexpr Grid grid = Grid::cube; // turns about three axes: see bind_pieces
};

template <typename P> P make_piece(py::handle cells_or_text)
{
    constexpr Grid grid = PieceTraits<P>::grid;
    if constexpr (grid == Grid::cube)
        return P(cells_of(cells_or_text, grid));
    else
        return P(plane_cells_of(cells_or_text, grid));
}

// Whole turns of one step, as rotate() takes them: negative ones counterclockwise.
int steps(int turns, int full_turn) { return ((turns % full_turn) + full_turn) % full_turn; }

// What every grid's piece class has alike.
template <typename P>
py::class_<P> bind_piece(py::module_& module, const char* name, const char* doc)
{
    constexpr Grid grid = PieceTraits<P>::grid;
    constexpr Freedom default_freedom = grid == Grid::cube ? Freedom::one_sided : Freedom::free;
    const char* freedom = default_freedom == Freedom::free ? "free" : "one-sided";
    py::class_<P> piece_class(module, name, doc);
    piece_class
        .def(py::init(&make_piece<P>), py::arg("cells"),
            "The piece of these cells: an iterable of cells, or a text drawing ('#' for a "
            "cell). ValueError unless they make one connected piece of the grid.")
        .def_property_readonly(
            "cells", [](const P& piece) { return cells_tuple(cells_of_piece(piece), grid); },
            "The cells in normalized position, ordered by x, then y (then z).")
        .def_property_readonly(
            "grid", [](const P&) { return to_string(grid); },
            "The grid's name: 'square', 'triangle', 'hex' or 'cube'.")
        .def_property_readonly(
            "orientation_count", [](const P& piece) { return piece.orientation_count(); },
            "How many distinct orientations the piece takes under the grid's turns and mirrors.")
        .def("__len__", [](const P& piece) { return piece.cell_count(); })
        .def(
            "orientations",
            [](const P& piece, const std::string& freedom) {
                return piece.orientations(freedom_of(freedom));
            },
            py::arg("freedom") = freedom,
            "The piece's distinct orientations under freedom ('free': turns and mirrors, "
            "'one-sided': turns only, 'fixed': the piece alone), the piece itself first.")
        .def_static(
            "generate_set",
            [](unsigned size, const std::string& freedom) {
                const Freedom kind = freedom_of(freedom);
                const py::gil_scoped_release release;
                return P::generate_set(size, kind);
            },
            py::arg("size"), py::arg("freedom") = freedom,
            "Every piece of size cells once under freedom, each in its canonical orientation, "
            "sorted. ValueError above the largest size whose set fits in about 2 GiB.")
        .def(
            "__eq__", [](const P& a, const P& b) { return a == b; }, py::is_operator())
        .def(
            "__ne__", [](const P& a, const P& b) { return a != b; }, py::is_operator())
        .def(
            "__lt__", [](const P& a, const P& b) { return a < b; }, py::is_operator())
        .def(
            "__gt__", [](const P& a, const P& b) { return b < a; }, py::is_operator())
        .def(
            "__le__", [](const P& a, const P& b) { return !(b < a); }, py::is_operator())
        .def(
            "__ge__", [](const P& a, const P& b) { return !(a < b); }, py::is_operator())
        .def("__hash__", [](const P& piece) { return shape_hash(piece, default_freedom); })
        .def(
            "text", [](const P& piece) { return text_of(cells_of_piece(piece), grid); },
            "The piece's drawing, which the constructor reads back.")
        .def("__str__", [](const P& piece) { return text_of(cells_of_piece(piece), grid); })
        .def("__repr__", [name](const P& piece) { return repr_of(piece, name); })
        .def(
            "svg",
            [](const P& piece, py::handle cell_size) {
                return svg_of_piece(piece, picture_style_of(cell_size, py::str()));
            },
            py::arg("cell_size") = 32.0, "An SVG document of the piece, cell_size pixels per cell.")
        .def("_repr_svg_", [](const P& piece) { return svg_of_piece(piece, PictureStyle {}); })
        .def("json", &json_of_piece<P>,
            "The piece as the command's JSON listings hold pieces: its grid and cells.")
        .def(py::pickle([](const P& piece) { return text_of(cells_of_piece(piece), grid); },
            [](const std::string& text) { return make_piece<P>(py::str(text)); }));
    return piece_class;
}

template <typename P> void bind_plane_piece(py::module_& module, const char* name, const char* doc)
{
    bind_piece<P>(module, name, doc)
        .def(
            "rotate",
            [](const P& piece, int turns) {
                P turned = piece;
                for (int i = steps(turns, PieceTraits<P>::turns); i > 0; --i)
                    turned.rotate(Piece::clockwise);
                return turned;
            },
            py::arg("turns") = 1,
            (std::string("The piece turned clockwise by turns times ") + PieceTraits<P>::degrees
                + " degrees (counterclockwise for negative turns).")
                .c_str())
        .def(
            "flip",
            [](const P& piece, bool vertical, bool horizontal) {
                P flipped = piece;
                flipped.flip(vertical, horizontal);
                return flipped;
            },
            py::arg("vertical") = false, py::arg("horizontal") = true,
            "The piece mirrored top to bottom (vertical) and/or left to right (horizontal, the "
            "default); both is a half turn.");
}

} // namespace

void bind_pieces(py::module_& module)
{
    bind_plane_piece<SquarePiece>(module, "SquarePiece",
        "A polyomino: a piece of unit squares joined edge to edge. Square (x, y): x grows to the "
        "right, y downward.");
    bind_plane_piece<TrianglePiece>(module, "TrianglePiece",
        "A polyiamond: a piece of equal triangles joined edge to edge. Triangle (x, y) lies in "
        "row y at position x and points up when x + y is even.");
    bind_plane_piece<HexPiece>(module, "HexPiece",
        "A polyhex: a piece of regular hexagons joined edge to edge. Hexagon (x, y) lies in row "
        "y, each row half a hexagon right of the row above.");
    bind_piece<CubePiece>(module, "CubePiece",
        "A polycube: a solid piece of cubes joined face to face. Cube (x, y, z) lies in layer z: "
        "x to the right, y toward the viewer, z downward. Pieces that are mirror images are "
        "different pieces unless a rotation makes one of the other.")
        .def(
            "rotate",
            [](const CubePiece& piece, const std::string& axis, int turns) {
                if (axis != "x" && axis != "y" && axis != "z")
                    throw py::value_error("axis '" + axis + "': expected x, y or z");
                const CubePiece::Axis about = axis == "x" ? CubePiece::Axis::x
                    : axis == "y"                         ? CubePiece::Axis::y
                                                          : CubePiece::Axis::z;
                CubePiece turned = piece;
                for (int i = steps(turns, 4); i > 0; --i)
                    turned.rotate(about, Piece::clockwise);
                return turned;
            },
            py::arg("axis") = "z", py::arg("turns") = 1,
            "The piece turned by turns quarter turns about the axis ('x', 'y' or 'z'): "
            "clockwise about z maps (x, y, z) to (-y, x, z), about x to (x, -z, y), about y to "
            "(z, y, -x); negative turns go the other way.")
        .def(
            "mirror",
            [](const CubePiece& piece) {
                CubePiece mirrored = piece;
                mirrored.mirror();
                return mirrored;
            },
            "The mirror image, left to right: (x, y, z) to (-x, y, z).");
}

} // namespace tazu::python
