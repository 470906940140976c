// Uses each part of an installed tazu and exits non-zero on a wrong answer.
#include <tazu/matrix.h>
#include <tazu/squaregridboard.h>
#include <tazu/trianglepiece.h>

#include <cstdio>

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

    std::printf("matrix %ux%u, board cells %d, hexiamonds %zu\n", matrix.width(), matrix.height(),
        cells, hexiamonds.size());
    const bool right = matrix.width() == 2 && matrix.height() == 3 && matrix.at(1, 2) == 9
        && matrix.at(0, 0) == 7 && cells == 60 && hexiamonds.size() == 12;
    return right ? 0 : 1;
}
