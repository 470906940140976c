#pragma once

// How the commands show pieces and solutions, as text, SVG and JSON: shared by the command and
// the Python module, so that both draw alike.

#include "gridboard.h"
#include "inputs.h"
#include "listing.h"

#include "picture.h"
#include "puzzle.h"

#include <string>
#include <vector>

namespace tazu::cli {

/// One picture per piece, labelled with its name, "N * NAME" for N copies. As text (as_text),
/// each piece gets a letter of its own while they last and its label is "name NAME" (after a
/// comment line "; N * NAME" for N copies), so that a square-grid listing reads back as a pieces
/// file; else its region is named after it.
std::vector<Picture> piece_pictures(Grid grid, const std::vector<NamedShape>& pieces, bool as_text);

/// The pictures of solutions for an SVG, each labelled "#N" when there are several, and with the
/// line "left out: ..." (left_out) when `leftover`, as the text of solutions tells them.
std::vector<Picture> solution_pictures(const Puzzle& puzzle, const GridBoard& board,
    const std::vector<NamedShape>& pieces, const std::vector<Solution>& solutions, bool numbered,
    bool leftover);

/// The listing of the pieces (with their copies when with_copies), for json_document.
Listing pieces_listing(Grid grid, const std::vector<NamedShape>& pieces, bool with_copies);

/// The pieces a solution leaves out, e.g. "L, 2 * O"; "none" when it uses them all.
std::string left_out(const std::vector<NamedShape>& pieces, const Solution& solution);

/// How text solutions show the pieces: a letter per piece copy where there are letters enough
/// (62), the same in every solution, and a legend for the letters that do not say their piece.
class SolutionLetters {
public:
    SolutionLetters(Grid grid, const std::vector<NamedShape>& pieces);

    /// A line telling the letters that need it; "" when every letter says its piece.
    const std::string& legend() const { return m_legend; }

    /// The solution's picture with each region named by its letter, for text_drawing.
    Picture picture(const Puzzle& puzzle, const GridBoard& board, const Solution& solution) const;

private:
    static constexpr std::size_t letter_count = 62; // A-Z, a-z, 0-9
    std::vector<std::string> m_names; ///< each piece's drawn name, for letters that repeat
    std::vector<std::string> m_letters; ///< each piece's copies' letters; empty when they repeat
    std::string m_legend;
};

} // namespace tazu::cli
