// Benchmarks of the solver. Run a Release build: build/bench/bench/tazu_bench_solve
#include "puzzle.h"
#include "squaregridboard.h"
#include "squarepiece.h"
#include "trianglegridboard.h"
#include "trianglepiece.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tazu;

namespace {

struct Setup {
    std::unique_ptr<Board> board;
    std::vector<SquarePiece> squares;
    std::vector<TrianglePiece> triangles;
    bool up_to_symmetry;
};

enum Which { pentominoes_6x10, pentominoes_8x8_minus_centre, hexiamonds_rhombus };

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
        for (const SquarePiece& piece : s.squares)
            puzzle.add(piece);
        for (const TrianglePiece& piece : s.triangles)
            puzzle.add(piece);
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

} // namespace

BENCHMARK_MAIN();
