// SVG documents of pictures: a gallery of equal frames, each region one filled <path> that
// outlines its cells (edges that only one of its cells has, chained into loops), so that a
// region shows as one shape with its holes, at any scale. Numbers are written in the classic
// locale with at most four decimals, so that the same pictures give the same bytes anywhere.
#include "svg_document.h"

#include "grid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <locale>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace tazu {

namespace {

// A corner of the grid on its corner lattice (GridDescription::corners): whole coordinates, so
// that corners that cells share compare equal.
using Corner = std::pair<std::int64_t, std::int64_t>;

double corner_x(const GridDescription& d, const Corner& c)
{
    return double(c.first) * d.corner_width;
}
double corner_y(const GridDescription& d, const Corner& c)
{
    return double(c.second) * d.row_height / d.corner_row_step;
}

// The cell's corners, clockwise on the page (y down), so that an edge two cells share is walked
// one way by each of them.
std::vector<Corner> corners_of(const GridDescription& d, const Index& cell)
{
    const std::int64_t u
        = std::int64_t(cell.x) * d.column_step + std::int64_t(cell.y) * d.row_indent;
    const std::int64_t v = std::int64_t(cell.y) * d.corner_row_step;
    const CellCorners& offsets = d.corners[std::size_t(d.kind(cell))];
    std::vector<Corner> corners;
    for (int i = 0; i < offsets.count; ++i) {
        const Index& offset = offsets.offsets[std::size_t(i)];
        corners.emplace_back(u + offset.x, v + offset.y);
    }
    return corners;
}

// The closed loops bounding the cells: every edge that only one of the cells has, chained.
// Filled even-odd, the loops cover exactly the cells, holes and pinch points included.
std::vector<std::vector<Corner>> outline_of(const GridDescription& d, const CellSet& cells)
{
    std::set<std::pair<Corner, Corner>> edges;
    for (const Index& cell : cells) {
        const std::vector<Corner> corners = corners_of(d, cell);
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
    const GridDescription& d, const std::vector<std::vector<Corner>>& loops, double dx, double dy)
{
    std::string data;
    for (const std::vector<Corner>& loop : loops) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            data += data.empty() ? "M" : (i == 0 ? " M" : " L");
            data += number(corner_x(d, loop[i]) + dx) + " " + number(corner_y(d, loop[i]) + dy);
        }
        data += " Z";
    }
    return data;
}

// Every cell as a loop of its own, for the grid lines and the empty cells.
std::vector<std::vector<Corner>> cell_loops(const GridDescription& d, const CellSet& cells)
{
    std::vector<std::vector<Corner>> loops;
    for (const Index& cell : cells)
        loops.push_back(corners_of(d, cell));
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

// The box around every corner of the picture's cells.
Box box_of(const Picture& picture)
{
    const GridDescription& d = describe(picture.grid);
    bool first = true;
    Corner least {}, most {};
    const auto add = [&](const CellSet& cells) {
        for (const Index& cell : cells) {
            for (const Corner& corner : corners_of(d, cell)) {
                if (first) {
                    least = most = corner;
                    first = false;
                }
                least = { std::min(least.first, corner.first),
                    std::min(least.second, corner.second) };
                most = { std::max(most.first, corner.first), std::max(most.second, corner.second) };
            }
        }
    };
    for (const Region& region : picture.regions)
        add(region.cells);
    add(picture.empty_cells);
    if (first)
        return {};
    return { corner_x(d, least), corner_y(d, least), corner_x(d, most), corner_y(d, most) };
}

} // namespace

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
        const GridDescription& description = describe(picture.grid);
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
                << path_data(description, cell_loops(description, picture.empty_cells), dx, dy)
                << "\"/>\n";
        std::map<std::string, std::size_t> occurrences;
        CellSet covered;
        for (const Region& region : picture.regions) {
            const std::size_t name_number
                = name_numbers.emplace(region.name, name_numbers.size()).first->second;
            const std::size_t occurrence = occurrences[region.name]++;
            out << "<path class=\"piece\" fill=\"" << region_colour(name_number, occurrence)
                << "\" fill-rule=\"evenodd\" stroke=\"#202020\" stroke-width=\""
                << number(outline_stroke) << "\" stroke-linejoin=\"round\" d=\""
                << path_data(description, outline_of(description, region.cells), dx, dy)
                << "\"><title>" << escaped(region.name) << "</title></path>\n";
            covered.insert(region.cells.begin(), region.cells.end());
        }
        if (!covered.empty())
            out << "<path class=\"cells\" fill=\"none\" stroke=\"#202020\" stroke-opacity=\"0.3\" "
                   "stroke-width=\""
                << number(cell_stroke) << "\" d=\""
                << path_data(description, cell_loops(description, covered), dx, dy) << "\"/>\n";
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

} // namespace tazu
