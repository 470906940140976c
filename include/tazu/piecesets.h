#pragma once

#include "cubepiece.h"
#include "hexpiece.h"
#include "squarepiece.h"
#include "tazucore_export.h"
#include "trianglepiece.h"

#include <string>
#include <string_view>
#include <vector>

namespace tazu {

/// A piece with the name that puzzle books give it (pieces themselves hold no name).
template <typename P> struct NamedPiece {
    std::string name;
    P piece;
    /// Another name in use for the same piece, or empty: the letter of each hexiamond.
    std::string alias = {};
};

// The classic sets of puzzle books, each piece under its conventional name, in the orientation
// in which those books draw it. Each plane set holds every free piece of its size once: it
// equals generate_set(size) as a set of shapes. The polycube sets hold every one-sided piece
// (mirror images apart, as solid pieces are), equal to CubePiece::generate_set(size); the Soma
// set is the one exception.

/// The domino: I.
TAZUCORE_EXPORT std::vector<NamedPiece<SquarePiece>> dominoes();
/// The 2 trominoes: I (straight) and L (bent).
TAZUCORE_EXPORT std::vector<NamedPiece<SquarePiece>> trominoes();
/// The 5 tetrominoes: I, O, T, L and S.
TAZUCORE_EXPORT std::vector<NamedPiece<SquarePiece>> tetrominoes();
/// The 12 pentominoes under Golomb's letters: F, I, L, N, P, T, U, V, W, X, Y, Z.
TAZUCORE_EXPORT std::vector<NamedPiece<SquarePiece>> pentominoes();
/// The 35 hexominoes, which have no letters in common use: numbered "1" to "35" in the order of
/// SquarePiece::generate_set(6) (fewest rows first; see there), each drawn in that orientation.
TAZUCORE_EXPORT std::vector<NamedPiece<SquarePiece>> hexominoes();

/// The triamond: I.
TAZUCORE_EXPORT std::vector<NamedPiece<TrianglePiece>> triamonds();
/// The 3 tetriamonds: I, C and T.
TAZUCORE_EXPORT std::vector<NamedPiece<TrianglePiece>> tetriamonds();
/// The 4 pentiamonds: I, C, L and P.
TAZUCORE_EXPORT std::vector<NamedPiece<TrianglePiece>> pentiamonds();
/// The 12 hexiamonds under O'Beirne's names, each with its letter as alias: bar (I), crook (J),
/// crown (E), sphinx (P), snake (S), yacht (F), chevron (C), signpost (H), lobster (V),
/// hook (G), hexagon (O), butterfly (X).
TAZUCORE_EXPORT std::vector<NamedPiece<TrianglePiece>> hexiamonds();
/// The 24 heptiamonds under their letters, in alphabetical order: A, B, C, D, E, F, G, H, I, J,
/// L, M, N, P, Q, R, S, T, U, V, W, X, Y, Z.
TAZUCORE_EXPORT std::vector<NamedPiece<TrianglePiece>> heptiamonds();

/// The 3 trihexes, named by their shapes: bar, triangle and bend.
TAZUCORE_EXPORT std::vector<NamedPiece<HexPiece>> trihexes();
/// The 7 tetrahexes under Gardner's names: bar, worm, pistol, propeller, arch, bee and wave.
TAZUCORE_EXPORT std::vector<NamedPiece<HexPiece>> tetrahexes();
/// The 22 pentahexes, which have no names in common use: numbered "1" to "22" in the order of
/// HexPiece::generate_set(5) (fewest rows first; see there), each drawn in that orientation.
TAZUCORE_EXPORT std::vector<NamedPiece<HexPiece>> pentahexes();

/// The 2 tricubes: I (straight) and L (bent), flat in layer 0 as the trominoes.
TAZUCORE_EXPORT std::vector<NamedPiece<CubePiece>> tricubes();
/// The 8 one-sided tetracubes: the flat I, O, T, L and S in layer 0, drawn as the tetrominoes,
/// and the non-planar A, B and P. A and B are the screws, mirror images of each other: three
/// cubes in a row of moves d1, d2, d3 along the three axes; A turns left-handed (the determinant
/// of (d1, d2, d3) is -1 in the right-handed frame of grid.h), B right-handed (+1). P is the
/// branch: one cube with a neighbor along each axis.
TAZUCORE_EXPORT std::vector<NamedPiece<CubePiece>> tetracubes();
/// The 29 one-sided pentacubes. The 12 flat ones lie in layer 0 as the pentominoes, under their
/// letters F, I, L, N, P, T, U, V, W, X, Y, Z. The 17 others, in this order:
///
/// O1; T1a, T1b, T2, T4; L1a, L1b, L3, L4a, L4b; S1a, S1b, S2a, S2b: a flat tetromino of
/// tetrominoes() with a fifth cube on one face of cube k, across the tetromino's plane. The
/// tetromino's cubes are numbered 1 to 4 in reading order of its drawing there (row by row,
/// left to right):
///
///     O  12    T  123    L  1     S  .12
///        34       .4.       2        34.
///                           34
///
/// The name is the tetromino's letter and k. Of the ways a pentacube grows so, the first
/// tetromino in the order O, T, L, S names it, then the smallest k: T3 is T1, S3 is S2, S4 is S1,
/// every O cube gives O1, and L2 is T1. A pentacube that differs from its mirror image ends in "a"
/// when the fifth cube lies on top of the tetromino as drawn (the tetromino in layer 1, seen from
/// above), "b" for its mirror image, the fifth cube under the tetromino. Each is drawn so: the
/// tetromino as drawn in tetrominoes(), the fifth cube above or below it.
///
/// AA, BB, AB: the three that hold no flat tetromino, a chain of five cubes whose two chains of
/// four are screws (see tetracubes()): both A (AA), both B (BB), or one of each (AB, which
/// equals its mirror image).
TAZUCORE_EXPORT std::vector<NamedPiece<CubePiece>> pentacubes();
/// Piet Hein's Soma set, the 7 pieces that fill a 3 x 3 x 3 cube: V (the bent tricube), the flat
/// tetracubes L, T and Z (the S tetromino) and the non-planar A, B and P of tetracubes().
TAZUCORE_EXPORT std::vector<NamedPiece<CubePiece>> soma();

/// The names of the square sets, smallest pieces first: "dominoes", "trominoes", "tetrominoes",
/// "pentominoes", "hexominoes".
TAZUCORE_EXPORT std::vector<std::string> square_set_names();
/// The square set of that name (one of square_set_names()), or null for another name. The set
/// is made on first use and lives as long as the program: `for (const auto& named :
/// *named_square_set("pentominoes"))` is safe.
TAZUCORE_EXPORT const std::vector<NamedPiece<SquarePiece>>* named_square_set(std::string_view name);

/// The names of the triangle sets, smallest pieces first: "triamonds", "tetriamonds",
/// "pentiamonds", "hexiamonds", "heptiamonds".
TAZUCORE_EXPORT std::vector<std::string> triangle_set_names();
/// The triangle set of that name (one of triangle_set_names()), or null for another name; made
/// on first use, it lives as long as the program.
TAZUCORE_EXPORT const std::vector<NamedPiece<TrianglePiece>>* named_triangle_set(
    std::string_view name);

/// The names of the hexagon sets, smallest pieces first: "trihexes", "tetrahexes",
/// "pentahexes".
TAZUCORE_EXPORT std::vector<std::string> hex_set_names();
/// The hexagon set of that name (one of hex_set_names()), or null for another name; made on
/// first use, it lives as long as the program.
TAZUCORE_EXPORT const std::vector<NamedPiece<HexPiece>>* named_hex_set(std::string_view name);

/// The names of the cube sets: "tricubes", "tetracubes", "pentacubes", "soma".
TAZUCORE_EXPORT std::vector<std::string> cube_set_names();
/// The cube set of that name (one of cube_set_names()), or null for another name; made on first
/// use, it lives as long as the program.
TAZUCORE_EXPORT const std::vector<NamedPiece<CubePiece>>* named_cube_set(std::string_view name);

} // namespace tazu
