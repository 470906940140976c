// One call of generate_set in a fresh process, as a user's program makes it: its time, the
// memory of its result, and the peak resident memory during the call against the resident
// memory right after it (result alive).
// Usage: generate_set_once [triangle|square|hex|cube] <n> [free|one-sided|fixed]
// (triangle and free when left out).
#include "cubepiece.h"
#include "hexpiece.h"
#include "squarepiece.h"
#include "trianglepiece.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

// A field of /proc/self/status in MiB: VmRSS (resident now) or VmHWM (peak resident).
double status_mib(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024;
    return 0;
}

template <typename PieceType> int run(unsigned size, tazu::Freedom freedom, const char* name)
{
    const double before = status_mib("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    const std::vector<PieceType> pieces = PieceType::generate_set(size, freedom);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    const double after = status_mib("VmRSS");
    std::printf("%s generate_set(%u): %zu pieces in %.3f s, result %.1f MiB, peak %.1f MiB, "
                "peak/after %.3f\n",
        name, size, pieces.size(), seconds.count(), after - before, status_mib("VmHWM"),
        status_mib("VmHWM") / after);
    return 0;
}

int usage(const char* program)
{
    std::fprintf(
        stderr, "usage: %s [triangle|square|hex|cube] <size> [free|one-sided|fixed]\n", program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int next = 1;
    tazu::Grid grid = tazu::Grid::triangle;
    if (next < argc && tazu::grid_named(argv[next]))
        grid = *tazu::grid_named(argv[next++]);
    if (next >= argc)
        return usage(argv[0]);
    const auto size = unsigned(std::strtoul(argv[next++], nullptr, 10));
    const std::optional<tazu::Freedom> freedom
        = next < argc ? tazu::freedom_named(argv[next++]) : tazu::Freedom::free;
    if (next != argc || !freedom)
        return usage(argv[0]);
    const std::string name = to_string(grid) + " " + to_string(*freedom);
    switch (grid) {
    case tazu::Grid::square:
        return run<tazu::SquarePiece>(size, *freedom, name.c_str());
    case tazu::Grid::triangle:
        return run<tazu::TrianglePiece>(size, *freedom, name.c_str());
    case tazu::Grid::hex:
        return run<tazu::HexPiece>(size, *freedom, name.c_str());
    case tazu::Grid::cube:
        return run<tazu::CubePiece>(size, *freedom, name.c_str());
    }
    return usage(argv[0]);
}
