#include "commands.h"

#include "inputs.h"
#include "progress.h"

#include "drawing.h"
#include "puzzle.h"
#include "render.h"
#include "squarepiece.h"
#include "trianglepiece.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <mutex>

namespace tazu::cli {

namespace {

enum class Format { text, svg, json, file };

// The value that text names among an option's choices; a usage error names them all.
template <typename Value>
Value choice_of(const char* option, const std::string& text,
    std::initializer_list<std::pair<const char*, Value>> choices)
{
    std::string expected;
    std::size_t index = 0;
    for (const auto& [name, value] : choices) {
        if (text == name)
            return value;
        expected += (index == 0 ? "" : index + 1 == choices.size() ? " or " : ", ");
        expected += name;
        ++index;
    }
    throw UsageError(std::string(option) + " " + text + ": expected " + expected);
}

Format format_of(const std::string& format)
{
    return choice_of<Format>("--format", format,
        { { "text", Format::text }, { "svg", Format::svg }, { "json", Format::json },
            { "file", Format::file } });
}

std::optional<Grid> grid_of(const std::string& grid)
{
    if (grid.empty())
        return std::nullopt;
    return choice_of<Grid>(
        "--grid", grid, { { "square", Grid::square }, { "triangle", Grid::triangle } });
}

Freedom freedom_of(const std::string& kind)
{
    return choice_of<Freedom>("--kind", kind,
        { { "free", Freedom::free }, { "one-sided", Freedom::one_sided },
            { "fixed", Freedom::fixed } });
}

// The I and K of --part I/K, checked: 1 <= I <= K <= max_number.
std::pair<unsigned, unsigned> part_of(const std::string& part)
{
    const std::size_t slash = part.find('/');
    if (slash == std::string::npos)
        throw UsageError("--part " + part + ": expected I/K, two whole numbers (e.g. 2/8)");
    const auto count
        = unsigned(whole_number(part.substr(slash + 1), 1, max_number, "--part " + part, "K"));
    const auto index
        = unsigned(whole_number(part.substr(0, slash), 1, count, "--part " + part, "I"));
    return { index, count };
}

// Standard output, or the -o file, opened before any work so that a bad path fails early.
class Output {
public:
    explicit Output(const std::string& path)
    {
        if (path.empty())
            return;
        m_file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
        if (!*m_file)
            throw UsageError("cannot write '" + path + "': " + std::strerror(errno));
        m_path = path;
    }
    std::ostream& stream() { return m_file ? *m_file : std::cout; }
    void finish()
    {
        stream().flush();
        if (!stream())
            throw std::runtime_error(
                "cannot write " + (m_path.empty() ? "standard output" : "'" + m_path + "'"));
    }

private:
    std::unique_ptr<std::ofstream> m_file;
    std::string m_path;
};

std::string plural(std::uint64_t count, const std::string& word)
{
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::vector<Picture> piece_pictures(Grid grid, const std::vector<NamedShape>& pieces, Format format)
{
    std::vector<Picture> pictures;
    for (const NamedShape& piece : pieces) {
        std::string label = piece.name;
        if (piece.copies != 1)
            label = std::to_string(piece.copies) + " * " + label;
        // As text, a square-grid listing reads back as a pieces file.
        if (format == Format::text)
            label = "name " + piece.name;
        const std::string& region_name = format == Format::text ? piece.drawn_name() : piece.name;
        pictures.push_back({ grid, { { region_name, piece.cells } }, {}, label });
    }
    return pictures;
}

Listing pieces_listing(Grid grid, const std::vector<NamedShape>& pieces, bool with_copies)
{
    Listing listing;
    listing.grid = grid;
    for (const NamedShape& piece : pieces) {
        listing.pieces.push_back({ piece.name, piece.cells });
        if (with_copies)
            listing.copies.push_back(piece.copies);
    }
    return listing;
}

// The pieces as a pieces file: each copy a block of its own, which reading merges back into copies.
std::string pieces_file(Grid grid, const std::vector<NamedShape>& pieces)
{
    std::string text;
    for (const NamedShape& piece : pieces)
        for (unsigned copy = 0; copy < piece.copies; ++copy)
            text += (text.empty() ? "" : "\n") + ("name " + piece.name) + '\n'
                + text_of(piece.cells, grid);
    return text;
}

void write_pieces(Output& output, Grid grid, const std::vector<NamedShape>& pieces, Format format,
    const std::string& title)
{
    if (format == Format::file) {
        output.stream() << pieces_file(grid, pieces);
    } else if (format == Format::json) {
        Listing listing = pieces_listing(grid, pieces, true);
        listing.count = pieces.size();
        output.stream() << json_document(listing);
    } else if (format == Format::svg) {
        output.stream() << svg_document(
            piece_pictures(grid, pieces, format), SvgStyle { 24, 0, title });
    } else {
        output.stream() << text_drawing(piece_pictures(grid, pieces, format));
    }
}

std::string end_name(SearchResult::End end)
{
    switch (end) {
    case SearchResult::End::complete:
        return "complete";
    case SearchResult::End::limit:
        return "limit";
    case SearchResult::End::stopped:
        return "stopped";
    case SearchResult::End::cancelled:
        return "cancelled";
    case SearchResult::End::impossible:
        break;
    }
    return "impossible";
}

std::vector<PlacedPiece> placed_pieces(const Solution& solution)
{
    std::vector<PlacedPiece> placed;
    for (const Placement& placement : solution)
        placed.push_back({ placement.piece, placement.copy, placement.cells });
    return placed;
}

} // namespace

int run_pieces(const PiecesOptions& options)
{
    const Format format = format_of(options.common.format);
    const Grid grid = grid_of(options.common.grid).value_or(Grid::square);
    const Freedom freedom = freedom_of(options.kind);
    if (options.size < 1)
        throw UsageError("SIZE must be at least 1");
    if (options.count && (format == Format::svg || format == Format::file))
        throw UsageError("--count prints a number: use --format text or json");
    const std::vector<NamedShape> pieces = every_piece(grid, options.size, freedom);
    Output output(options.common.output);
    if (options.count) {
        if (format == Format::json) {
            Listing listing;
            listing.grid = grid;
            listing.count = pieces.size();
            output.stream() << json_document(listing);
        } else {
            output.stream() << pieces.size() << '\n';
        }
    } else {
        write_pieces(output, grid, pieces, format,
            plural(pieces.size(), freedom_name(freedom) + " piece") + " of "
                + plural(options.size, "cell") + " on the " + grid_name(grid) + " grid");
    }
    output.finish();
    return 0;
}

int run_solve(const SolveOptions& options)
{
    const Format format = format_of(options.common.format);
    const Freedom freedom = freedom_of(options.kind);
    if (options.sets.empty())
        throw UsageError("solve needs the pieces: --pieces SET");
    if (options.board.empty() == options.board_file.empty())
        throw UsageError("solve needs one board: --board BOARD or --board-file FILE");
    if (options.count && format == Format::svg)
        throw UsageError("--count prints a number: use --format text or json");
    if (format == Format::file)
        throw UsageError("--format file writes boards and pieces (draw, pieces): solve writes "
                         "text, svg or json");
    // I and K of --part; K is 0 without it.
    const std::pair<unsigned, unsigned> part
        = options.part.empty() ? std::pair<unsigned, unsigned>(0, 0) : part_of(options.part);

    std::vector<std::pair<std::string, std::optional<Grid>>> sources;
    for (const std::string& set : options.sets)
        sources.emplace_back("--pieces " + set, grid_of_set(set));
    std::unique_ptr<Board> board;
    if (!options.board.empty()) {
        board = named_board(options.board);
        sources.emplace_back("--board " + options.board, board->grid());
    }
    const Grid grid = decide_grid(grid_of(options.common.grid), sources);

    if (!board)
        board = board_from_file(options.board_file, grid);
    std::vector<NamedShape> pieces;
    for (const std::string& set : options.sets)
        append_merged(pieces, read_set(set, grid));

    Puzzle puzzle(*board);
    for (const NamedShape& piece : pieces) {
        try {
            if (grid == Grid::square)
                puzzle.add(SquarePiece(piece.cells), piece.copies);
            else
                puzzle.add(TrianglePiece(piece.cells), piece.copies);
        } catch (const std::invalid_argument& error) {
            throw UsageError("piece '" + piece.name + "': " + error.what());
        }
    }
    puzzle.set_freedom(freedom)
        .set_leftover(options.leftover)
        .set_up_to_symmetry(!options.raw)
        .set_threads(options.threads)
        .set_limit(options.limit);
    if (part.second > 0)
        puzzle.set_part(part.first - 1, part.second);

    Output output(options.common.output);
    const bool terminal = is_terminal(stderr);
    const bool show_progress = options.progress || (terminal && !options.no_progress);
    ProgressBar progress(stderr, show_progress, terminal);
    puzzle.set_progress([&progress](const Progress& report) {
        progress.update(report);
        return true;
    });

    if (const std::optional<std::string> reason = puzzle.impossibility())
        std::cerr << "tazu: no solution: " << *reason << std::endl;

    const IndexSet board_cells = board->cells();
    std::vector<std::string> names;
    for (const NamedShape& piece : pieces)
        names.push_back(format == Format::text ? piece.drawn_name() : piece.name);

    const auto finish_listing = [&](Listing& listing, const SearchResult& result) {
        listing.board = board_cells;
        listing.count = result.solutions;
        listing.up_to_symmetry = !options.raw;
        listing.end = end_name(result.end);
        if (const std::optional<std::string> reason = puzzle.impossibility())
            listing.impossibility = *reason;
    };

    if (options.count) {
        const std::uint64_t count = puzzle.count();
        const SearchResult result = puzzle.last_result();
        progress.finish(result);
        if (format == Format::json) {
            Listing listing = pieces_listing(grid, pieces, true);
            finish_listing(listing, result);
            output.stream() << json_document(listing);
        } else {
            output.stream() << count << '\n';
        }
        output.finish();
        return 0;
    }

    std::mutex writing;
    std::uint64_t shown = 0;
    std::vector<std::vector<PlacedPiece>> solutions;
    const SearchResult result = puzzle.solve([&](const Solution& solution) {
        const std::lock_guard<std::mutex> lock(writing);
        ++shown;
        if (format == Format::text) {
            progress.clear();
            if (shown > 1)
                output.stream() << '\n';
            output.stream() << text_drawing(
                solution_picture(grid, names, placed_pieces(solution), board_cells));
            if (show_progress && terminal) // before the bar takes the line again
                output.stream().flush();
        } else {
            solutions.push_back(placed_pieces(solution));
        }
        return true;
    });
    progress.finish(result);

    std::string summary = plural(result.solutions, "solution")
        + (options.raw ? ", every placement" : " up to symmetry");
    if (part.second > 0)
        summary += ", part " + options.part;
    if (result.end == SearchResult::End::limit)
        summary += "; stopped at the limit of " + std::to_string(options.limit);
    else if (!result.complete())
        summary += "; the search did not finish (" + end_name(result.end) + ")";

    if (format == Format::text) {
        output.stream() << (shown > 0 ? "\n" : "") << summary << '\n';
    } else if (format == Format::json) {
        Listing listing = pieces_listing(grid, pieces, true);
        listing.solutions = solutions;
        finish_listing(listing, result);
        output.stream() << json_document(listing);
    } else {
        std::vector<Picture> pictures;
        for (std::size_t i = 0; i < solutions.size(); ++i) {
            Picture picture = solution_picture(grid, names, solutions[i], board_cells);
            if (solutions.size() > 1)
                picture.label = "#" + std::to_string(i + 1);
            pictures.push_back(std::move(picture));
        }
        if (pictures.empty())
            pictures.push_back({ grid, {}, board_cells, "no solution" });
        output.stream() << svg_document(pictures, SvgStyle { 24, 0, summary });
    }
    output.finish();
    return 0;
}

int run_draw(const DrawOptions& options)
{
    const Format format = format_of(options.common.format);
    const int sources_given = int(!options.sets.empty()) + int(!options.board.empty())
        + int(!options.board_file.empty());
    if (sources_given != 1)
        throw UsageError("draw needs one of --board BOARD, --board-file FILE or --pieces SET");

    std::vector<std::pair<std::string, std::optional<Grid>>> sources;
    for (const std::string& set : options.sets)
        sources.emplace_back("--pieces " + set, grid_of_set(set));
    std::unique_ptr<Board> board;
    if (!options.board.empty()) {
        board = named_board(options.board);
        sources.emplace_back("--board " + options.board, board->grid());
    }
    const Grid grid = decide_grid(grid_of(options.common.grid), sources);

    if (!options.sets.empty()) {
        std::vector<NamedShape> pieces;
        for (const std::string& set : options.sets)
            append_merged(pieces, read_set(set, grid));
        Output output(options.common.output);
        std::string title;
        for (const std::string& set : options.sets)
            title += (title.empty() ? "" : ", ") + set;
        write_pieces(output, grid, pieces, format, title);
        output.finish();
        return 0;
    }

    if (!board)
        board = board_from_file(options.board_file, grid);
    Output output(options.common.output);
    const Picture picture { grid, {}, board->cells(), "" };
    if (format == Format::file) {
        output.stream() << text_of(picture.empty_cells, grid);
    } else if (format == Format::json) {
        Listing listing;
        listing.grid = grid;
        listing.board = picture.empty_cells;
        listing.count = picture.empty_cells.size();
        output.stream() << json_document(listing);
    } else if (format == Format::svg) {
        output.stream() << svg_document({ picture },
            SvgStyle { 24, 0, options.board.empty() ? options.board_file : options.board });
    } else {
        output.stream() << text_drawing(picture);
    }
    output.finish();
    return 0;
}

} // namespace tazu::cli
