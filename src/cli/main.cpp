// tazu: see piece sets, solve puzzles, draw the answers.
//
// Every failure ends the same way: one line on standard error, exit status 2, nothing on
// standard output (the commands check their options before they write).

#include "commands.h"
#include "inputs.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <new>
#include <regex>
#include <string>

namespace {

constexpr int usage_status = 2;

int fail(const std::string& message)
{
    // The library's messages name its functions ("tazu::SquarePiece: "), which tell a user of
    // the command nothing.
    std::string line
        = std::regex_replace(message, std::regex(R"(tazu::[A-Za-z_:]+(\([^)]*\))?: )"), "");
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::cerr << "tazu: " << line << std::endl;
    return usage_status;
}

void add_common(CLI::App& command, tazu::cli::CommonOptions& common)
{
    command
        .add_option("--grid", common.grid,
            "square or triangle; needed only where nothing else fixes the grid (default square)")
        ->type_name("GRID");
    command.add_option("--format", common.format, "text (default), svg or json")
        ->type_name("FORMAT");
    command
        .add_option("-o,--output", common.output,
            "write to FILE (replaced once complete) instead of standard output ('-')")
        ->type_name("FILE");
    command.add_option("--cell-size", common.cell_size, "SVG pixels per cell")
        ->type_name("PX")
        ->capture_default_str();
}

const char* const sets_help
    = "a piece set: dominoes, trominoes, tetrominoes, pentominoes, hexominoes, triamonds, "
      "tetriamonds, pentiamonds, hexiamonds, heptiamonds; SET:NAME for one piece of it; "
      "polyominoes:N or polyiamonds:N; @FILE for a pieces file; N*SET for N copies";
const char* const board_help
    = "WxH (square grid: W columns, H rows), parallelogram:WxH, hexagon:N or triangle:N "
      "(triangle grid)";
const char* const board_file_help
    = "a board drawn in a text file: '#', a letter or a digit is a cell, '.' or space none";

int run(int argc, char** argv)
{
    CLI::App app("tazu: see piece sets, solve puzzles on square and triangle grids, draw the "
                 "answers.",
        "tazu");
    app.set_version_flag("--version", std::string("tazu ") + TAZU_VERSION);
    app.footer("Exit status: 0 done; 2 a mistake in the input; 130 (SIGINT) or 143 (SIGTERM) "
               "interrupted: the count so far, partial, on standard error, the -o file as it "
               "was.");
    app.require_subcommand(1);

    tazu::cli::PiecesOptions pieces;
    CLI::App* pieces_command = app.add_subcommand("pieces", "List every piece of a size.");
    pieces_command->add_option("SIZE", pieces.size, "cells per piece")->required()->type_name("N");
    pieces_command->add_option("--kind", pieces.kind, "free (default), one-sided or fixed")
        ->type_name("KIND");
    pieces_command->add_flag("--count", pieces.count, "print only how many pieces there are");
    add_common(*pieces_command, pieces.common);

    tazu::cli::SolveOptions solve;
    CLI::App* solve_command = app.add_subcommand("solve", "Fill a board with pieces.");
    solve_command->add_option("--pieces", solve.sets, sets_help)
        ->required()
        ->expected(1)
        ->take_all()
        ->type_name("SET");
    CLI::Option* board
        = solve_command->add_option("--board", solve.board, board_help)->type_name("BOARD");
    CLI::Option* board_file
        = solve_command->add_option("--board-file", solve.board_file, board_file_help)
              ->type_name("FILE");
    board->excludes(board_file);
    solve_command
        ->add_option("--kind", solve.kind,
            "how pieces may lie: free (turned and mirrored, default), one-sided (turned) or fixed")
        ->type_name("KIND");
    solve_command->add_flag(
        "--leftover", solve.leftover, "pieces may be left over (the board is still covered)");
    solve_command->add_flag("--raw", solve.raw, "count every placement, not up to symmetry");
    solve_command->add_flag("--count", solve.count, "print only the number of solutions");
    CLI::Option* limit
        = solve_command->add_option("--limit", solve.limit, "stop after N solutions (N >= 1)")
              ->type_name("N");
    solve_command->add_option("--threads", solve.threads, "worker threads (default: one per core)")
        ->type_name("N");
    solve_command->add_option("--part", solve.part, "solve only part I of K (1 <= I <= K)")
        ->type_name("I/K");
    CLI::Option* progress = solve_command->add_flag(
        "--progress", solve.progress, "show progress on standard error, even off a terminal");
    CLI::Option* no_progress
        = solve_command->add_flag("--no-progress", solve.no_progress, "never show progress");
    progress->excludes(no_progress);
    add_common(*solve_command, solve.common);

    tazu::cli::DrawOptions draw;
    CLI::App* draw_command = app.add_subcommand("draw", "Draw a board or a piece set.");
    CLI::Option* draw_board
        = draw_command->add_option("--board", draw.board, board_help)->type_name("BOARD");
    CLI::Option* draw_board_file
        = draw_command->add_option("--board-file", draw.board_file, board_file_help)
              ->type_name("FILE");
    CLI::Option* draw_pieces = draw_command->add_option("--pieces", draw.sets, sets_help)
                                   ->expected(1)
                                   ->take_all()
                                   ->type_name("SET");
    draw_board->excludes(draw_board_file)->excludes(draw_pieces);
    draw_board_file->excludes(draw_pieces);
    add_common(*draw_command, draw.common);

    // CLI11 would only say that a command is required.
    if (argc > 1 && argv[1][0] != '-') {
        const std::string command = argv[1];
        if (command != "pieces" && command != "solve" && command != "draw")
            return fail("unknown command '" + command + "': expected pieces, solve or draw");
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& request) {
        return app.exit(request);
    } catch (const CLI::CallForAllHelp& request) {
        return app.exit(request);
    } catch (const CLI::CallForVersion& request) {
        return app.exit(request);
    } catch (const CLI::ParseError& error) {
        return fail(error.what());
    }

    if (pieces_command->parsed())
        return tazu::cli::run_pieces(pieces);
    if (solve_command->parsed()) {
        if (limit->count() > 0 && solve.limit == 0)
            return fail("--limit 0: the limit must be at least 1");
        return tazu::cli::run_solve(solve);
    }
    return tazu::cli::run_draw(draw);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    } catch (const std::exception& error) {
        return fail(error.what());
    } catch (...) {
        return fail("unexpected error");
    }
}
