// One call of TrianglePiece::generate_set(n) in a fresh process, as a user's program makes it:
// its time, the memory of its result, and the peak resident memory during the call against
// the resident memory right after it (result alive). Usage: generate_set_once <n>
#include "trianglepiece.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <size>\n", argv[0]);
        return 2;
    }
    const auto size = unsigned(std::strtoul(argv[1], nullptr, 10));
    const double before = status_mib("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    const std::vector<tazu::TrianglePiece> pieces = tazu::TrianglePiece::generate_set(size);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    const double after = status_mib("VmRSS");
    std::printf("generate_set(%u): %zu pieces in %.3f s, result %.1f MiB, peak/after %.3f\n", size,
        pieces.size(), seconds.count(), after - before, status_mib("VmHWM") / after);
}
