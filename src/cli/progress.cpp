#include "progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace tazu::cli {

namespace {

std::string with_thousands(std::uint64_t value)
{
    std::string digits = std::to_string(value);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), ",");
    return digits;
}

std::string duration(double seconds)
{
    if (!std::isfinite(seconds) || seconds > 359999)
        return "--:--";
    const long total = std::lround(std::max(0.0, seconds));
    char text[32];
    if (total >= 3600)
        std::snprintf(
            text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

} // namespace

bool is_terminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

std::size_t terminal_columns(std::FILE* stream)
{
    winsize window {};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &window) == 0 && window.ws_col > 0)
        return window.ws_col;
    if (const char* columns = std::getenv("COLUMNS")) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(columns, &end, 10);
        if (end != columns && *end == '\0' && value > 0 && value <= 100000)
            return std::size_t(value);
    }
    return 80;
}

ProgressBar::ProgressBar(std::FILE* stream, bool enabled, bool terminal)
    : m_stream(stream)
    , m_enabled(enabled)
    , m_terminal(terminal)
{
}

std::string ProgressBar::line(const Progress& progress, bool done, std::size_t columns)
{
    const double fraction = std::clamp(progress.fraction_done, 0.0, 1.0);
    const double seconds = progress.elapsed.count();
    char number[64];
    std::snprintf(number, sizeof number, "%5.1f%%", fraction * 100);
    const std::string percent = number;
    const std::string solutions = with_thousands(progress.solutions)
        + (progress.solutions == 1 ? " solution" : " solutions");
    std::snprintf(
        number, sizeof number, "%.1f/s", seconds > 0 ? double(progress.solutions) / seconds : 0.0);
    const std::string rate = number;
    const std::string time = done
        ? duration(seconds) + " taken"
        : duration(fraction > 0 ? seconds * (1 - fraction) / fraction : HUGE_VAL) + " left";

    // The parts in the order shown, from the fullest line to the barest.
    const std::vector<std::vector<const std::string*>> choices
        = { { &percent, &solutions, &rate, &time }, { &percent, &solutions, &time },
              { &percent, &solutions }, { &percent } };
    const std::size_t room = columns == 0 ? std::string::npos : columns - 1;
    constexpr std::size_t widest_bar = 20, narrowest_bar = 10;
    for (const auto& parts : choices) {
        std::string text;
        for (const std::string* part : parts)
            text += (text.empty() ? "" : "  ") + *part;
        // The bar with its brackets and a space, only beside every part.
        const std::size_t left = room - std::min(room, text.size());
        if (parts.size() == choices.front().size() && left >= narrowest_bar + 3) {
            const std::size_t width = std::min(widest_bar, left - 3);
            const auto filled = std::size_t(fraction * double(width));
            return "[" + std::string(filled, '#') + std::string(width - filled, '.') + "] " + text;
        }
        if (text.size() <= room)
            return text;
    }
    return percent.substr(0, room);
}

void ProgressBar::show(const Progress& progress, bool done)
{
    if (m_terminal)
        std::fprintf(
            m_stream, "\r%s\033[K", line(progress, done, terminal_columns(m_stream)).c_str());
    else
        std::fprintf(m_stream, "%s\n", line(progress, done).c_str());
    std::fflush(m_stream);
}

void ProgressBar::update(const Progress& progress)
{
    if (!m_enabled)
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_last_fraction = progress.fraction_done;
    show(progress, false);
}

void ProgressBar::clear()
{
    if (!m_enabled || !m_terminal)
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::fputs("\r\033[K", m_stream);
    std::fflush(m_stream);
}

void ProgressBar::finish(const SearchResult& result)
{
    if (!m_enabled)
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    const Progress last { result.solutions, result.nodes, result.elapsed,
        result.complete() ? 1.0 : m_last_fraction };
    show(last, true);
    if (m_terminal)
        std::fputc('\n', m_stream);
    std::fflush(m_stream);
}

} // namespace tazu::cli
