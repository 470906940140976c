// The README's example: the twelve pentominoes in the 6 x 10 rectangle.
#include <tazu/drawing.h>
#include <tazu/puzzle.h>
#include <tazu/squaregridboard.h>

#include <iostream>
#include <map>

int main()
{
    tazu::Puzzle puzzle(tazu::SquareGridBoard(10, 6)); // 10 cells wide, 6 high
    for (const tazu::SquarePiece& pentomino : tazu::SquarePiece::generate_set(5))
        puzzle.add(pentomino); // one copy of each, turned and mirrored at will
    const std::uint64_t solutions = puzzle.count(); // up to the board's symmetries
    std::cout << solutions << " solutions\n";

    const std::optional<tazu::Solution> first = puzzle.first();
    std::map<tazu::Index, char> drawing; // a letter per piece
    for (const tazu::Placement& placement : *first)
        for (const tazu::Index& cell : placement.cells)
            drawing[cell] = char('A' + placement.piece);
    std::cout << tazu::text_of(drawing);
    return solutions == 2339 ? 0 : 1;
}
