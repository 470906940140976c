#include "render.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace tazu {

namespace {

bool is_letter_or_digit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char other_case(char c)
{
    if (c >= 'A' && c <= 'Z')
        return char(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z')
        return char(c - 'a' + 'A');
    return c;
}

// The characters a region may take, best first: its own letters and digits, each in both cases,
// then all others.
std::string letter_candidates(const std::string& name)
{
    std::string candidates;
    for (const char c : name) {
        if (is_letter_or_digit(c)) {
            candidates += c;
            candidates += other_case(c);
        }
    }
    candidates += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    return candidates;
}

// Where the picture lies: its smallest and largest x and y.
struct Extent {
    std::int64_t min_x = 0, min_y = 0, max_x = -1, max_y = -1;
    bool empty() const { return max_x < min_x; }
};

Extent extent_of(const Picture& picture)
{
    Extent extent;
    bool first = true;
    const auto add = [&](const Index& cell) {
        if (first) {
            extent = { cell.x, cell.y, cell.x, cell.y };
            first = false;
            return;
        }
        extent.min_x = std::min<std::int64_t>(extent.min_x, cell.x);
        extent.min_y = std::min<std::int64_t>(extent.min_y, cell.y);
        extent.max_x = std::max<std::int64_t>(extent.max_x, cell.x);
        extent.max_y = std::max<std::int64_t>(extent.max_y, cell.y);
    };
    for (const Region& region : picture.regions)
        for (const Index& cell : region.cells)
            add(cell);
    for (const Index& cell : picture.empty_cells)
        add(cell);
    return extent;
}

// What each cell of the picture shows in text.
std::map<Index, char> cell_characters(const Picture& picture)
{
    std::map<Index, char> characters;
    for (const Index& cell : picture.empty_cells)
        characters[cell] = '.';
    const std::vector<char> letters = region_letters(picture.grid, picture.regions);
    for (std::size_t i = 0; i < picture.regions.size(); ++i)
        for (const Index& cell : picture.regions[i].cells)
            characters[cell] = letters[i];
    return characters;
}

void trim_and_end_line(std::string& line, std::string& text)
{
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
}

// ---- SVG geometry ----

// A corner of the grid in lattice units: on the square grid (x, y) itself; on the triangle grid
// half a side across per x and one row down per y, so every corner has whole coordinates.
using Corner = std::pair<std::int64_t, std::int64_t>;

const double row_height = std::sqrt(3.0) / 2;

double corner_x(Grid grid, const Corner& c)
{
    return grid == Grid::square ? c.first : c.first * 0.5;
}
double corner_y(Grid grid, const Corner& c)
{
    return grid == Grid::square ? c.second : c.second * row_height;
}

// The cell's corners, clockwise on the page (y down), so that an edge two cells share is walked
// one way by each of them.
std::vector<Corner> corners_of(Grid grid, const Index& cell)
{
    const std::int64_t x = cell.x, y = cell.y;
    if (grid == Grid::square)
        return { { x, y }, { x + 1, y }, { x + 1, y + 1 }, { x, y + 1 } };
    if (points_up(cell))
        return { { x + 1, y }, { x + 2, y + 1 }, { x, y + 1 } };
    return { { x, y }, { x + 2, y }, { x + 1, y + 1 } };
}

// The closed loops bounding the cells: every edge that only one of the cells has, chained.
// Filled even-odd, the loops cover exactly the cells, holes and pinch points included.
std::vector<std::vector<Corner>> outline_of(Grid grid, const IndexSet& cells)
{
    std::set<std::pair<Corner, Corner>> edges;
    for (const Index& cell : cells) {
        const std::vector<Corner> corners = corners_of(grid, cell);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Corner& from = corners[i];
            const Corner& to = corners[(i + 1) % corners.size()];
            if (edges.erase({ to, from }) == 0)
                edges.insert({ from, to });
        }
    }
    std::multimap<Corner, Corner> next;
    for (const auto& edge : edges)
        next.emplace(edge.first, edge.second);

    std::vector<std::vector<Corner>> loops;
    while (!next.empty()) {
        auto edge = next.begin();
        const Corner start = edge->first;
        std::vector<Corner> loop { start };
        Corner at = edge->second;
        next.erase(edge);
        while (at != start) {
            loop.push_back(at);
            edge = next.find(at);
            if (edge == next.end())
                break; // cannot happen for a boundary; stop rather than loop
            at = edge->second;
            next.erase(edge);
        }
        // Drop corners in the middle of a straight side (collinearity survives the lattice's
        // affine map to the page).
        std::vector<Corner> corners;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const Corner& before = loop[(i + loop.size() - 1) % loop.size()];
            const Corner& here = loop[i];
            const Corner& after = loop[(i + 1) % loop.size()];
            const std::int64_t cross = (here.first - before.first) * (after.second - here.second)
                - (here.second - before.second) * (after.first - here.first);
            if (cross != 0)
                corners.push_back(here);
        }
        loops.push_back(corners.empty() ? loop : corners);
    }
    return loops;
}

std::string number(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(4) << value;
    std::string text = out.str();
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
    return text;
}

std::string path_data(
    Grid grid, const std::vector<std::vector<Corner>>& loops, double dx, double dy)
{
    std::string data;
    for (const std::vector<Corner>& loop : loops) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            data += data.empty() ? "M" : (i == 0 ? " M" : " L");
            data += number(corner_x(grid, loop[i]) + dx) + " "
                + number(corner_y(grid, loop[i]) + dy);
        }
        data += " Z";
    }
    return data;
}

// Every cell as a loop of its own, for the grid lines and the empty cells.
std::vector<std::vector<Corner>> cell_loops(Grid grid, const IndexSet& cells)
{
    std::vector<std::vector<Corner>> loops;
    for (const Index& cell : cells)
        loops.push_back(corners_of(grid, cell));
    return loops;
}

std::string escaped(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        case '\'':
            result += "&apos;";
            break;
        default:
            // Control characters other than tab and newline are not allowed in XML 1.0.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n')
                result += c;
        }
    }
    return result;
}

// A colour of hue (degrees), saturation and lightness (0 to 1), as #rrggbb.
std::string hsl_colour(double hue, double saturation, double lightness)
{
    const double chroma = (1 - std::abs(2 * lightness - 1)) * saturation;
    const double h = std::fmod(hue, 360.0) / 60;
    const double second = chroma * (1 - std::abs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (int(h)) {
    case 0:
        r = chroma, g = second;
        break;
    case 1:
        r = second, g = chroma;
        break;
    case 2:
        g = chroma, b = second;
        break;
    case 3:
        g = second, b = chroma;
        break;
    case 4:
        r = second, b = chroma;
        break;
    default:
        r = chroma, b = second;
        break;
    }
    const double m = lightness - chroma / 2;
    std::ostringstream out;
    out << '#' << std::hex << std::setfill('0');
    for (const double channel : { r, g, b })
        out << std::setw(2) << int(std::lround((channel + m) * 255));
    return out.str();
}

// Regions of one name share a hue; the hues of successive names are a golden angle apart.
std::string region_colour(std::size_t name_number, std::size_t occurrence)
{
    static const double lightness[] = { 0.62, 0.45, 0.76, 0.53, 0.69 };
    const double saturation = occurrence / 5 % 2 == 0 ? 0.68 : 0.45;
    return hsl_colour(double(name_number) * 137.508, saturation, lightness[occurrence % 5]);
}

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

Box box_of(const Picture& picture)
{
    const Extent extent = extent_of(picture);
    if (extent.empty())
        return {};
    if (picture.grid == Grid::square)
        return { double(extent.min_x), double(extent.min_y), double(extent.max_x + 1),
            double(extent.max_y + 1) };
    return { extent.min_x * 0.5, extent.min_y * row_height, extent.max_x * 0.5 + 1,
        (extent.max_y + 1) * row_height };
}

// Names come from users' files: replace bytes that are not UTF-8 rather than throw.
std::string json_text(const nlohmann::ordered_json& value)
{
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json cells_json(const IndexSet& cells)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Index& cell : cells)
        list.push_back({ cell.x, cell.y });
    return list;
}

} // namespace

std::vector<char> region_letters(Grid grid, const std::vector<Region>& regions)
{
    std::vector<char> letters(regions.size(), '\0');
    std::set<char> taken;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const std::string& name = regions[i].name;
        if (name.size() == 1 && is_letter_or_digit(name[0]) && taken.insert(name[0]).second)
            letters[i] = name[0];
    }
    std::map<Index, std::size_t> owner; // built only once the characters run out
    for (std::size_t i = 0; i < regions.size(); ++i) {
        if (letters[i] != '\0')
            continue;
        const std::string candidates = letter_candidates(regions[i].name);
        for (const char c : candidates) {
            if (taken.insert(c).second) {
                letters[i] = c;
                break;
            }
        }
        if (letters[i] != '\0')
            continue;
        if (owner.empty())
            for (std::size_t r = 0; r < regions.size(); ++r)
                for (const Index& cell : regions[r].cells)
                    owner.emplace(cell, r);
        std::set<char> beside;
        for (const Index& cell : regions[i].cells) {
            for_each_edge_neighbor(grid, cell, [&](const Index& neighbor) {
                const auto found = owner.find(neighbor);
                if (found != owner.end() && found->second != i)
                    beside.insert(letters[found->second]);
            });
        }
        letters[i] = candidates.back();
        for (const char c : candidates) {
            if (beside.count(c) == 0) {
                letters[i] = c;
                break;
            }
        }
    }
    return letters;
}

std::string text_drawing(const Picture& picture)
{
    const Extent extent = extent_of(picture);
    if (extent.empty())
        return {};
    const std::map<Index, char> characters = cell_characters(picture);
    const auto at = [&](std::int64_t x, std::int64_t y) {
        const auto found
            = characters.find(Index(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)));
        return found == characters.end() ? '\0' : found->second;
    };
    std::string text;
    for (std::int64_t y = extent.min_y; y <= extent.max_y; ++y) {
        std::string line;
        if (picture.grid == Grid::square) {
            for (std::int64_t x = extent.min_x; x <= extent.max_x; ++x) {
                const char c = at(x, y);
                line += c == '\0' ? ' ' : c;
            }
        } else {
            for (std::int64_t x = extent.min_x; x <= extent.max_x + 1; ++x) {
                // The edge between triangles x - 1 and x: the left side of triangle x.
                const bool up = ((x ^ y) & 1) == 0;
                line += at(x - 1, y) != '\0' || at(x, y) != '\0' ? (up ? '/' : '\\') : ' ';
                if (x <= extent.max_x) {
                    const char c = at(x, y);
                    line += c == '\0' ? ' ' : c;
                }
            }
        }
        trim_and_end_line(line, text);
    }
    return text;
}

std::string text_drawing(const std::vector<Picture>& pictures)
{
    std::string text;
    for (const Picture& picture : pictures) {
        if (!text.empty())
            text += '\n';
        if (!picture.label.empty())
            text += picture.label + '\n';
        text += text_drawing(picture);
    }
    return text;
}

std::string svg_document(const std::vector<Picture>& pictures, const SvgStyle& style)
{
    const double margin = 0.5;
    const double label_height = 1.1;
    const double font_size = 0.7;
    const double cell_stroke = 0.03;
    const double outline_stroke = 0.07;

    std::vector<Box> boxes;
    double frame_width = 0, frame_height = 0;
    bool labels = false;
    for (const Picture& picture : pictures) {
        boxes.push_back(box_of(picture));
        frame_width = std::max(frame_width, boxes.back().right - boxes.back().left);
        frame_height = std::max(frame_height, boxes.back().bottom - boxes.back().top);
        labels = labels || !picture.label.empty();
    }
    frame_width += 2 * margin;
    frame_height += 2 * margin + (labels ? label_height : 0);

    const std::size_t count = std::max<std::size_t>(pictures.size(), 1);
    std::size_t columns = style.columns;
    if (columns == 0)
        columns = std::size_t(std::ceil(std::sqrt(double(count))));
    columns = std::min(columns, count);
    const std::size_t rows = (count + columns - 1) / columns;
    const double width = double(columns) * frame_width;
    // The caption heads the document, in letters that stay legible when a large gallery is
    // seen whole.
    const double caption_size = std::max(font_size, width / 60);
    const double caption_height = style.caption.empty() ? 0 : caption_size * 1.6;
    const double height = caption_height + double(rows) * frame_height;

    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 "
        << number(width) << ' ' << number(height) << "\" width=\""
        << number(width * style.pixels_per_unit) << "\" height=\""
        << number(height * style.pixels_per_unit) << "\">\n";
    if (!style.title.empty())
        out << "<title>" << escaped(style.title) << "</title>\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";

    std::map<std::string, std::size_t> name_numbers;
    for (std::size_t p = 0; p < pictures.size(); ++p) {
        const Picture& picture = pictures[p];
        const Grid grid = picture.grid;
        const Box& box = boxes[p];
        const double frame_left = double(p % columns) * frame_width;
        const double frame_top = caption_height + double(p / columns) * frame_height;
        // Centre the picture in its frame, above the label.
        const double dx = frame_left + (frame_width - (box.right - box.left)) / 2 - box.left;
        const double dy = frame_top + margin
            + (frame_height - 2 * margin - (labels ? label_height : 0) - (box.bottom - box.top)) / 2
            - box.top;

        out << "<g>\n";
        if (!picture.empty_cells.empty())
            out << "<path class=\"empty\" fill=\"#d3d3d3\" stroke=\"#ffffff\" stroke-width=\""
                << number(cell_stroke * 2) << "\" d=\""
                << path_data(grid, cell_loops(grid, picture.empty_cells), dx, dy) << "\"/>\n";
        std::map<std::string, std::size_t> occurrences;
        IndexSet covered;
        for (const Region& region : picture.regions) {
            const std::size_t name_number
                = name_numbers.emplace(region.name, name_numbers.size()).first->second;
            const std::size_t occurrence = occurrences[region.name]++;
            out << "<path class=\"piece\" fill=\"" << region_colour(name_number, occurrence)
                << "\" fill-rule=\"evenodd\" stroke=\"#202020\" stroke-width=\""
                << number(outline_stroke) << "\" stroke-linejoin=\"round\" d=\""
                << path_data(grid, outline_of(grid, region.cells), dx, dy) << "\"><title>"
                << escaped(region.name) << "</title></path>\n";
            covered.insert(region.cells.begin(), region.cells.end());
        }
        if (!covered.empty())
            out << "<path class=\"cells\" fill=\"none\" stroke=\"#202020\" stroke-opacity=\"0.3\" "
                   "stroke-width=\""
                << number(cell_stroke) << "\" d=\""
                << path_data(grid, cell_loops(grid, covered), dx, dy) << "\"/>\n";
        if (!picture.label.empty())
            out << "<text x=\"" << number(frame_left + frame_width / 2) << "\" y=\""
                << number(frame_top + frame_height - margin - (label_height - font_size) / 2)
                << "\" font-family=\"sans-serif\" font-size=\"" << number(font_size)
                << "\" text-anchor=\"middle\">" << escaped(picture.label) << "</text>\n";
        out << "</g>\n";
    }
    if (!style.caption.empty())
        out << "<text class=\"caption\" x=\"" << number(width / 2) << "\" y=\""
            << number(caption_size * 1.25) << "\" font-family=\"sans-serif\" font-size=\""
            << number(caption_size) << "\" text-anchor=\"middle\">" << escaped(style.caption)
            << "</text>\n";
    out << "</svg>\n";
    return out.str();
}

Picture solution_picture(Grid grid, const std::vector<std::string>& piece_names,
    const std::vector<Placement>& placements, const IndexSet& board_cells)
{
    Picture picture;
    picture.grid = grid;
    picture.empty_cells = board_cells;
    for (const Placement& placed : placements) {
        if (placed.piece >= piece_names.size())
            throw std::out_of_range("tazu::solution_picture: a placement of piece "
                + std::to_string(placed.piece) + " among " + std::to_string(piece_names.size())
                + " named pieces");
        picture.regions.push_back({ piece_names[placed.piece], placed.cells });
        for (const Index& cell : placed.cells)
            picture.empty_cells.erase(cell);
    }
    return picture;
}

std::string json_document(const Listing& listing)
{
    std::ostringstream out;
    JsonListingWriter writer(out, listing);
    for (const std::vector<Placement>& solution : listing.solutions)
        writer.add_solution(solution);
    writer.finish(listing);
    return out.str();
}

JsonListingWriter::JsonListingWriter(std::ostream& out, const Listing& start)
    : m_out(out)
{
    nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < start.pieces.size(); ++i) {
        nlohmann::ordered_json piece;
        piece["name"] = start.pieces[i].name;
        piece["cells"] = cells_json(start.pieces[i].cells);
        if (i < start.copies.size())
            piece["copies"] = start.copies[i];
        pieces.push_back(std::move(piece));
        m_piece_names.push_back(start.pieces[i].name);
    }
    m_out << "{\"grid\":" << json_text(start.grid == Grid::square ? "square" : "triangle")
          << ",\"pieces\":" << json_text(pieces);
    if (start.board)
        m_out << ",\"board\":" << json_text(cells_json(*start.board));
}

void JsonListingWriter::add_solution(const std::vector<Placement>& solution)
{
    nlohmann::ordered_json placements = nlohmann::ordered_json::array();
    for (const Placement& placed : solution) {
        if (placed.piece >= m_piece_names.size())
            throw std::out_of_range("tazu::JsonListingWriter: a placement of piece "
                + std::to_string(placed.piece) + " among " + std::to_string(m_piece_names.size())
                + " pieces");
        nlohmann::ordered_json placement;
        placement["piece"] = placed.piece;
        placement["name"] = m_piece_names[placed.piece];
        placement["copy"] = placed.copy;
        placement["cells"] = cells_json(placed.cells);
        placements.push_back(std::move(placement));
    }
    // "solutions" appears with the first one, so that a listing without any has none.
    m_out << (m_solutions ? "," : ",\"solutions\":[") << json_text(placements);
    m_solutions = true;
}

void JsonListingWriter::finish(const Listing& end)
{
    if (m_solutions)
        m_out << ']';
    if (end.count)
        m_out << ",\"count\":" << *end.count;
    if (end.up_to_symmetry)
        m_out << ",\"up_to_symmetry\":" << (*end.up_to_symmetry ? "true" : "false");
    if (!end.end.empty())
        m_out << ",\"end\":" << json_text(end.end);
    if (!end.impossibility.empty())
        m_out << ",\"impossibility\":" << json_text(end.impossibility);
    m_out << "}\n";
}

} // namespace tazu
