// SVG documents of pictures: a gallery of equal frames, each region one filled <path> that
// outlines its cells (edges that only one of its cells has, chained into loops), so that a
// region shows as one shape with its holes, at any scale. Numbers are written in the classic
// locale with at most four decimals, so that the same pictures give the same bytes anywhere.
#include "svg_document.h"

#include "grid.h"
#include "text_drawing.h"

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

// The loops as path data, each point placed on the page by on_page(point), which gives a
// std::pair<double, double>.
template <typename Point, typename OnPage>
std::string path_data(const std::vector<std::vector<Point>>& loops, OnPage on_page)
{
    std::string data;
    for (const std::vector<Point>& loop : loops) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            data += data.empty() ? "M" : (i == 0 ? " M" : " L");
            const auto [x, y] = on_page(loop[i]);
            data += number(x) + " " + number(y);
        }
        data += " Z";
    }
    return data;
}

std::string path_data(
    const GridDescription& d, const std::vector<std::vector<Corner>>& loops, double dx, double dy)
{
    return path_data(loops, [&](const Corner& corner) {
        return std::make_pair(corner_x(d, corner) + dx, corner_y(d, corner) + dy);
    });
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

// A colour of hue (degrees), saturation and lightness (0 to 1).
struct Hsl {
    double hue, saturation, lightness;
};

// The colour as #rrggbb.
std::string hsl_colour(const Hsl& colour)
{
    const auto [hue, saturation, lightness] = colour;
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

// Colours told apart at a glance, for the names in the order they come: hues around the circle,
// and where two hues are near, lightnesses far apart. Soma's seven and the twelve pentominoes
// each take a colour of their own.
constexpr Hsl palette[] = {
    { 4, 0.75, 0.55 }, // red
    { 212, 0.70, 0.55 }, // blue
    { 48, 0.90, 0.55 }, // yellow
    { 125, 0.50, 0.42 }, // green
    { 285, 0.45, 0.58 }, // purple
    { 26, 0.95, 0.58 }, // orange
    { 180, 0.70, 0.36 }, // teal
    { 330, 0.75, 0.75 }, // pink
    { 80, 0.65, 0.62 }, // lime
    { 22, 0.50, 0.33 }, // brown
    { 238, 0.50, 0.33 }, // navy
    { 192, 0.80, 0.77 }, // sky
};
constexpr std::size_t palette_size = sizeof(palette) / sizeof(palette[0]);

// Shade `shade` of a colour: 0 is the colour itself; then darker and lighter by turns, further
// each pair, and after five the same less saturated.
Hsl shade_of(Hsl colour, std::size_t shade)
{
    static const double steps[] = { 0, -0.35, 0.45, -0.6, 0.7 };
    const double step = steps[shade % 5];
    colour.lightness += step < 0 ? colour.lightness * step : (1 - colour.lightness) * step;
    if (shade / 5 % 2 == 1)
        colour.saturation *= 0.55;
    return colour;
}

// The colour of the occurrence-th region of the name_number-th name among name_count names.
// Names take the palette's colours; regions of one name (a piece's copies) share its hue and
// differ in lightness. Only when the names outnumber the palette do names share a hue, each
// round of the palette in shades that no copy of an earlier round has.
Hsl region_colour(std::size_t name_number, std::size_t occurrence, std::size_t name_count)
{
    const std::size_t rounds
        = std::max<std::size_t>((name_count + palette_size - 1) / palette_size, 1);
    return shade_of(
        palette[name_number % palette_size], occurrence * rounds + name_number / palette_size);
}

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// A corner of a cube in a layer: (x, y) on the grid's corner lattice, `down` edges (0 or 1) below
// the layer's top.
struct Corner3 {
    std::int64_t x, y;
    int down;
};

// The cube grid seen from the front (+y), the right (+x) and above (-z) in isometric projection,
// exploded: the layers that hold cells lie one under another on the page, the top one (the
// smallest z) first, each clear of the one above by a gap, so that every cube's top shows. The
// layers keep their columns: a cube lies straight below the one above it. Before that move,
// corner (X, Y) of a layer's top lies at ((X - Y) cos 30 degrees, (X + Y) / 2) in cube edges,
// x running down to the right, y down to the left; a cube's sides hang one edge below its top.
class IsometricView {
public:
    static constexpr double gap = 0.8;
    static constexpr double label_size = 0.5;
    static constexpr double letter_size = 0.45; // a region's letter on a top
    static constexpr double label_space = 0.25; // between a layer's label and the layer

    explicit IsometricView(const Picture& picture)
    {
        bool first = true;
        const auto add = [&](const Index& cube) {
            if (first) {
                m_min_x = m_max_x = cube.x;
                m_min_y = m_max_y = cube.y;
                first = false;
            }
            m_min_x = std::min<std::int64_t>(m_min_x, cube.x);
            m_max_x = std::max<std::int64_t>(m_max_x, cube.x);
            m_min_y = std::min<std::int64_t>(m_min_y, cube.y);
            m_max_y = std::max<std::int64_t>(m_max_y, cube.y);
            m_rank.emplace(cube.z, 0);
        };
        for (const Region& region : picture.regions)
            for (const Index& cube : region.cells)
                add(cube);
        for (const Index& cube : picture.empty_cells)
            add(cube);
        std::size_t rank = 0;
        for (auto& [z, layer_rank] : m_rank)
            layer_rank = rank++;
    }

    // The layers that hold cubes, by z, each with its place from the top.
    const std::map<std::int32_t, std::size_t>& layers() const { return m_rank; }

    // Each layer has a label, "z=Z", when there are several.
    bool labelled() const { return m_rank.size() > 1; }
    static std::string label(std::int32_t z) { return "z=" + std::to_string(z); }

    // Where point (x, y) of layer z's top lies on the page, or `down` edges below it.
    std::pair<double, double> at(double x, double y, std::int32_t z, int down) const
    {
        return { (x - y) * cos30,
            (x - double(m_min_x) + y - double(m_min_y)) / 2 + down + top_of(z) };
    }

    // Where a layer's label ends: to the left of its leftmost edge, halfway down.
    std::pair<double, double> label_end(std::int32_t z) const
    {
        const auto [x, y] = at(double(m_min_x), double(m_max_y + 1), z, 0);
        return { x - label_space, y + 0.5 + label_size * 0.35 };
    }

    // The floor under all the cubes of a layer, as a loop of corners.
    std::vector<Corner3> floor_of_extent() const
    {
        return { { m_min_x, m_min_y, 1 }, { m_max_x + 1, m_min_y, 1 },
            { m_max_x + 1, m_max_y + 1, 1 }, { m_min_x, m_max_y + 1, 1 } };
    }

    Box box() const
    {
        if (m_rank.empty())
            return {};
        const std::int32_t z = m_rank.begin()->first;
        double left = at(double(m_min_x), double(m_max_y + 1), z, 0).first;
        if (labelled()) {
            std::size_t longest = 0;
            for (const auto& [z, rank] : m_rank)
                longest = std::max(longest, label(z).size());
            // Sans-serif digits and '=' are about 0.55 em wide.
            left -= label_space + double(longest) * 0.55 * label_size;
        }
        return { left, 0, at(double(m_max_x + 1), double(m_min_y), z, 0).first,
            double(m_rank.size()) * (layer_height() + gap) - gap };
    }

private:
    static constexpr double cos30 = detail::sqrt3_half;

    // A layer's height on the page: its top's diamond and the sides below.
    double layer_height() const
    {
        return double(m_max_x - m_min_x + 1 + m_max_y - m_min_y + 1) / 2 + 1;
    }
    double top_of(std::int32_t z) const { return double(m_rank.at(z)) * (layer_height() + gap); }

    std::int64_t m_min_x = 0, m_max_x = 0, m_min_y = 0, m_max_y = 0;
    std::map<std::int32_t, std::size_t> m_rank;
};

// The faces of a cube that pictures draw: the three that the view shows, and the floor that an
// empty cell shows.
enum class Face { top, front, side, bottom };

const char* face_name(Face face)
{
    return face == Face::top  ? "top"
        : face == Face::front ? "front"
        : face == Face::side  ? "side"
                              : "bottom";
}

// The face as a loop of corners: the front faces +y, the side +x.
std::vector<Corner3> face_of(const Index& cube, Face face)
{
    const std::int64_t x = cube.x, y = cube.y;
    switch (face) {
    case Face::top:
        return { { x, y, 0 }, { x + 1, y, 0 }, { x + 1, y + 1, 0 }, { x, y + 1, 0 } };
    case Face::front:
        return { { x, y + 1, 0 }, { x + 1, y + 1, 0 }, { x + 1, y + 1, 1 }, { x, y + 1, 1 } };
    case Face::side:
        return { { x + 1, y, 0 }, { x + 1, y, 1 }, { x + 1, y + 1, 1 }, { x + 1, y + 1, 0 } };
    case Face::bottom:
        break;
    }
    return { { x, y, 1 }, { x + 1, y, 1 }, { x + 1, y + 1, 1 }, { x, y + 1, 1 } };
}

// The face's shade of a region's colour, as if lit from above and the front: the top lightened
// toward white, the front as it is, the right side darker.
Hsl shaded(Hsl colour, Face face)
{
    if (face == Face::top)
        colour.lightness += (1 - colour.lightness) * 0.4;
    else if (face == Face::side)
        colour.lightness *= 0.72;
    return colour;
}

// The box around every corner of the picture's cells (and the cube grid's layer labels).
Box box_of(const Picture& picture)
{
    const GridDescription& d = describe(picture.grid);
    if (d.dimensions == 3)
        return IsometricView(picture).box();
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

// The cube grid's picture (see IsometricView), moved by (dx, dy), layer by layer from the top.
// In a layer, first the floors of its empty board cells, light grey as the plane grids' empty
// cells, which every cube of the layer stands in front of; then the cubes, farthest first, by
// x + y (cubes with equal x + y do not overlap), so that nearer ones hide them: each a group of
// its three visible faces, the top lighter and the sides darker than its region's colour; then
// each region's tops in the layer get one outline, and, when the picture has several regions,
// each top the region's letter (region_letters, as in text pictures), for colours alone do not
// tell the pieces apart across layers. No cube of a layer covers a top of it.
void write_cubes(std::ostream& out, const Picture& picture, const std::vector<Hsl>& colours,
    double dx, double dy, double cell_stroke, double outline_stroke)
{
    const IsometricView view(picture);
    std::map<std::int32_t, std::vector<std::pair<Index, std::size_t>>> layers;
    std::map<std::int32_t, std::vector<std::vector<Corner3>>> floors;
    for (const Index& cube : picture.empty_cells) {
        floors[cube.z].push_back(face_of(cube, Face::bottom));
        layers[cube.z];
    }
    for (std::size_t r = 0; r < picture.regions.size(); ++r)
        for (const Index& cube : picture.regions[r].cells)
            layers[cube.z].emplace_back(cube, r);
    const std::vector<char> letters = picture.regions.size() > 1
        ? region_letters(picture.grid, picture.regions)
        : std::vector<char>();
    for (auto& [z, cubes] : layers) {
        const auto on_page = [&, z = z](const Corner3& corner) {
            const auto [x, y] = view.at(double(corner.x), double(corner.y), z, corner.down);
            return std::make_pair(x + dx, y + dy);
        };
        std::stable_sort(cubes.begin(), cubes.end(), [](const auto& a, const auto& b) {
            const std::int64_t a_sum = std::int64_t(a.first.x) + a.first.y;
            const std::int64_t b_sum = std::int64_t(b.first.x) + b.first.y;
            return a_sum != b_sum ? a_sum < b_sum : a.first.x < b.first.x;
        });
        out << "<g class=\"layer\" stroke=\"#202020\" stroke-opacity=\"0.6\" stroke-width=\""
            << number(cell_stroke) << "\" stroke-linejoin=\"round\">\n";
        if (view.labelled()) {
            const auto [x, y] = view.label_end(z);
            out << "<text x=\"" << number(x + dx) << "\" y=\"" << number(y + dy)
                << "\" stroke=\"none\" font-family=\"sans-serif\" font-size=\""
                << number(IsometricView::label_size) << "\" text-anchor=\"end\">"
                << IsometricView::label(z) << "</text>\n";
        }
        // Where there are several layers, each shows the floor of the picture's extent, the same
        // in all, so that the eye can tell which cube lies under which.
        if (view.labelled())
            out << "<path class=\"extent\" fill=\"none\" stroke=\"#b0b0b0\" stroke-opacity=\"1\" "
                   "d=\""
                << path_data(std::vector<std::vector<Corner3>> { view.floor_of_extent() }, on_page)
                << "\"/>\n";
        const auto floor = floors.find(z);
        if (floor != floors.end())
            out << "<path class=\"empty\" fill=\"#d3d3d3\" stroke=\"#ffffff\" stroke-opacity=\"1\" "
                   "stroke-width=\""
                << number(cell_stroke * 2) << "\" d=\"" << path_data(floor->second, on_page)
                << "\"/>\n";
        for (const auto& [cube, region] : cubes) {
            out << "<g class=\"cube\"><title>" << escaped(picture.regions[region].name)
                << "</title>";
            for (const Face face : { Face::top, Face::front, Face::side })
                out << "<path class=\"" << face_name(face) << "\" fill=\""
                    << hsl_colour(shaded(colours[region], face)) << "\" d=\""
                    << path_data(std::vector<std::vector<Corner3>> { face_of(cube, face) }, on_page)
                    << "\"/>";
            out << "</g>\n";
        }
        for (std::size_t r = 0; r < picture.regions.size(); ++r) {
            CellSet tops;
            for (const auto& [cube, region] : cubes)
                if (region == r)
                    tops.insert(Index(cube.x, cube.y));
            if (tops.empty())
                continue;
            out << "<path class=\"outline\" fill=\"none\" stroke-opacity=\"1\" stroke-width=\""
                << number(outline_stroke) << "\" d=\""
                << path_data(outline_of(describe(Grid::cube), tops),
                       [&](const Corner& corner) {
                           return on_page(Corner3 { corner.first, corner.second, 0 });
                       })
                << "\"/>\n";
        }
        if (!letters.empty()) {
            out << "<g class=\"letters\" stroke=\"none\" fill=\"#202020\" "
                   "font-family=\"sans-serif\" "
                   "font-size=\""
                << number(IsometricView::letter_size) << "\" text-anchor=\"middle\">\n";
            for (const auto& [cube, region] : cubes) {
                const auto [x, y] = view.at(double(cube.x) + 0.5, double(cube.y) + 0.5, z, 0);
                out << "<text x=\"" << number(x + dx) << "\" y=\""
                    << number(y + dy + IsometricView::letter_size * 0.35) << "\">"
                    << letters[region] << "</text>\n";
            }
            out << "</g>\n";
        }
        out << "</g>\n";
    }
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

    // Each name numbered by its first region, for its colour.
    std::map<std::string, std::size_t> name_numbers;
    for (const Picture& picture : pictures)
        for (const Region& region : picture.regions)
            name_numbers.emplace(region.name, name_numbers.size());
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
        std::map<std::string, std::size_t> occurrences;
        std::vector<Hsl> colours;
        for (const Region& region : picture.regions)
            colours.push_back(region_colour(
                name_numbers.at(region.name), occurrences[region.name]++, name_numbers.size()));
        if (description.dimensions == 3)
            write_cubes(out, picture, colours, dx, dy, cell_stroke, outline_stroke);
        if (description.dimensions == 2 && !picture.empty_cells.empty())
            out << "<path class=\"empty\" fill=\"#d3d3d3\" stroke=\"#ffffff\" stroke-width=\""
                << number(cell_stroke * 2) << "\" d=\""
                << path_data(description, cell_loops(description, picture.empty_cells), dx, dy)
                << "\"/>\n";
        CellSet covered;
        for (std::size_t r = 0; description.dimensions == 2 && r < picture.regions.size(); ++r) {
            const Region& region = picture.regions[r];
            out << "<path class=\"piece\" fill=\"" << hsl_colour(colours[r])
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
