#!/usr/bin/env python3
# Counts the tilings of a box of cubes by polycubes by brute force, apart from the library: every
# tiling, and its classes under the box's symmetries (the signed permutations of the axes that
# map the box onto itself), as `tazu solve --count` and `--count --raw` count them. The counts in
# cube.cmake that no published source gives come from here:
#     python3 box_tilings.py
import itertools


def determinant(m):
    return (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
            - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
            + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))


def symmetries():
    """The 48 signed permutation matrices: 24 rotations, 24 with a mirror."""
    for permutation in itertools.permutations(range(3)):
        for signs in itertools.product((1, -1), repeat=3):
            m = [[0] * 3 for _ in range(3)]
            for row in range(3):
                m[row][permutation[row]] = signs[row]
            yield m


def apply(m, cell):
    return tuple(sum(m[i][j] * cell[j] for j in range(3)) for i in range(3))


def normalized(cells):
    low = [min(cell[i] for cell in cells) for i in range(3)]
    return frozenset(tuple(cell[i] - low[i] for i in range(3)) for cell in cells)


ALL = list(symmetries())
ROTATIONS = [m for m in ALL if determinant(m) == 1]


def tilings(pieces, box, free):
    """(every tiling, classes). pieces: (cells, copies) each; free: mirror images allowed."""
    board = frozenset(itertools.product(*(range(side) for side in box)))
    order = sorted(board, key=lambda cell: (cell[2], cell[1], cell[0]))
    placements = []
    for index, (cells, _) in enumerate(pieces):
        for shape in {normalized([apply(m, c) for c in cells]) for m in (ALL if free else ROTATIONS)}:
            for offset in itertools.product(*(range(side) for side in box)):
                placed = frozenset(tuple(a + b for a, b in zip(c, offset)) for c in shape)
                if placed <= board:
                    placements.append((index, placed))
    left = [copies for _, copies in pieces]
    found = []

    def fill(covered, chosen):
        empty = next((cell for cell in order if cell not in covered), None)
        if empty is None:
            if not any(left):
                found.append(frozenset(chosen))
            return
        for index, placed in placements:
            if left[index] and empty in placed and not placed & covered:
                left[index] -= 1
                chosen.append((index, placed))
                fill(covered | placed, chosen)
                chosen.pop()
                left[index] += 1

    fill(frozenset(), [])

    # A symmetry maps a placement onto a placement of the same piece, or of another piece that
    # has it (a piece and its mirror image); a tiling's image is a tiling when all exist.
    pieces_at = {}
    for index, placed in placements:
        pieces_at.setdefault(placed, set()).add(index)
    board_symmetries = []
    for m in ALL:
        image = [apply(m, cell) for cell in board]
        if normalized(image) == board:
            board_symmetries.append((m, [min(cell[i] for cell in image) for i in range(3)]))

    def image(tiling, m, low):
        result = []
        for index, placed in tiling:
            moved = frozenset(tuple(a - b for a, b in zip(apply(m, c), low)) for c in placed)
            owners = pieces_at.get(moved, set())
            if not owners:
                return None
            result.append((index if index in owners else min(owners), moved))
        return frozenset(result)

    all_found = set(found)
    seen = set()
    classes = 0
    for tiling in found:
        if tiling in seen:
            continue
        classes += 1
        for m, low in board_symmetries:
            other = image(tiling, m, low)
            if other in all_found:
                seen.add(other)
    return len(found), classes


if __name__ == "__main__":
    dicube = [(0, 0, 0), (1, 0, 0)]
    screw = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (1, 1, 1)]  # tetracube A or B: x, then y, then z
    print("4 dicubes in 2x2x2, one-sided:", tilings([(dicube, 4)], (2, 2, 2), False))
    print("2 screws in 2x2x2, one-sided:", tilings([(screw, 2)], (2, 2, 2), False))
    print("2 screws in 2x2x2, free:", tilings([(screw, 2)], (2, 2, 2), True))
