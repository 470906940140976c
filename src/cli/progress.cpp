#include "progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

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

ProgressBar::ProgressBar(std::FILE* stream, bool enabled, bool terminal)
    : m_stream(stream)
    , m_enabled(enabled)
    , m_terminal(terminal)
{
}

std::string ProgressBar::line(const Progress& progress, bool done)
{
    const double fraction = std::clamp(progress.fraction_done, 0.0, 1.0);
    const int width = 20;
    const int filled = int(fraction * width);
    const double seconds = progress.elapsed.count();
    std::string text = "[" + std::string(std::size_t(filled), '#')
        + std::string(std::size_t(width - filled), '.') + "] ";
    char number[64];
    std::snprintf(number, sizeof number, "%5.1f%%", fraction * 100);
    text += number;
    text += "  " + with_thousands(progress.solutions)
        + (progress.solutions == 1 ? " solution" : " solutions");
    std::snprintf(number, sizeof number, "  %.1f/s",
        seconds > 0 ? double(progress.solutions) / seconds : 0.0);
    text += number;
    if (done)
        text += "  " + duration(seconds) + " taken";
    else
        text += "  " + duration(fraction > 0 ? seconds * (1 - fraction) / fraction : HUGE_VAL)
            + " left";
    return text;
}

void ProgressBar::show(const std::string& text)
{
    if (m_terminal)
        std::fprintf(m_stream, "\r%s\033[K", text.c_str());
    else
        std::fprintf(m_stream, "%s\n", text.c_str());
    std::fflush(m_stream);
}

void ProgressBar::update(const Progress& progress)
{
    if (!m_enabled)
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_last_fraction = progress.fraction_done;
    show(line(progress, false));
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
    show(line(last, true));
    if (m_terminal)
        std::fputc('\n', m_stream);
    std::fflush(m_stream);
}

} // namespace tazu::cli
