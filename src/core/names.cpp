// The names of the library's enums, each table the one place that spells them.

#include "grid.h"
#include "piece.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tazu {

namespace {

constexpr std::pair<Grid, std::string_view> grid_table[] = {
    { Grid::square, "square" },
    { Grid::triangle, "triangle" },
    { Grid::hex, "hex" },
    { Grid::cube, "cube" },
};

constexpr std::pair<Freedom, std::string_view> freedom_table[] = {
    { Freedom::free, "free" },
    { Freedom::one_sided, "one-sided" },
    { Freedom::fixed, "fixed" },
};

template <typename Enum, std::size_t N>
std::string name_in(const std::pair<Enum, std::string_view> (&table)[N], Enum value)
{
    const auto entry = std::find_if(std::begin(table), std::end(table),
        [value](const auto& named) { return named.first == value; });
    // Only a value cast from outside the enum has no entry.
    return entry == std::end(table) ? "unknown" : std::string(entry->second);
}

template <typename Enum, std::size_t N>
std::optional<Enum> value_in(
    const std::pair<Enum, std::string_view> (&table)[N], std::string_view name)
{
    for (const auto& [value, value_name] : table)
        if (value_name == name)
            return value;
    return std::nullopt;
}

template <typename Enum, std::size_t N>
std::vector<std::string> names_in(const std::pair<Enum, std::string_view> (&table)[N])
{
    std::vector<std::string> names;
    for (const auto& named : table)
        names.emplace_back(named.second);
    return names;
}

} // namespace

std::string to_string(Grid grid) { return name_in(grid_table, grid); }

std::string to_string(Grid grid, const Index& cell)
{
    std::string text = to_string(cell);
    if (describe(grid).dimensions == 3 && cell.z == 0)
        text.insert(text.size() - 1, ", 0");
    return text;
}

std::optional<Grid> grid_named(std::string_view name) { return value_in(grid_table, name); }
std::vector<std::string> grid_names() { return names_in(grid_table); }

std::string to_string(Freedom freedom) { return name_in(freedom_table, freedom); }
std::optional<Freedom> freedom_named(std::string_view name)
{
    return value_in(freedom_table, name);
}
std::vector<std::string> freedom_names() { return names_in(freedom_table); }

} // namespace tazu
