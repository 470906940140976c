#pragma once

#include "puzzle.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace tazu::cli {

/// A progress bar on a stream (standard error): fraction done, solutions found, their rate and
/// the time left. On a terminal it redraws one line, fitted to the terminal's width at each
/// report; elsewhere it writes a line per report.
class ProgressBar {
public:
    /// A bar that writes to stream when enabled; terminal says whether stream is a terminal.
    ProgressBar(std::FILE* stream, bool enabled, bool terminal);

    /// Shows a report from a running search; safe from any thread.
    void update(const Progress& progress);
    /// Takes the bar off a terminal's line, so that other output can use it; the next report
    /// draws it again.
    void clear();
    /// Shows how the search ended and leaves the line.
    void finish(const SearchResult& result);

    /// The bar's text for a report, without line control: e.g.
    /// "[#########...........]  45.0%  1,234 solutions  56.7/s  0:02 left"; when done, the time
    /// taken instead of the time left. On a terminal of `columns` columns (0: no limit) it
    /// takes at most columns - 1, so that a redraw never wraps: the bar narrows to 10 marks and
    /// goes, then the rate, the time and the solutions, and what is left is cut.
    static std::string line(const Progress& progress, bool done, std::size_t columns = 0);

private:
    void show(const Progress& progress, bool done);

    std::FILE* m_stream;
    bool m_enabled;
    bool m_terminal;
    double m_last_fraction = 0;
    std::mutex m_mutex;
};

/// Whether the stream is a terminal.
bool is_terminal(std::FILE* stream);

/// The width of the terminal that stream writes to: its window's, else the environment's
/// COLUMNS, else 80.
std::size_t terminal_columns(std::FILE* stream);

} // namespace tazu::cli
