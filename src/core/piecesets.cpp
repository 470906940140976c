#include "piecesets.h"

#include "drawing.h"

#include <string>
#include <utility>

namespace tazu {

namespace {

// One piece as books draw it: lines separated by '|', character x of line y is cell (x, y) when
// it is '#'. On the triangle grid, triangle (x, y) points up when x + y is even (grid.h).
struct Drawing {
    const char* name;
    const char* cells;
    const char* alias = "";
};

IndexSet cells_of(const char* drawing)
{
    IndexSet cells;
    std::int32_t x = 0;
    std::int32_t y = 0;
    for (const char* c = drawing; *c; ++c) {
        if (*c == '|') {
            x = 0;
            ++y;
            continue;
        }
        if (*c == '#')
            cells.emplace(x, y);
        ++x;
    }
    return cells;
}

// A drawing in the text format of drawing.h, lines separated by '|': on the hexagon grid each
// line is indented one column more than the line above, its hexagons two columns apart.
IndexSet hex_cells_of(const char* drawing)
{
    std::string text = drawing;
    for (char& c : text)
        if (c == '|')
            c = '\n';
    return cells_from_text(text, Grid::hex);
}

// A drawing of layers in the text format of drawing.h, lines separated by '|': a line of '-'
// ends a layer, from layer 0 (on top) down.
CellSet cube_cells_of(const char* drawing)
{
    std::string text = drawing;
    for (char& c : text)
        if (c == '|')
            c = '\n';
    return cell_set_from_text(text, Grid::cube);
}

template <typename P, std::size_t count, typename Cells = IndexSet>
std::vector<NamedPiece<P>> pieces(
    const Drawing (&drawings)[count], Cells (*read)(const char*) = cells_of)
{
    std::vector<NamedPiece<P>> result;
    result.reserve(count);
    for (const Drawing& drawing : drawings)
        result.push_back({ drawing.name, P(read(drawing.cells)), drawing.alias });
    return result;
}

} // namespace

// The polyominoes' names and drawings follow S. W. Golomb, "Polyominoes" (Scribner, 1965;
// 2nd edition, Princeton University Press, 1994).

std::vector<NamedPiece<SquarePiece>> dominoes()
{
    static const Drawing drawings[] = { { "I", "##" } };
    return pieces<SquarePiece>(drawings);
}

std::vector<NamedPiece<SquarePiece>> trominoes()
{
    static const Drawing drawings[] = { { "I", "###" }, { "L", "#.|##" } };
    return pieces<SquarePiece>(drawings);
}

std::vector<NamedPiece<SquarePiece>> tetrominoes()
{
    static const Drawing drawings[] = {
        { "I", "####" },
        { "O", "##|##" },
        { "T", "###|.#." },
        { "L", "#.|#.|##" },
        { "S", ".##|##." },
    };
    return pieces<SquarePiece>(drawings);
}

std::vector<NamedPiece<SquarePiece>> pentominoes()
{
    static const Drawing drawings[] = {
        { "F", ".##|##.|.#." },
        { "I", "#####" },
        { "L", "#.|#.|#.|##" },
        { "N", ".#|.#|##|#." },
        { "P", "##|##|#." },
        { "T", "###|.#.|.#." },
        { "U", "#.#|###" },
        { "V", "#..|#..|###" },
        { "W", "#..|##.|.##" },
        { "X", ".#.|###|.#." },
        { "Y", ".#|##|.#|.#" },
        { "Z", "##.|.#.|.##" },
    };
    return pieces<SquarePiece>(drawings);
}

std::vector<NamedPiece<SquarePiece>> hexominoes()
{
    // No naming of the hexominoes is established in the literature: they are numbered in the
    // order of SquarePiece::generate_set(6), each in the orientation it has there.
    static const Drawing drawings[] = {
        { "1", "######" },
        { "2", "#####|#" },
        { "3", "#####|.#" },
        { "4", "#####|..#" },
        { "5", "####|##" },
        { "6", "####|#.#" },
        { "7", "####|#..#" },
        { "8", "####|.##" },
        { "9", "####|...##" },
        { "10", "###|###" },
        { "11", "###|#.##" },
        { "12", "###|.###" },
        { "13", "###|..###" },
        { "14", "####|#|#" },
        { "15", "####|.#|.#" },
        { "16", "###|#|##" },
        { "17", "###|.#|##" },
        { "18", "###|..#|..##" },
        { "19", "###|##|#" },
        { "20", "###|##|.#" },
        { "21", "###|..##|..#" },
        { "22", "###|..##|...#" },
        { "23", "##|##|.##" },
        { "24", "##|.##|##" },
        { "25", "##|.##|..##" },
        { "26", "##|###|.#" },
        { "27", "##|.###|.#" },
        { "28", "##|.###|..#" },
        { "29", "##|.###|...#" },
        { "30", "#|####|#" },
        { "31", "#|####|.#" },
        { "32", "#|####|..#" },
        { "33", "#|####|...#" },
        { "34", ".#|####|.#" },
        { "35", ".#|####|..#" },
    };
    return pieces<SquarePiece>(drawings);
}

// The polyiamonds' letters are those of D. Goodger's Polyform Puzzler ("An Introduction to
// Polyiamonds", puzzler.sourceforge.net); the hexiamonds' names are T. H. O'Beirne's, from his
// "Puzzles and Paradoxes" column in New Scientist (1961).

std::vector<NamedPiece<TrianglePiece>> triamonds()
{
    static const Drawing drawings[] = { { "I", "###" } };
    return pieces<TrianglePiece>(drawings);
}

std::vector<NamedPiece<TrianglePiece>> tetriamonds()
{
    static const Drawing drawings[] = {
        { "I", "####" },
        { "C", "###|..#" },
        { "T", "..#|.###" },
    };
    return pieces<TrianglePiece>(drawings);
}

std::vector<NamedPiece<TrianglePiece>> pentiamonds()
{
    static const Drawing drawings[] = {
        { "I", "#####" },
        { "C", "###|#.#" },
        { "L", "....#|.####" },
        { "P", "..#|.####" },
    };
    return pieces<TrianglePiece>(drawings);
}

std::vector<NamedPiece<TrianglePiece>> hexiamonds()
{
    static const Drawing drawings[] = {
        { "bar", "######", "I" },
        { "crook", "#####|#", "J" },
        { "crown", "#####|..#", "E" },
        { "sphinx", "....#|.#####", "P" },
        { "snake", "....#|.####|.#", "S" },
        { "yacht", "..#.#|.####", "F" },
        { "chevron", "....##|.####", "C" },
        { "signpost", "####|..##", "H" },
        { "lobster", "..##|.####", "V" },
        { "hook", "...##|.####", "G" },
        { "hexagon", "###|###", "O" },
        { "butterfly", "..#|.####|...#", "X" },
    };
    return pieces<TrianglePiece>(drawings);
}

std::vector<NamedPiece<TrianglePiece>> heptiamonds()
{
    static const Drawing drawings[] = {
        { "A", "####|#.##" },
        { "B", "..##|.####|...#" },
        { "C", "#####|#...#" },
        { "D", "..#|.###|.###" },
        { "E", "....#|.######" },
        { "F", "#####|#.#" },
        { "G", "...##|.#####" },
        { "H", "....##|.#####" },
        { "I", "#######" },
        { "J", "#####|##" },
        { "L", "......#|.######" },
        { "M", "..#.#|.#####" },
        { "N", "....##|.####|.#" },
        { "P", "..#|.######" },
        { "Q", "..#|.#####|.....#" },
        { "R", "..#####|.##" },
        { "S", "...##|.####|.#" },
        { "T", "..#|.#####|.#" },
        { "U", "..#.##|.####" },
        { "V", "..#|..##|####" },
        { "W", "....#|.####|...##" },
        { "X", "..#|.#####|...#" },
        { "Y", "#####|.##" },
        { "Z", "####|..###" },
    };
    return pieces<TrianglePiece>(drawings);
}

// The polyhexes: the tetrahexes carry the names that M. Gardner gives them in his writing on
// polyhexes (Mathematical Games, Scientific American). The trihexes are named here by
// their shapes; the pentahexes have no names in common use and are numbered in the order of
// HexPiece::generate_set(5), each in the orientation it has there.

std::vector<NamedPiece<HexPiece>> trihexes()
{
    static const Drawing drawings[] = {
        { "bar", "# # #" },
        { "triangle", "# #| #" },
        { "bend", "# #|   #" },
    };
    return pieces<HexPiece>(drawings, hex_cells_of);
}

std::vector<NamedPiece<HexPiece>> tetrahexes()
{
    static const Drawing drawings[] = {
        { "bar", "# # # #" },
        { "worm", "# # #|     #" },
        { "pistol", "# # #| #" },
        { "propeller", "   #|# #|   #" },
        { "arch", "# . #| # #" },
        { "bee", "# #| # #" },
        { "wave", "# #|   # #" },
    };
    return pieces<HexPiece>(drawings, hex_cells_of);
}

std::vector<NamedPiece<HexPiece>> pentahexes()
{
    static const Drawing drawings[] = {
        { "1", "# # # # #" },
        { "2", "# # # #| #" },
        { "3", "# # # #|   #" },
        { "4", "# # # #|       #" },
        { "5", "# # #| # #" },
        { "6", "# # #| # . #" },
        { "7", "# . # #| # #" },
        { "8", "# # #|   # #" },
        { "9", "# # #|     # #" },
        { "10", " # # #|# . . #" },
        { "11", "# # #| #|  #" },
        { "12", "# # #|   #|    #" },
        { "13", "# # #|     #|    #" },
        { "14", "# # #|     #|      #" },
        { "15", "# #|   #|    # #" },
        { "16", " # #|#| # #" },
        { "17", "# #| #|# #" },
        { "18", "# . #| # #|    #" },
        { "19", "# #|   # #|    #" },
        { "20", "# #|   # #|      #" },
        { "21", " # #|# #|   #" },
        { "22", "     #|# # #|     #" },
    };
    return pieces<HexPiece>(drawings, hex_cells_of);
}

// The polycubes: the flat ones carry the letters of the polyominoes they are, drawn alike in
// layer 0. The Soma set is Piet Hein's, its letters V, L, T, Z, A, B and P those in common use;
// the non-planar tetracubes keep its letters, and the non-planar pentacubes are named by the
// rule that piecesets.h states.

namespace {

// The screws, a cube on top of an end of an L tromino turning left (A) or right (B), and the
// branch.
constexpr const char* screw_a = "..|#.|--|.#|##";
constexpr const char* screw_b = "#.|..|--|##|.#";
constexpr const char* branch = "##|#.|--|#.|..";

} // namespace

std::vector<NamedPiece<CubePiece>> tricubes()
{
    static const Drawing drawings[] = { { "I", "###" }, { "L", "#.|##" } };
    return pieces<CubePiece>(drawings, cube_cells_of);
}

std::vector<NamedPiece<CubePiece>> tetracubes()
{
    static const Drawing drawings[] = {
        { "I", "####" },
        { "O", "##|##" },
        { "T", "###|.#." },
        { "L", "#.|#.|##" },
        { "S", ".##|##." },
        { "A", screw_a },
        { "B", screw_b },
        { "P", branch },
    };
    return pieces<CubePiece>(drawings, cube_cells_of);
}

std::vector<NamedPiece<CubePiece>> pentacubes()
{
    // The non-planar ones: the tetromino in layer 1 and the fifth cube on top of it (a), or the
    // tetromino in layer 0 and the fifth cube under it (b).
    static const Drawing drawings[] = {
        { "F", ".##|##.|.#." },
        { "I", "#####" },
        { "L", "#.|#.|#.|##" },
        { "N", ".#|.#|##|#." },
        { "P", "##|##|#." },
        { "T", "###|.#.|.#." },
        { "U", "#.#|###" },
        { "V", "#..|#..|###" },
        { "W", "#..|##.|.##" },
        { "X", ".#.|###|.#." },
        { "Y", ".#|##|.#|.#" },
        { "Z", "##.|.#.|.##" },
        { "O1", "#.|..|--|##|##" },
        { "T1a", "#..|...|---|###|.#." },
        { "T1b", "###|.#.|---|#..|..." },
        { "T2", ".#.|...|---|###|.#." },
        { "T4", "...|.#.|---|###|.#." },
        { "L1a", "#.|..|..|--|#.|#.|##" },
        { "L1b", "#.|#.|##|--|#.|..|.." },
        { "L3", "..|..|#.|--|#.|#.|##" },
        { "L4a", "..|..|.#|--|#.|#.|##" },
        { "L4b", "#.|#.|##|--|..|..|.#" },
        { "S1a", ".#.|...|---|.##|##." },
        { "S1b", ".##|##.|---|.#.|..." },
        { "S2a", "..#|...|---|.##|##." },
        { "S2b", ".##|##.|---|..#|..." },
        { "AA", "##.|...|---|.#.|.##" },
        { "BB", ".##|...|---|.#.|##." },
        { "AB", "#.|##|--|##|.." },
    };
    return pieces<CubePiece>(drawings, cube_cells_of);
}

std::vector<NamedPiece<CubePiece>> soma()
{
    static const Drawing drawings[] = {
        { "V", "#.|##" },
        { "L", "#.|#.|##" },
        { "T", "###|.#." },
        { "Z", "##.|.##" },
        { "A", screw_a },
        { "B", screw_b },
        { "P", branch },
    };
    return pieces<CubePiece>(drawings, cube_cells_of);
}

namespace {

// Each set is made once, on first use, and kept for the program's life.
template <typename P, std::vector<NamedPiece<P>> (*make)()> const std::vector<NamedPiece<P>>& kept()
{
    static const std::vector<NamedPiece<P>> set = make();
    return set;
}

template <typename P> struct NamedSet {
    const char* name;
    const std::vector<NamedPiece<P>>& (*get)();
};

const NamedSet<SquarePiece> square_sets[] = {
    { "dominoes", kept<SquarePiece, dominoes> },
    { "trominoes", kept<SquarePiece, trominoes> },
    { "tetrominoes", kept<SquarePiece, tetrominoes> },
    { "pentominoes", kept<SquarePiece, pentominoes> },
    { "hexominoes", kept<SquarePiece, hexominoes> },
};

const NamedSet<TrianglePiece> triangle_sets[] = {
    { "triamonds", kept<TrianglePiece, triamonds> },
    { "tetriamonds", kept<TrianglePiece, tetriamonds> },
    { "pentiamonds", kept<TrianglePiece, pentiamonds> },
    { "hexiamonds", kept<TrianglePiece, hexiamonds> },
    { "heptiamonds", kept<TrianglePiece, heptiamonds> },
};

const NamedSet<HexPiece> hex_sets[] = {
    { "trihexes", kept<HexPiece, trihexes> },
    { "tetrahexes", kept<HexPiece, tetrahexes> },
    { "pentahexes", kept<HexPiece, pentahexes> },
};

const NamedSet<CubePiece> cube_sets[] = {
    { "tricubes", kept<CubePiece, tricubes> },
    { "tetracubes", kept<CubePiece, tetracubes> },
    { "pentacubes", kept<CubePiece, pentacubes> },
    { "soma", kept<CubePiece, soma> },
};

template <typename P, std::size_t count>
std::vector<std::string> names_of(const NamedSet<P> (&sets)[count])
{
    std::vector<std::string> names;
    for (const NamedSet<P>& set : sets)
        names.emplace_back(set.name);
    return names;
}

template <typename P, std::size_t count>
const std::vector<NamedPiece<P>>* find(const NamedSet<P> (&sets)[count], std::string_view name)
{
    for (const NamedSet<P>& set : sets)
        if (name == set.name)
            return &set.get();
    return nullptr;
}

} // namespace

std::vector<std::string> square_set_names() { return names_of(square_sets); }

const std::vector<NamedPiece<SquarePiece>>* named_square_set(std::string_view name)
{
    return find(square_sets, name);
}

std::vector<std::string> triangle_set_names() { return names_of(triangle_sets); }

const std::vector<NamedPiece<TrianglePiece>>* named_triangle_set(std::string_view name)
{
    return find(triangle_sets, name);
}

std::vector<std::string> hex_set_names() { return names_of(hex_sets); }

const std::vector<NamedPiece<HexPiece>>* named_hex_set(std::string_view name)
{
    return find(hex_sets, name);
}

std::vector<std::string> cube_set_names() { return names_of(cube_sets); }

const std::vector<NamedPiece<CubePiece>>* named_cube_set(std::string_view name)
{
    return find(cube_sets, name);
}

} // namespace tazu
