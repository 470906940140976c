#pragma once

#include "puzzle.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace tazu::cli {

/// A progress bar on a stream (standard error): fraction done, solutions found, their rate and
/// the time left. On a terminal it redraws one line; elsewhere it writes a line per report.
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
    /// taken instead of the time left.
    static std::string line(const Progress& progress, bool done);

private:
    void show(const std::string& text);

    std::FILE* m_stream;
    bool m_enabled;
    bool m_terminal;
    double m_last_fraction = 0;
    std::mutex m_mutex;
};

/// Whether the stream is a terminal.
bool is_terminal(std::FILE* stream);

} // namespace tazu::cli
