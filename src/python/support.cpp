#include "support.h"

#include "cubepiece.h"
#include "drawing.h"
#include "hexpiece.h"
#include "squarepiece.h"
#include "svg_document.h"
#include "trianglepiece.h"

#include <cstdint>
#include <limits>
#include <sstream>

namespace tazu::python {

Grid grid_of(const std::string& name)
{
    if (const std::optional<Grid> grid = grid_named(name))
        return *grid;
    throw py::value_error("grid '" + name + "': expected " + cli::alternatives(grid_names()));
}

Freedom freedom_of(const std::string& name)
{
    if (const std::optional<Freedom> freedom = freedom_named(name))
        return *freedom;
    throw py::value_error("freedom '" + name + "': expected " + cli::alternatives(freedom_names()));
}

std::string type_name(py::handle value)
{
    return std::string(py::str(value.get_type().attr("__name__")));
}

std::uint64_t whole_number_of(
    py::handle value, const std::string& name, std::uint64_t least, std::uint64_t most)
{
    if (!py::isinstance<py::int_>(value) || py::isinstance<py::bool_>(value))
        throw py::type_error(name + ": expected a whole number, not " + type_name(value));
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow != 0 || number < 0 || std::uint64_t(number) < least
        || std::uint64_t(number) > most)
        throw py::value_error(name + " " + std::string(py::str(value)) + ": expected "
            + std::to_string(least) + " to " + std::to_string(most));
    return std::uint64_t(number);
}

bool flag_of(py::handle value, const std::string& name)
{
    if (!py::isinstance<py::bool_>(value))
        throw py::type_error(name + ": expected True or False, not " + type_name(value));
    return value.cast<bool>();
}

py::tuple cell_tuple(const Index& cell, Grid grid)
{
    if (describe(grid).dimensions == 3)
        return py::make_tuple(cell.x, cell.y, cell.z);
    return py::make_tuple(cell.x, cell.y);
}

namespace {

template <typename Cells> py::tuple tuple_of(const Cells& cells, Grid grid)
{
    py::tuple tuple(cells.size());
    std::size_t i = 0;
    for (const Index& cell : cells)
        tuple[i++] = cell_tuple(cell, grid);
    return tuple;
}

std::int32_t coordinate(py::handle value, py::handle cell)
{
    if (!py::isinstance<py::int_>(value))
        throw py::type_error("cell " + std::string(py::repr(cell)) + ": expected whole numbers");
    const auto number = value.cast<long long>();
    if (number < std::numeric_limits<std::int32_t>::min()
        || number > std::numeric_limits<std::int32_t>::max())
        throw py::value_error(
            "cell " + std::string(py::repr(cell)) + ": a coordinate beyond 32 bits");
    return std::int32_t(number);
}

} // namespace

py::tuple cells_tuple(const CellSet& cells, Grid grid) { return tuple_of(cells, grid); }
py::tuple cells_tuple(const IndexSet& cells, Grid grid) { return tuple_of(cells, grid); }

std::size_t position_of(
    long long index, std::size_t size, const std::string& item, const std::string& sequence)
{
    const auto count = static_cast<long long>(size);
    const long long at = index < 0 ? index + count : index;
    if (at < 0 || at >= count)
        throw py::index_error(
            item + " " + std::to_string(index) + " of " + sequence + " of " + std::to_string(size));
    return std::size_t(at);
}

std::size_t position_of(
    py::handle index, std::size_t size, const std::string& item, const std::string& sequence)
{
    int overflow = 0;
    const long long at = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow != 0)
        throw py::index_error(item + " " + std::string(py::str(index)) + " of " + sequence + " of "
            + std::to_string(size));
    return position_of(at, size, item, sequence);
}

Index cell_of(py::handle cell)
{
    if (!py::isinstance<py::sequence>(cell) || py::isinstance<py::str>(cell))
        throw py::type_error(
            "cell " + std::string(py::repr(cell)) + ": expected a tuple (x, y) or (x, y, z)");
    const auto coordinates = py::reinterpret_borrow<py::sequence>(cell);
    const std::size_t size = coordinates.size();
    if (size != 2 && size != 3)
        throw py::value_error("cell " + std::string(py::repr(cell))
            + ": expected two coordinates (x, y) or three (x, y, z)");
    return Index(coordinate(coordinates[0], cell), coordinate(coordinates[1], cell),
        size == 3 ? coordinate(coordinates[2], cell) : 0);
}

CellSet cells_of(py::handle cells_or_text, Grid grid)
{
    if (py::isinstance<py::str>(cells_or_text))
        return cell_set_from_text(cells_or_text.cast<std::string>(), grid);
    if (!py::isinstance<py::iterable>(cells_or_text))
        throw py::type_error("expected cells (an iterable of (x, y) tuples) or a text drawing, not "
            + type_name(cells_or_text));
    const bool plane = describe(grid).dimensions == 2;
    CellSet cells;
    for (const py::handle cell : cells_or_text) {
        const Index index = cell_of(cell);
        if (plane && index.z != 0)
            throw py::value_error("cell " + to_string(index) + ": the " + to_string(grid)
                + " grid is a plane, its cells are (x, y)");
        cells.insert(index);
    }
    return cells;
}

IndexSet plane_cells_of(py::handle cells_or_text, Grid grid)
{
    const CellSet cells = cells_of(cells_or_text, grid);
    return IndexSet(cells.begin(), cells.end());
}

std::optional<std::pair<Grid, CellSet>> piece_cells(py::handle piece)
{
    if (py::isinstance<SquarePiece>(piece))
        return std::pair(Grid::square, cells_of_piece(piece.cast<const SquarePiece&>()));
    if (py::isinstance<TrianglePiece>(piece))
        return std::pair(Grid::triangle, cells_of_piece(piece.cast<const TrianglePiece&>()));
    if (py::isinstance<HexPiece>(piece))
        return std::pair(Grid::hex, cells_of_piece(piece.cast<const HexPiece&>()));
    if (py::isinstance<CubePiece>(piece))
        return std::pair(Grid::cube, cells_of_piece(piece.cast<const CubePiece&>()));
    return std::nullopt;
}

py::object piece_object(Grid grid, const CellSet& cells)
{
    const IndexSet plane(cells.begin(), cells.end());
    switch (grid) {
    case Grid::square:
        return py::cast(SquarePiece(plane));
    case Grid::triangle:
        return py::cast(TrianglePiece(plane));
    case Grid::hex:
        return py::cast(HexPiece(plane));
    case Grid::cube:
        break;
    }
    return py::cast(CubePiece(cells));
}

PictureStyle picture_style_of(py::handle cell_size, py::handle title)
{
    if (!(py::isinstance<py::int_>(cell_size) || py::isinstance<py::float_>(cell_size))
        || py::isinstance<py::bool_>(cell_size))
        throw py::type_error("cell_size: expected pixels per cell, not " + type_name(cell_size));
    if (!py::isinstance<py::str>(title))
        throw py::type_error("title: expected a str, not " + type_name(title));
    PictureStyle style;
    style.cell_size = PyFloat_AsDouble(cell_size.ptr()); // an int too large: OverflowError
    if (PyErr_Occurred())
        throw py::error_already_set();
    style.title = title.cast<std::string>();
    return style;
}

std::string svg_of(const std::vector<Picture>& pictures, const PictureStyle& style)
{
    if (!(style.cell_size >= 1 && style.cell_size <= 1000)) {
        std::ostringstream size;
        size << style.cell_size;
        throw py::value_error("cell_size " + size.str() + ": expected pixels per cell, 1 to 1000");
    }
    return svg_document(pictures, SvgStyle { style.cell_size, 0, style.title, "" });
}

} // namespace tazu::python
