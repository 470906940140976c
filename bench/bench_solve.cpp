// Benchmarks of the solver. Run a Release build: build/bench/bench/tazu_bench_solve
#include "cubegridboard.h"
#include "cubepiece.h"
#include "drawing.h"
#include "hexgridboard.h"
#include "hexpiece.h"
#include "puzzle.h"
#include "squaregridboard.h"
#include "squarepiece.h"
#include "trianglegridboard.h"
#include "trianglepiece.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace tazu;

namespace {

struct Setup {
    std::unique_ptr<Board> board;
    std::vector<SquarePiece> squares;
    std::vector<TrianglePiece> triangles;
    bool up_to_symmetry;
    std::vector<unsigned> copies = {}; ///< per piece, squares, triangles, hexes; empty: one each
    std::vector<HexPiece> hexes = {};
};

enum Which {
    pentominoes_6x10,
    pentominoes_8x8_minus_centre,
    hexiamonds_rhombus,
    strips_tail,
    tetrahexes_twice_14x4
};

// 16 rows of 6 triangles with a tail of 22 along the first row, filled with straight strips
// (16 of 6 triangles, 4 of 3, 2 of 4, one of 2): 230,817 solutions, no symmetry. Most of the
// search lies in one subtree, and filling along the short side would leave the tail for last.
Setup strips_in_a_board_with_a_tail()
{
    std::string drawing = std::string(28, '#') + "\n";
    for (int row = 1; row < 16; ++row)
        drawing += "######\n";
    return { std::make_unique<TriangleGridBoard>(cells_from_text(drawing)), {},
        { TrianglePiece(cells_from_text(".######")), TrianglePiece(cells_from_text("###")),
            TrianglePiece(cells_from_text("####")), TrianglePiece(cells_from_text("##")) },
        false, { 16, 4, 2, 1 } };
}

Setup setup(Which which, bool up_to_symmetry)
{
    switch (which) {
    case pentominoes_6x10:
        return { std::make_unique<SquareGridBoard>(10, 6), SquarePiece::generate_set(5), {},
            up_to_symmetry };
    case pentominoes_8x8_minus_centre:
        return { std::make_unique<SquareGridBoard>(
                     8, 8, IndexSet { { 3, 3 }, { 3, 4 }, { 4, 3 }, { 4, 4 } }),
            SquarePiece::generate_set(5), {}, up_to_symmetry };
    case hexiamonds_rhombus:
        break;
    case strips_tail:
        return strips_in_a_board_with_a_tail();
    case tetrahexes_twice_14x4: // 46,616 solutions up to symmetry
        return { std::make_unique<HexGridBoard>(HexGridBoard::parallelogram(14, 4)), {}, {},
            up_to_symmetry, std::vector<unsigned>(7, 2), HexPiece::generate_set(4) };
    }
    return { std::make_unique<TriangleGridBoard>(TriangleGridBoard::parallelogram(6, 6)), {},
        TrianglePiece::generate_set(6), up_to_symmetry };
}

// count(): the time from a new puzzle to its count, the placements and the checks before the
// search included. Arguments: the puzzle, up to symmetry (1) or raw (0), threads.
void BM_Count(benchmark::State& state)
{
    const Setup s = setup(Which(state.range(0)), state.range(1) != 0);
    std::uint64_t solutions = 0, nodes = 0;
    for (auto _ : state) {
        Puzzle puzzle(*s.board);
        std::size_t i = 0;
        for (const SquarePiece& piece : s.squares)
            puzzle.add(piece, s.copies.empty() ? 1 : s.copies[i++]);
        for (const TrianglePiece& piece : s.triangles)
            puzzle.add(piece, s.copies.empty() ? 1 : s.copies[i++]);
        for (const HexPiece& piece : s.hexes)
            puzzle.add(piece, s.copies.empty() ? 1 : s.copies[i++]);
        puzzle.set_up_to_symmetry(s.up_to_symmetry).set_threads(unsigned(state.range(2)));
        solutions = puzzle.count();
        nodes = puzzle.last_result().nodes;
    }
    state.counters["solutions"] = double(solutions);
    state.counters["nodes"] = double(nodes);
    state.counters["nodes_per_second"]
        = benchmark::Counter(double(nodes), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Count)
    ->ArgNames({ "puzzle", "up_to_symmetry", "threads" })
    ->ArgsProduct({ { pentominoes_6x10, pentominoes_8x8_minus_centre, hexiamonds_rhombus },
        { 1, 0 }, { 1, 2 } })
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Count)
    ->ArgNames({ "puzzle", "up_to_symmetry", "threads" })
    ->ArgsProduct({ { strips_tail }, { 0 }, { 1, 2 } })
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Count)
    ->ArgNames({ "puzzle", "up_to_symmetry", "threads" })
    ->ArgsProduct({ { tetrahexes_twice_14x4 }, { 1 }, { 1, 2 } })
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The cube grid: the Soma cube (Piet Hein's 7 pieces in 3 x 3 x 3: 240 solutions up to
// symmetry, 11,520 raw) and the 12 flat pentacubes in 3 x 4 x 5 (3,940 up to symmetry).
enum WhichSolid { soma_cube, flat_pentacubes_3x4x5 };

std::vector<CellSet> solid_pieces(WhichSolid which)
{
    const auto drawings = which == soma_cube
        ? std::vector<const char*> { "##\n#.", "###\n#..", "###\n.#.", "##.\n.##", "##\n#.\n--\n.#",
              "##\n#.\n--\n..\n#.", "##\n#.\n--\n#." }
        : std::vector<const char*> { ".##\n##.\n.#.", "#####", "####\n#...", "###.\n..##",
              "###\n##.", "###\n.#.\n.#.", "#.#\n###", "#..\n#..\n###", "#..\n##.\n.##",
              ".#.\n###\n.#.", "####\n.#..", "##.\n.#.\n.##" };
    std::vector<CellSet> pieces;
    for (const char* drawing : drawings)
        pieces.push_back(cell_set_from_text(drawing, Grid::cube));
    return pieces;
}

// count() on the cube grid, as BM_Count. Arguments: the puzzle, up to symmetry (1) or raw (0),
// threads.
void BM_CountSolid(benchmark::State& state)
{
    const auto which = WhichSolid(state.range(0));
    const CubeGridBoard board
        = which == soma_cube ? CubeGridBoard::box(3, 3, 3) : CubeGridBoard::box(3, 4, 5);
    const std::vector<CellSet> pieces = solid_pieces(which);
    std::uint64_t solutions = 0, nodes = 0;
    for (auto _ : state) {
        Puzzle puzzle(board);
        for (const CellSet& cells : pieces)
            puzzle.add(CubePiece(cells));
        puzzle.set_up_to_symmetry(state.range(1) != 0).set_threads(unsigned(state.range(2)));
        solutions = puzzle.count();
        nodes = puzzle.last_result().nodes;
    }
    state.counters["solutions"] = double(solutions);
    state.counters["nodes"] = double(nodes);
    state.counters["nodes_per_second"]
        = benchmark::Counter(double(nodes), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CountSolid)
    ->ArgNames({ "puzzle", "up_to_symmetry", "threads" })
    ->ArgsProduct({ { soma_cube }, { 1, 0 }, { 1, 2 } })
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountSolid)
    ->ArgNames({ "puzzle", "up_to_symmetry", "threads" })
    ->ArgsProduct({ { flat_pentacubes_3x4x5 }, { 1 }, { 1, 2 } })
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
