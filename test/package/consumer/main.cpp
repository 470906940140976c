// Uses each part of tazu and exits non-zero on a wrong answer. EXPECTED_VERSION is the version
// that the build says it links.
#include <tazu/matrix.h>
#include <tazu/squaregridboard.h>
#include <tazu/trianglepiece.h>
#include <tazu/version.h>

#include <cstdio>
#include <string>

int main()
{
    tazu::Matrix<int> matrix(2, 3, 7);
    matrix.at(1, 2) = 9;

    const tazu::SquareGridBoard board(8, 8, { { 3, 3 }, { 3, 4 }, { 4, 3 }, { 4, 4 } });
    int cells = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            cells += board.has_index(tazu::Index(x, y)) ? 1 : 0;

    const auto hexiamonds = tazu::TrianglePiece::generate_set(6);

    const std::string version = tazu::version_string;
    const std::string from_numbers = std::to_string(TAZU_VERSION_MAJOR) + "."
        + std::to_string(tazu::version_minor) + "." + std::to_string(tazu::version_patch);

    std::printf("tazu %s: matrix %ux%u, board cells %d, hexiamonds %zu\n", version.c_str(),
        matrix.width(), matrix.height(), cells, hexiamonds.size());
    const bool right = matrix.width() == 2 && matrix.height() == 3 && matrix.at(1, 2) == 9
        && matrix.at(0, 0) == 7 && cells == 60 && hexiamonds.size() == 12
        && version == EXPECTED_VERSION && from_numbers == version
        && tazu::version_major == TAZU_VERSION_MAJOR;
    return right ? 0 : 1;
}
