// The core's pictures: text drawings, their region letters, and SVG documents.

#include "cubegridboard.h"
#include "cubepiece.h"
#include "drawing.h"
#include "oracle.h"
#include "svg_document.h"
#include "test_support.h"
#include "text_drawing.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tazu;

Q_DECLARE_METATYPE(tazu::Picture)
Q_DECLARE_METATYPE(tazu::Grid)
Q_DECLARE_METATYPE(tazu::CellSet)
Q_DECLARE_METATYPE(tazu::Index)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<tazu::Picture>)

using CellLabels = std::map<Index, char, CellOrder>;

namespace {

CellSet cells(std::initializer_list<Index> list) { return CellSet(list); }

// A solution of the Soma cube, written layer by layer from the top: a brute force over the seven
// pieces' rotations finds it among the 240 solutions (11520 with the cube's 48 symmetries).
const char* const soma_layers = "VVL\n"
                                "ZVL\n"
                                "ZLL\n"
                                "---\n"
                                "ZTP\n"
                                "ZPP\n"
                                "AAB\n"
                                "---\n"
                                "TTT\n"
                                "ABP\n"
                                "ABB\n";

// The solution as a picture: one region per piece, named by its letter.
Picture soma_solution()
{
    const auto labels = cell_labels_from_text(soma_layers, Grid::cube);
    Picture picture { Grid::cube, {}, {}, "Soma" };
    for (const char name : std::string("VLTZABP")) {
        Region region { std::string(1, name), {} };
        for (const auto& [cell, c] : labels)
            if (c == name)
                region.cells.insert(cell);
        picture.regions.push_back(region);
    }
    return picture;
}

struct SvgPath {
    QString cls;
    QString fill;
    QString title;
    QString data;
};

// Reads the document as XML (failing the test when it is not) and returns its paths.
std::vector<SvgPath> svg_paths(const std::string& svg, QString* view_box = nullptr)
{
    std::vector<SvgPath> paths;
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("svg") && view_box)
            *view_box = xml.attributes().value("viewBox").toString();
        if (xml.name() == QLatin1String("path")) {
            paths.push_back({ xml.attributes().value("class").toString(),
                xml.attributes().value("fill").toString(), QString(),
                xml.attributes().value("d").toString() });
        }
        if (xml.name() == QLatin1String("title") && !paths.empty() && paths.back().title.isEmpty())
            paths.back().title = xml.readElementText();
    }
    if (xml.hasError())
        QTest::qFail(qPrintable("not XML: " + xml.errorString()), __FILE__, __LINE__);
    return paths;
}

// The corners of a path's loops, as points.
std::vector<std::vector<QPointF>> loops_of(const QString& data)
{
    std::vector<std::vector<QPointF>> loops;
    const QStringList words = data.split(' ', Qt::SkipEmptyParts);
    for (int i = 0; i < words.size(); ++i) {
        QString word = words[i];
        if (word == "Z")
            continue;
        if (word.startsWith('M'))
            loops.emplace_back();
        word.remove(0, 1);
        loops.back().emplace_back(word.toDouble(), words[++i].toDouble());
    }
    return loops;
}

bool near(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < 1e-3 && std::abs(a.y() - b.y()) < 1e-3;
}

// The page point of an oracle corner of a hexagon: its units are half a hexagon's width across
// and a third of the distance between rows, sqrt(3) / 2 for hexagons 1 wide.
QPointF hexagon_corner_on_page(const model::Point& corner)
{
    return QPointF(double(corner.first) / 2, double(corner.second) * std::sqrt(3.0) / 6);
}

// The path of the given class (the first one), or a failing test.
SvgPath path_of_class(const std::vector<SvgPath>& paths, const QString& cls)
{
    for (const SvgPath& path : paths)
        if (path.cls == cls)
            return path;
    QTest::qFail(qPrintable("no path of class " + cls), __FILE__, __LINE__);
    return {};
}

// A cube of a cube-grid document: its region's name and its faces, in document order.
struct SvgCube {
    QString title;
    std::vector<SvgPath> faces;
};

// A <text>: where it stands, what it says, and the class of the group around it.
struct SvgText {
    QPointF at;
    QString text;
    QString group;
};

// The document's cubes, texts and paths of empty cells (the floors), in document order.
struct SvgCubes {
    std::vector<SvgCube> cubes;
    std::vector<SvgText> texts;
    std::vector<SvgPath> empty;
};

SvgCubes svg_cubes(const std::string& svg)
{
    SvgCubes found;
    std::vector<QString> groups; // the classes of the open <g>s
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g"))
            groups.pop_back();
        if (!xml.isStartElement())
            continue;
        const QString cls = xml.attributes().value("class").toString();
        const bool in_cube = !groups.empty() && groups.back() == "cube";
        if (xml.name() == QLatin1String("g")) {
            groups.push_back(cls);
            if (cls == "cube")
                found.cubes.emplace_back();
        } else if (xml.name() == QLatin1String("title") && in_cube) {
            found.cubes.back().title = xml.readElementText();
        } else if (xml.name() == QLatin1String("path")) {
            const SvgPath path { cls, xml.attributes().value("fill").toString(), QString(),
                xml.attributes().value("d").toString() };
            if (in_cube)
                found.cubes.back().faces.push_back(path);
            else if (cls == "empty")
                found.empty.push_back(path);
        } else if (xml.name() == QLatin1String("text")) {
            const QPointF at(
                xml.attributes().value("x").toDouble(), xml.attributes().value("y").toDouble());
            found.texts.push_back(
                { at, xml.readElementText(), groups.empty() ? QString() : groups.back() });
        }
    }
    if (xml.hasError())
        QTest::qFail(qPrintable("not XML: " + xml.errorString()), __FILE__, __LINE__);
    return found;
}

// Whether the insides of two convex polygons meet (more than touching along an edge or at a
// corner): no edge direction of either separates them.
bool insides_meet(const std::vector<QPointF>& a, const std::vector<QPointF>& b)
{
    for (const std::vector<QPointF>* polygon : { &a, &b }) {
        for (std::size_t i = 0; i < polygon->size(); ++i) {
            const QPointF edge = (*polygon)[(i + 1) % polygon->size()] - (*polygon)[i];
            const QPointF normal(-edge.y(), edge.x());
            double a_low = 1e9, a_high = -1e9, b_low = 1e9, b_high = -1e9;
            for (const QPointF& p : a) {
                a_low = std::min(a_low, QPointF::dotProduct(p, normal));
                a_high = std::max(a_high, QPointF::dotProduct(p, normal));
            }
            for (const QPointF& p : b) {
                b_low = std::min(b_low, QPointF::dotProduct(p, normal));
                b_high = std::max(b_high, QPointF::dotProduct(p, normal));
            }
            if (a_high < b_low + 1e-6 || b_high < a_low + 1e-6)
                return false;
        }
    }
    return true;
}

// Whether point lies inside the convex polygon (not on its border).
bool inside(const QPointF& point, const std::vector<QPointF>& polygon)
{
    const double eps = 1e-3;
    const QPointF around[] = { point + QPointF(eps, 0), point + QPointF(-eps, 0),
        point + QPointF(0, eps), point + QPointF(0, -eps) };
    return insides_meet(std::vector<QPointF>(std::begin(around), std::end(around)), polygon);
}

// The point of the loop highest on the page.
QPointF highest(const std::vector<QPointF>& loop)
{
    return *std::min_element(
        loop.begin(), loop.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
}

// Whether the loop has exactly the given corners, in any order.
bool has_corners(const std::vector<QPointF>& loop, const std::vector<QPointF>& corners)
{
    if (loop.size() != corners.size())
        return false;
    for (const QPointF& corner : corners)
        if (std::none_of(
                loop.begin(), loop.end(), [&](const QPointF& p) { return near(p, corner); }))
            return false;
    return true;
}

// Renders the document to PNG with rsvg-convert, which must succeed without a word.
void renders(const std::string& svg, const QString& name)
{
    const QString rsvg = QStandardPaths::findExecutable("rsvg-convert");
    if (rsvg.isEmpty())
        QSKIP("rsvg-convert is not installed");
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString svg_file = directory.filePath(name + ".svg");
    const QString png_file = directory.filePath(name + ".png");
    QFile file(svg_file);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(svg));
    file.close();
    QProcess process;
    process.start(rsvg, { svg_file, "-o", png_file });
    QVERIFY(process.waitForFinished(60000));
    const QByteArray said = process.readAllStandardError() + process.readAllStandardOutput();
    QVERIFY2(
        process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, said.constData());
    QVERIFY2(said.isEmpty(), said.constData());
    QVERIFY(QFileInfo(png_file).size() > 0);
}

// A fill "#rrggbb" in CIE L*a*b* (sRGB, D65), where the distance between two colours is how
// different they look: about 2 is barely seen, 25 and more tells two pieces apart at a glance.
struct Lab {
    double l, a, b;
};
Lab lab_of(const QString& fill)
{
    const auto linear = [&](int at) {
        const double c = double(fill.mid(at, 2).toInt(nullptr, 16)) / 255;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(1), g = linear(3), b = linear(5);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return { 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)) };
}
double colour_distance(const QString& one, const QString& other)
{
    const Lab a = lab_of(one), b = lab_of(other);
    return std::sqrt(
        (a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

// The hue of a fill "#rrggbb", in degrees.
double hue_of(const QString& fill)
{
    const double r = fill.mid(1, 2).toInt(nullptr, 16), g = fill.mid(3, 2).toInt(nullptr, 16),
                 b = fill.mid(5, 2).toInt(nullptr, 16);
    const double hue = std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b) * 180 / M_PI;
    return hue < 0 ? hue + 360 : hue;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<Picture>("picture");
        QTest::addColumn<std::string>("expected");

        QTest::newRow("square: letters, empty cells, gaps, from the smallest x and y")
            << Picture { Grid::square,
                   { { "L", cells({ { 2, 5 }, { 2, 6 }, { 3, 6 } }) },
                       { "I", cells({ { 5, 5 }, { 5, 6 } }) } },
                   cells({ { 3, 5 }, { 4, 6 } }), "" }
            << std::string("L. I\nLL.I\n");
        QTest::newRow("square: no regions, a board alone") << Picture { Grid::square, {},
            cells({ { 0, 0 }, { 1, 0 }, { 1, 1 } }), "" } << std::string("..\n .\n");
        QTest::newRow("triangle: up and down told apart by the slanted edges")
            << Picture { Grid::triangle,
                   { { "A", cells({ { 0, 0 }, { 1, 0 }, { 0, 1 } }) },
                       { "B", cells({ { 2, 0 }, { 1, 1 } }) } },
                   cells({ { 3, 0 } }), "" }
            << std::string("/A\\A/B\\./\n\\A/B\\\n");
        QTest::newRow("triangle: starting at an odd x keeps each triangle's direction")
            << Picture { Grid::triangle, { { "C", cells({ { 1, 0 }, { 2, 0 } }) } }, {}, "" }
            << std::string("\\C/C\\\n");
        QTest::newRow("hex: each line half a hexagon further right, hexagons two apart")
            << Picture { Grid::hex,
                   { { "A", cells({ { 1, 0 }, { 2, 0 }, { 0, 1 } }) },
                       { "B", cells({ { 2, 1 } }) } },
                   cells({ { 1, 1 } }), "" }
            << std::string(" A A\nA . B\n");
        QTest::newRow("hex: from the leftmost hexagon, which need not have the smallest x")
            << Picture { Grid::hex,
                   { { "A", cells({ { 3, 0 }, { 3, 1 } }) }, { "B", cells({ { 2, 2 } }) } },
                   cells({ { 0, 4 } }), "" }
            << std::string("  A\n   A\n  B\n\n.\n");
        QTest::newRow("hex: a board alone")
            << Picture { Grid::hex, {}, cells({ { 0, 0 }, { 1, 0 }, { 0, 1 } }), "" }
            << std::string(". .\n .\n");
        // Lines as long as their own cells reach: not 100001 lines of 100001 characters.
        QTest::newRow("square: two cells far apart") << Picture { Grid::square,
            { { "A", cells({ { 0, 0 } }) }, { "B", cells({ { 100000, 100000 } }) } }, {},
            "" } << "A" + std::string(100000, '\n') + std::string(100000, ' ') + "B\n";
        QTest::newRow("empty picture") << Picture {} << std::string();

        // Cube grid: the layers side by side, each under its z.
        QTest::newRow("cube: the Soma cube solved") << soma_solution()
                                                    << std::string("z=0  z=1  z=2\n"
                                                                   "VVL  ZTP  TTT\n"
                                                                   "ZVL  ZPP  ABP\n"
                                                                   "ZLL  AAB  ABB\n");
        QTest::newRow("cube: two layers of one row") << Picture { Grid::cube,
            { { "A", cells({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, 1 } }) },
                { "B", cells({ { 1, 0, 1 } }) } },
            {}, "" } << std::string("z=0  z=1\nAA   AB\n");
        // Layers as wide as the widest caption; a z without cells left out; an empty cell.
        QTest::newRow("cube: wide captions, a gap in z, from the smallest x and y") << Picture {
            Grid::cube,
            { { "I", cells({ { 5, 2, -1 }, { 5, 3, -1 } }) }, { "O", cells({ { 6, 2, 2 } }) } },
            cells({ { 6, 3, -1 } }), ""
        } << std::string("z=-1  z=2\nI      O\nI.\n");
        QTest::newRow("cube: a board alone")
            << Picture { Grid::cube, {}, CubeGridBoard::box(2, 1, 2).cells(), "" }
            << std::string("z=0  z=1\n..   ..\n");
    }
    void text()
    {
        QFETCH(Picture, picture);
        QFETCH(std::string, expected);
        QCOMPARE(QString::fromStdString(text_drawing(picture)), QString::fromStdString(expected));
    }

    void hex_text_reads_back_as_a_drawing()
    {
        // The text of a hexagon-grid picture is a drawing (drawing.h) of its cells: read back,
        // each cell has its region's letter, in normalized position.
        const Picture picture { Grid::hex,
            { { "bar", cells({ { 5, 2 }, { 6, 2 }, { 7, 2 } }) },
                { "bend", cells({ { 4, 3 }, { 5, 3 }, { 3, 4 } }) },
                { "x", cells({ { 8, 0 }, { 8, 1 } }) } },
            cells({ { 6, 3 }, { 4, 4 } }), "" };
        const std::vector<char> letters = region_letters(picture.grid, picture.regions);
        IndexSet covered;
        for (const Region& region : picture.regions)
            covered.insert(region.cells.begin(), region.cells.end());
        const IndexSet moved = model::normal_position(Grid::hex, covered);
        // Normalizing moves every cell alike: by the first cell's move.
        const Index offset(
            moved.begin()->x - covered.begin()->x, moved.begin()->y - covered.begin()->y);
        std::map<Index, char> expected;
        for (std::size_t i = 0; i < picture.regions.size(); ++i)
            for (const Index& cell : picture.regions[i].cells)
                expected[Index(cell.x + offset.x, cell.y + offset.y)] = letters[i];
        const std::string text = text_drawing(picture);
        QVERIFY2(labels_from_text(text, Grid::hex) == expected, text.c_str());
    }

    void several_pictures_are_labelled_and_separated()
    {
        const std::vector<Picture> pictures {
            { Grid::square, { { "O", cells({ { 0, 0 } }) } }, {}, "first" },
            { Grid::square, { { "X", cells({ { 0, 0 } }) } }, {}, "" },
        };
        QCOMPARE(QString::fromStdString(text_drawing(pictures)), QString("first\nO\n\nX\n"));

        // A gallery of polycubes, each piece one picture.
        const std::vector<Picture> pieces {
            { Grid::cube, { { "I", cells({ { 0, 0 }, { 1, 0 }, { 2, 0 } }) } }, {}, "I" },
            { Grid::cube,
                { { "P", cells({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }) } }, {},
                "P" },
        };
        QCOMPARE(QString::fromStdString(text_drawing(pieces)),
            QString("I\n"
                    "z=0\n"
                    "III\n"
                    "\n"
                    "P\n"
                    "z=0  z=1\n"
                    "PP   P\n"
                    "P\n"));
    }

    void letters_prefer_the_names()
    {
        const std::vector<Region> regions { { "bar", cells({ { 0, 0 } }) },
            { "b", cells({ { 1, 0 } }) }, { "bat", cells({ { 2, 0 } }) },
            { "x-ray", cells({ { 3, 0 } }) }, { "&", cells({ { 4, 0 } }) } };
        const std::vector<char> letters = region_letters(Grid::square, regions);
        // "b" keeps its own letter; "bar" takes the other case; "bat" the next letter of its
        // name; a name without a free letter of its own takes the first free one.
        QCOMPARE(QString(QByteArray(letters.data(), int(letters.size()))), QString("BbaxA"));
    }

    void letters_beyond_62_differ_from_the_neighbors_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<Index>("step");
        QTest::newRow("squares in a row") << Grid::square << Index(1, 0);
        // Cells that differ only in z are distinct cells, and neighbors.
        QTest::newRow("cubes one above another") << Grid::cube << Index(0, 0, 1);
    }
    void letters_beyond_62_differ_from_the_neighbors()
    {
        // 100 one-cell regions in a line, all named "p": neighbors must still differ.
        QFETCH(Grid, grid);
        QFETCH(Index, step);
        std::vector<Region> regions;
        for (int i = 0; i < 100; ++i)
            regions.push_back({ "p", cells({ { step.x * i, step.y * i, step.z * i } }) });
        const std::vector<char> letters = region_letters(grid, regions);
        QCOMPARE(std::set<char>(letters.begin(), letters.begin() + 62).size(), std::size_t(62));
        for (std::size_t i = 1; i < letters.size(); ++i)
            QVERIFY2(letters[i] != letters[i - 1], qPrintable(QString::number(i)));
        for (const char c : letters)
            QVERIFY(std::isalnum(static_cast<unsigned char>(c)));
    }

    void letters_of_many_regions_without_cells()
    {
        // A gallery's pieces are lettered as regions without cells, each drawn alone: far past
        // the 62 characters, every region still gets a letter or digit, the first 62 distinct.
        const std::vector<Region> regions(5000, Region { "p", {} });
        const std::vector<char> letters = region_letters(Grid::square, regions);
        QCOMPARE(letters.size(), regions.size());
        QCOMPARE(std::set<char>(letters.begin(), letters.begin() + 62).size(), std::size_t(62));
        for (const char c : letters)
            QVERIFY(std::isalnum(static_cast<unsigned char>(c)));
    }

    void svg_has_one_titled_path_per_region_with_distinct_fills()
    {
        const Picture picture { Grid::square,
            { { "P", cells({ { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, { 0, 2 } }) },
                { "P", cells({ { 1, 2 }, { 2, 2 }, { 2, 1 }, { 2, 0 }, { 3, 0 } }) },
                { "a<b&\"c\"", cells({ { 3, 1 } }) } },
            cells({ { 3, 2 } }), "label <1>" };
        QString view_box;
        const std::vector<SvgPath> paths = svg_paths(svg_document({ picture }), &view_box);
        QVERIFY(!view_box.isEmpty());
        std::vector<SvgPath> pieces;
        for (const SvgPath& path : paths)
            if (path.cls == "piece")
                pieces.push_back(path);
        QCOMPARE(pieces.size(), std::size_t(3));
        QCOMPARE(pieces[0].title, QString("P"));
        QCOMPARE(pieces[2].title, QString("a<b&\"c\""));
        const std::set<QString> fills { pieces[0].fill, pieces[1].fill, pieces[2].fill };
        QCOMPARE(fills.size(), std::size_t(3));
        int empty = 0;
        for (const SvgPath& path : paths)
            if (path.cls == "empty") {
                ++empty;
                QCOMPARE(path.fill, QString("#d3d3d3"));
            }
        QCOMPARE(empty, 1);
    }

    void svg_colours_tell_the_names_apart_data()
    {
        QTest::addColumn<std::vector<Picture>>("pictures");
        // The Soma pieces as a gallery, one picture each, as the command draws a set.
        std::vector<Picture> soma;
        for (const Region& region : soma_solution().regions)
            soma.push_back({ Grid::cube, { region }, {}, region.name });
        QTest::newRow("the seven Soma pieces") << soma;
        Picture pentominoes { Grid::square, {}, {}, "" };
        for (const char name : std::string("FILNPTUVWXYZ"))
            pentominoes.regions.push_back(
                { std::string(1, name), cells({ { int(pentominoes.regions.size()), 0 } }) });
        QTest::newRow("twelve names in a picture") << std::vector<Picture> { pentominoes };
    }
    void svg_colours_tell_the_names_apart()
    {
        // Each name's colour (a cube's front face shows it unshaded) stands clearly apart from
        // every other name's.
        QFETCH(std::vector<Picture>, pictures);
        const std::string svg = svg_document(pictures);
        std::map<QString, QString> fills; // by name
        for (const SvgCube& cube : svg_cubes(svg).cubes)
            for (const SvgPath& face : cube.faces)
                if (face.cls == "front")
                    fills[cube.title] = face.fill;
        for (const SvgPath& path : svg_paths(svg))
            if (path.cls == "piece")
                fills[path.title] = path.fill;
        std::size_t names = 0;
        for (const Picture& picture : pictures)
            names += picture.regions.size();
        QCOMPARE(fills.size(), names);
        for (auto one = fills.begin(); one != fills.end(); ++one)
            for (auto other = std::next(one); other != fills.end(); ++other)
                QVERIFY2(colour_distance(one->second, other->second) >= 25,
                    qPrintable(one->first + " " + one->second + " and " + other->first + " "
                        + other->second + " look alike"));
    }

    void svg_copies_share_a_hue_in_shades_apart()
    {
        // Three copies of P among other names, and more names than colours: the copies share
        // P's hue in lightnesses apart; every region has a fill of its own.
        Picture picture { Grid::square, {}, {}, "" };
        for (int i = 0; i < 40; ++i)
            picture.regions.push_back(
                { i < 3 ? "P" : "n" + std::to_string(i), cells({ { i, 0 } }) });
        std::vector<QString> fills;
        for (const SvgPath& path : svg_paths(svg_document({ picture })))
            if (path.cls == "piece")
                fills.push_back(path.fill);
        QCOMPARE(fills.size(), picture.regions.size());
        QCOMPARE(std::set<QString>(fills.begin(), fills.end()).size(), fills.size());
        for (int copy = 1; copy < 3; ++copy) {
            QVERIFY(std::abs(hue_of(fills[0]) - hue_of(fills[std::size_t(copy)])) < 3);
            QVERIFY(std::abs(lab_of(fills[0]).l - lab_of(fills[std::size_t(copy)]).l) > 10);
        }
        QVERIFY(std::abs(lab_of(fills[1]).l - lab_of(fills[2]).l) > 10);
    }

    void svg_grid_lines_are_the_sides_in_straight_lines_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<CellSet>("region");
        QTest::addColumn<CellSet>("empty");
        // A ring with a hole and a cell off it; empty cells beside and apart.
        QTest::newRow("square") << Grid::square
                                << cells({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 2, 1 },
                                       { 0, 2 }, { 1, 2 }, { 2, 2 }, { 4, 1 } })
                                << cells({ { 3, 0 }, { 3, 1 }, { 3, 2 }, { 6, 6 } });
        QTest::newRow("triangle") << Grid::triangle
                                  << cells({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 1, 1 },
                                         { 2, 1 }, { 3, 1 }, { 4, 1 }, { 7, 0 } })
                                  << cells({ { 4, 0 }, { 5, 0 }, { 5, 1 }, { 9, 3 } });
    }
    void svg_grid_lines_are_the_sides_in_straight_lines()
    {
        // The lines between the cells of the pieces ("cells") and between the empty cells
        // ("empty-lines") run along exactly the cells' sides (the oracle's corners), each side
        // once, joined into the longest straight lines they make: no line goes on where another
        // of the same direction starts.
        QFETCH(Grid, grid);
        QFETCH(CellSet, region);
        QFETCH(CellSet, empty);
        const Picture picture { grid, { { "R", region } }, empty, "" };
        const std::vector<SvgPath> paths = svg_paths(svg_document({ picture }));
        const double h = grid == Grid::square ? 1 : std::sqrt(3.0) / 2;
        const double across = grid == Grid::square ? 1 : 0.5;
        for (const auto& [cls, shown] :
            { std::pair(QString("cells"), region), std::pair(QString("empty-lines"), empty) }) {
            // The oracle's sides on the page, from their least corner.
            std::set<std::pair<std::pair<long, long>, std::pair<long, long>>> expected, drawn;
            QPointF least(1e9, 1e9), drawn_least(1e9, 1e9);
            std::vector<std::pair<QPointF, QPointF>> sides;
            for (const Index& cell : shown) {
                const std::vector<model::Point> c = model::corners(grid, cell);
                for (std::size_t i = 0; i < c.size(); ++i) {
                    const model::Point& a = c[i];
                    const model::Point& b = c[(i + 1) % c.size()];
                    sides.emplace_back(QPointF(double(a.first) * across, double(a.second) * h),
                        QPointF(double(b.first) * across, double(b.second) * h));
                    for (const QPointF& p : { sides.back().first, sides.back().second })
                        least = QPointF(std::min(least.x(), p.x()), std::min(least.y(), p.y()));
                }
            }
            const auto key = [](const QPointF& a, const QPointF& b, const QPointF& origin) {
                const auto rounded = [&](const QPointF& p) {
                    return std::pair<long, long>(std::lround((p.x() - origin.x()) * 1000),
                        std::lround((p.y() - origin.y()) * 1000));
                };
                const std::pair<long, long> one = rounded(a), other = rounded(b);
                return std::make_pair(std::min(one, other), std::max(one, other));
            };
            for (const auto& [a, b] : sides)
                expected.insert(key(a, b, least));
            const std::vector<std::vector<QPointF>> lines
                = loops_of(path_of_class(paths, cls).data);
            for (const auto& line : lines) {
                QCOMPARE(line.size(), std::size_t(2));
                for (const QPointF& p : line)
                    drawn_least = QPointF(
                        std::min(drawn_least.x(), p.x()), std::min(drawn_least.y(), p.y()));
            }
            std::size_t unit_sides = 0;
            for (const auto& line : lines) {
                const QPointF step = line[1] - line[0];
                const long count = std::lround(std::hypot(step.x(), step.y()));
                QVERIFY(count >= 1);
                unit_sides += std::size_t(count);
                for (long i = 0; i < count; ++i)
                    drawn.insert(key(line[0] + step * double(i) / double(count),
                        line[0] + step * double(i + 1) / double(count), drawn_least));
                // The line is as long as it goes: no other line of its direction starts at its end.
                for (const auto& other : lines) {
                    const QPointF other_step = other[1] - other[0];
                    const bool parallel
                        = std::abs(step.x() * other_step.y() - step.y() * other_step.x()) < 1e-6;
                    QVERIFY(!(parallel && (near(other[0], line[1]) || near(other[1], line[0]))));
                }
            }
            QVERIFY2(drawn == expected, qPrintable(cls));
            QCOMPARE(unit_sides, expected.size());
        }
    }

    void svg_of_a_large_board_stays_small()
    {
        // 300 x 300 squares: one outline for the grey, 602 lines for the white between them,
        // and pixels no more than max_pixels a side, a square's 32 pixels fewer to fit.
        CellSet board;
        for (int x = 0; x < 300; ++x)
            for (int y = 0; y < 300; ++y)
                board.insert(Index(x, y));
        QString view_box;
        const std::string svg = svg_document({ Picture { Grid::square, {}, board, "" } });
        const std::vector<SvgPath> paths = svg_paths(svg, &view_box);
        QCOMPARE(loops_of(path_of_class(paths, "empty").data).size(), std::size_t(1));
        QCOMPARE(loops_of(path_of_class(paths, "empty-lines").data).size(), std::size_t(602));
        QVERIFY2(svg.size() < 40000, qPrintable(QString::number(svg.size())));
        QXmlStreamReader xml(QByteArray::fromStdString(svg));
        while (!xml.isStartElement() || xml.name() != QLatin1String("svg"))
            xml.readNext();
        const double width = xml.attributes().value("width").toDouble();
        const double height = xml.attributes().value("height").toDouble();
        QCOMPARE(width, 4096.0);
        QCOMPARE(height, 4096.0);
        QCOMPARE(view_box, QString("0 0 301 301"));
    }

    void svg_legend_keys_the_colours()
    {
        // Two pictures: P twice in the first, once in the second, then Q and a name to escape.
        // The key names each once, in the order they come, after a swatch of each fill its
        // regions have (P's two copies: two), and only when asked for.
        const std::vector<Picture> pictures {
            { Grid::square, { { "P", cells({ { 0, 0 } }) }, { "P", cells({ { 1, 0 } }) } }, {},
                "" },
            { Grid::square,
                { { "P", cells({ { 0, 0 } }) }, { "Q", cells({ { 1, 0 } }) },
                    { "a<b", cells({ { 2, 0 } }) } },
                {}, "" },
        };
        SvgStyle style;
        style.legend = true;
        const std::string svg = svg_document(pictures, style);
        std::vector<QString> piece_fills;
        for (const SvgPath& path : svg_paths(svg))
            if (path.cls == "piece")
                piece_fills.push_back(path.fill);
        QCOMPARE(piece_fills.size(), std::size_t(5));
        std::vector<QString> swatches, names;
        bool in_legend = false;
        QXmlStreamReader xml(QByteArray::fromStdString(svg));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("g"))
                in_legend = false;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("g"))
                in_legend = xml.attributes().value("class") == QLatin1String("legend");
            else if (in_legend && xml.name() == QLatin1String("rect"))
                swatches.push_back(xml.attributes().value("fill").toString());
            else if (in_legend && xml.name() == QLatin1String("text"))
                names.push_back(xml.readElementText());
        }
        QCOMPARE(names, (std::vector<QString> { "P", "Q", "a<b" }));
        QCOMPARE(swatches,
            (std::vector<QString> {
                piece_fills[0], piece_fills[1], piece_fills[3], piece_fills[4] }));
        QVERIFY(svg_document(pictures).find("legend") == std::string::npos);
    }

    void svg_labels_and_captions_of_several_lines()
    {
        // Each line of a label or caption is a <text> of its own, one under another; a caption
        // line too long for the document is broken at spaces into lines that fit it.
        const Picture picture { Grid::square, { { "X", cells({ { 0, 0 }, { 1, 0 }, { 2, 0 } }) } },
            {}, "#1\nleft out: L" };
        SvgStyle style;
        style.caption = "first line\n" + std::string("word word word word word word word");
        const std::string svg = svg_document({ picture }, style);
        std::vector<std::pair<QString, double>> texts; // text, y
        QXmlStreamReader xml(QByteArray::fromStdString(svg));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("text")) {
                const double y = xml.attributes().value("y").toDouble();
                texts.emplace_back(xml.readElementText(), y);
            }
        }
        QCOMPARE(texts.size(), std::size_t(6));
        QCOMPARE(texts[0].first, QString("#1"));
        QCOMPARE(texts[1].first, QString("left out: L"));
        QVERIFY(texts[1].second > texts[0].second);
        QCOMPARE(texts[2].first, QString("first line"));
        // The rest: the words in order, in lines of at most 16 letters (the least that a narrow
        // document breaks lines to), each as long as the next word allows.
        QStringList words;
        for (std::size_t i = 3; i < texts.size(); ++i) {
            QVERIFY(texts[i].second > texts[i - 1].second);
            QVERIFY(texts[i].first.size() <= 16);
            if (i + 1 < texts.size())
                QVERIFY(
                    texts[i].first.size() + 1 + texts[i + 1].first.section(' ', 0, 0).size() > 16);
            words << texts[i].first;
        }
        QCOMPARE(words.join(' '), QString("word word word word word word word"));
        // The captions stand above the picture, the labels under it.
        QVERIFY(texts[2].second < texts[0].second);
    }

    void svg_pixels_bounded_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<double>("max_pixels");
        QTest::addColumn<double>("pixels_per_unit");
        // Few pictures keep the size asked for; many get smaller cells.
        QTest::newRow("one picture") << 1 << 4096.0 << 32.0;
        QTest::newRow("a thousand pictures") << 1000 << 4096.0 << 32.0;
        QTest::newRow("a lower bound") << 50 << 300.0 << 32.0;
        QTest::newRow("no bound") << 1000 << 0.0 << 32.0;
    }
    void svg_pixels_bounded()
    {
        QFETCH(int, pictures);
        QFETCH(double, max_pixels);
        QFETCH(double, pixels_per_unit);
        std::vector<Picture> gallery;
        for (int i = 0; i < pictures; ++i)
            gallery.push_back({ Grid::square, { { "P", cells({ { 0, 0 }, { 0, 1 }, { 0, 2 } }) } },
                {}, "#" + std::to_string(i + 1) });
        SvgStyle style;
        style.pixels_per_unit = pixels_per_unit;
        style.max_pixels = max_pixels;
        style.caption = "caption";
        QString view_box;
        const std::string svg = svg_document(gallery, style);
        svg_paths(svg, &view_box);
        QXmlStreamReader xml(QByteArray::fromStdString(svg));
        while (!xml.isStartElement() || xml.name() != QLatin1String("svg"))
            xml.readNext();
        const double width = xml.attributes().value("width").toDouble();
        const double height = xml.attributes().value("height").toDouble();
        const double units_wide = view_box.split(' ')[2].toDouble();
        const double units_high = view_box.split(' ')[3].toDouble();
        if (max_pixels > 0)
            QVERIFY(std::max(width, height) <= max_pixels + 1e-3);
        const double expected = max_pixels > 0
            ? std::min(pixels_per_unit, max_pixels / std::max(units_wide, units_high))
            : pixels_per_unit;
        QVERIFY(std::abs(width - units_wide * expected) < 0.01);
        QVERIFY(std::abs(height - units_high * expected) < 0.01);
        // The frames of a gallery make a near-square document.
        if (pictures > 1)
            QVERIFY(units_wide / units_high > 0.5 && units_wide / units_high < 2);
    }

    void svg_outlines_follow_the_cells()
    {
        // A 2 x 1 piece is one rectangle of 4 corners; a ring of 8 squares is two loops.
        const Picture picture { Grid::square,
            { { "I", cells({ { 0, 0 }, { 1, 0 } }) },
                { "O",
                    cells({ { 3, 0 }, { 4, 0 }, { 5, 0 }, { 3, 1 }, { 5, 1 }, { 3, 2 }, { 4, 2 },
                        { 5, 2 } }) } },
            {}, "" };
        const std::vector<SvgPath> paths = svg_paths(svg_document({ picture }));
        QCOMPARE(paths[0].cls, QString("piece"));
        const auto domino = loops_of(paths[0].data);
        QCOMPARE(domino.size(), std::size_t(1));
        QCOMPARE(domino[0].size(), std::size_t(4));
        const QPointF origin = domino[0][0]; // the loop starts at the smallest corner
        QVERIFY(near(domino[0][2] - origin, QPointF(2, 1)));
        const auto ring = loops_of(paths[1].data);
        QCOMPARE(ring.size(), std::size_t(2));
        QCOMPARE(ring[0].size(), std::size_t(4));
        QCOMPARE(ring[1].size(), std::size_t(4));
    }

    void svg_triangles_are_equilateral()
    {
        const double h = std::sqrt(3.0) / 2;
        const Picture picture { Grid::triangle,
            { { "up", cells({ { 0, 0 } }) }, { "down", cells({ { 3, 0 } }) } }, {}, "" };
        const std::vector<SvgPath> paths = svg_paths(svg_document({ picture }));
        const auto up = loops_of(paths[0].data);
        const auto down = loops_of(paths[1].data);
        QCOMPARE(up.size(), std::size_t(1));
        QCOMPARE(down.size(), std::size_t(1));
        // Corners relative to the picture's top left, sorted: triangle 0 points up from x = 0,
        // triangle 3 points down, 3 half sides to the right.
        QPointF top_left = up[0][0];
        for (const auto& loop : { up[0], down[0] })
            for (const QPointF& corner : loop)
                top_left = QPointF(
                    std::min(top_left.x(), corner.x()), std::min(top_left.y(), corner.y()));
        const auto relative = [&](std::vector<QPointF> corners) {
            for (QPointF& corner : corners)
                corner -= top_left;
            std::sort(corners.begin(), corners.end(), [](const QPointF& a, const QPointF& b) {
                return a.x() < b.x() - 1e-6 || (a.x() < b.x() + 1e-6 && a.y() < b.y());
            });
            return corners;
        };
        const std::vector<QPointF> up_expected { { 0, h }, { 0.5, 0 }, { 1, h } };
        const std::vector<QPointF> down_expected { { 1.5, 0 }, { 2, h }, { 2.5, 0 } };
        const std::vector<QPointF> up_corners = relative(up[0]), down_corners = relative(down[0]);
        QCOMPARE(up_corners.size(), std::size_t(3));
        QCOMPARE(down_corners.size(), std::size_t(3));
        for (std::size_t i = 0; i < 3; ++i) {
            QVERIFY(near(up_corners[i], up_expected[i]));
            QVERIFY(near(down_corners[i], down_expected[i]));
        }
    }

    void svg_hexagons_are_regular_and_pointy_topped()
    {
        // One loop per cell in the grid lines, each a regular hexagon 1 wide with a corner on
        // top, where the oracle's model of the plane puts it.
        const CellSet hexagons = cells({ { 0, 0 }, { 1, 0 }, { 0, 1 }, { 3, 1 }, { -2, 3 } });
        const Picture picture { Grid::hex, { { "A", hexagons } }, {}, "" };
        const auto loops
            = loops_of(path_of_class(svg_paths(svg_document({ picture })), "cells").data);
        QCOMPARE(loops.size(), hexagons.size());
        const double side = 1 / std::sqrt(3.0);
        std::vector<QPointF> drawn, modelled;
        for (const auto& loop : loops) {
            QCOMPARE(loop.size(), std::size_t(6));
            for (std::size_t i = 0; i < 6; ++i) {
                const QPointF edge = loop[(i + 1) % 6] - loop[i];
                QVERIFY(std::abs(std::hypot(edge.x(), edge.y()) - side) < 1e-3);
            }
            const auto top = std::min_element(loop.begin(), loop.end(),
                [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
            for (const QPointF& corner : loop) {
                if (&corner != &*top)
                    QVERIFY(corner.y() > top->y() + 0.2);
            }
            drawn.insert(drawn.end(), loop.begin(), loop.end());
        }
        for (const Index& cell : hexagons)
            for (const model::Point& corner : model::corners(Grid::hex, cell))
                modelled.push_back(hexagon_corner_on_page(corner));
        // The same corners, up to the move that places the picture in its frame.
        const auto least = [](const std::vector<QPointF>& points) {
            QPointF result = points.front();
            for (const QPointF& p : points)
                result = QPointF(std::min(result.x(), p.x()), std::min(result.y(), p.y()));
            return result;
        };
        const QPointF move = least(drawn) - least(modelled);
        for (const QPointF& corner : modelled)
            QVERIFY(std::any_of(drawn.begin(), drawn.end(),
                [&](const QPointF& d) { return near(d, corner + move); }));
        for (const QPointF& corner : drawn)
            QVERIFY(std::any_of(modelled.begin(), modelled.end(),
                [&](const QPointF& m) { return near(corner, m + move); }));
    }

    void svg_cubes_rebuild_the_solution()
    {
        // Read back as a person would: each cube's top tells its place, its layer from how far
        // down it lies. The Soma cube's layers span x and y from 0 to 2: each (3 + 3) / 2 + 1
        // high, 0.8 apart.
        const double c = std::sqrt(3.0) / 2, layer_step = 4 + 0.8;
        const SvgCubes svg = svg_cubes(svg_document({ soma_solution() }));
        QCOMPARE(svg.cubes.size(), std::size_t(27));
        QPointF origin(0, 1e9); // the top corner of cube (0, 0, 0), the highest of all
        for (const SvgCube& cube : svg.cubes) {
            QCOMPARE(cube.faces.size(), std::size_t(3));
            const QPointF top = highest(loops_of(cube.faces[0].data).at(0));
            if (top.y() < origin.y())
                origin = top;
        }
        CellLabels rebuilt;
        std::vector<Index> places; // of the cubes, in document order
        for (const SvgCube& cube : svg.cubes) {
            // A top with edges 1 at 30 degrees, the front and the side hanging 1 below it.
            const std::vector<QPointF> top = loops_of(cube.faces[0].data).at(0);
            const QPointF t = highest(top);
            const QPointF right(c, 0.5), left(-c, 0.5), down(0, 1);
            QCOMPARE(cube.faces[0].cls, QString("top"));
            QVERIFY(has_corners(top, { t, t + right, t + right + left, t + left }));
            QCOMPARE(cube.faces[1].cls, QString("front"));
            QVERIFY(has_corners(loops_of(cube.faces[1].data).at(0),
                { t + left, t + left + right, t + left + right + down, t + left + down }));
            QCOMPARE(cube.faces[2].cls, QString("side"));
            QVERIFY(has_corners(loops_of(cube.faces[2].data).at(0),
                { t + right, t + right + left, t + right + left + down, t + right + down }));

            const QPointF from = t - origin;
            const int z = int(std::floor(from.y() / layer_step + 1e-6));
            const double x_minus_y = from.x() / c, x_plus_y = 2 * (from.y() - z * layer_step);
            QVERIFY(std::abs(x_minus_y - std::round(x_minus_y)) < 1e-3);
            QVERIFY(std::abs(x_plus_y - std::round(x_plus_y)) < 1e-3);
            const int a = int(std::lround(x_minus_y)), b = int(std::lround(x_plus_y));
            const Index place((a + b) / 2, (b - a) / 2, z);
            QVERIFY2(
                rebuilt.emplace(place, cube.title.toLatin1().at(0)).second, qPrintable(cube.title));
            places.push_back(place);
        }
        QVERIFY(rebuilt == cell_labels_from_text(soma_layers, Grid::cube));

        // Painter's order: where two cubes' faces overlap, the later is the nearer, in the same
        // layer; so every top shows whole.
        for (std::size_t i = 0; i < svg.cubes.size(); ++i)
            for (std::size_t j = i + 1; j < svg.cubes.size(); ++j)
                for (const SvgPath& earlier : svg.cubes[i].faces)
                    for (const SvgPath& later : svg.cubes[j].faces)
                        if (insides_meet(loops_of(earlier.data)[0], loops_of(later.data)[0])) {
                            QCOMPARE(places[j].z, places[i].z);
                            QVERIFY(places[j].x + places[j].y > places[i].x + places[i].y);
                            QVERIFY(earlier.cls != "top");
                        }

        // Each top bears its piece's letter; the layers their labels.
        std::size_t letters = 0;
        for (const SvgText& text : svg.texts) {
            if (text.group != "letters")
                continue;
            ++letters;
            std::size_t under = 0;
            for (const SvgCube& cube : svg.cubes)
                if (inside(text.at, loops_of(cube.faces[0].data)[0])) {
                    ++under;
                    QCOMPARE(text.text, cube.title);
                }
            QCOMPARE(under, std::size_t(1));
        }
        QCOMPARE(letters, std::size_t(27));
        QStringList labels;
        for (const SvgText& text : svg.texts)
            if (text.group == "layer")
                labels << text.text;
        QCOMPARE(labels, QStringList({ "z=0", "z=1", "z=2" }));
    }

    void svg_cubes_of_regions_and_floors_of_empty_cells()
    {
        // Two regions of one name in the 2 x 2 x 3 box, its other cells empty: a cube for each
        // region cube, shaded from its region's own colour; a floor for each empty cell.
        const CubeGridBoard box = CubeGridBoard::box(2, 2, 3);
        Picture picture { Grid::cube,
            { { "I", cells({ { 0, 0, 1 }, { 1, 0, 1 } }) }, { "I", cells({ { 1, 1, 2 } }) } }, {},
            "" };
        for (const Index& cell : box.cells())
            if (cell != Index(0, 0, 1) && cell != Index(1, 0, 1) && cell != Index(1, 1, 2))
                picture.empty_cells.insert(cell);
        const SvgCubes svg = svg_cubes(svg_document({ picture }));
        QCOMPARE(svg.cubes.size(), std::size_t(3));
        std::map<QString, int> tops; // by fill
        for (const SvgCube& cube : svg.cubes) {
            QCOMPARE(cube.title, QString("I"));
            const std::set<QString> fills { cube.faces[0].fill, cube.faces[1].fill,
                cube.faces[2].fill };
            QCOMPARE(fills.size(), std::size_t(3)); // top, front and side shaded apart
            ++tops[cube.faces[0].fill];
        }
        QCOMPARE(tops.size(), std::size_t(2));
        QVERIFY(tops.begin()->second + std::next(tops.begin())->second == 3);
        QVERIFY(tops.begin()->second == 1 || tops.begin()->second == 2);
        // The floors: one path per layer, a rhombus per empty cell, none where a cube stands (its
        // top moved down by an edge).
        QCOMPARE(svg.empty.size(), std::size_t(3));
        std::size_t floors = 0;
        for (const SvgPath& path : svg.empty) {
            for (const auto& floor : loops_of(path.data)) {
                ++floors;
                QCOMPARE(floor.size(), std::size_t(4));
                for (const SvgCube& cube : svg.cubes) {
                    std::vector<QPointF> under = loops_of(cube.faces[0].data)[0];
                    for (QPointF& corner : under)
                        corner += QPointF(0, 1);
                    QVERIFY(!has_corners(floor, under));
                }
            }
        }
        QCOMPARE(floors, picture.empty_cells.size());
        // Letters tell the two regions of one name apart, as their shades do.
        std::map<QString, std::set<QString>> letters; // by the fill of the top they stand on
        for (const SvgText& text : svg.texts)
            if (text.group == "letters")
                for (const SvgCube& cube : svg.cubes)
                    if (inside(text.at, loops_of(cube.faces[0].data)[0]))
                        letters[cube.faces[0].fill].insert(text.text);
        QCOMPARE(letters.size(), std::size_t(2));
        QCOMPARE(letters.begin()->second.size(), std::size_t(1));
        QCOMPARE(std::next(letters.begin())->second.size(), std::size_t(1));
        QVERIFY(letters.begin()->second != std::next(letters.begin())->second);
    }

    void svg_cubes_of_one_region_bear_no_letters()
    {
        // A piece alone, a thumbnail in a gallery: its label names it, its tops stay plain; and
        // one layer needs no label.
        const Picture piece { Grid::cube,
            { { "L", cells({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 } }) } }, {}, "L" };
        const SvgCubes svg = svg_cubes(svg_document({ piece }));
        QCOMPARE(svg.cubes.size(), std::size_t(4));
        QCOMPARE(svg.texts.size(), std::size_t(1));
        QCOMPARE(svg.texts[0].text, QString("L"));
        QVERIFY(svg.texts[0].group.isEmpty());
    }

    void svg_cube_pictures_render()
    {
        renders(svg_document({ soma_solution() }), "soma");
        std::vector<Picture> tetracubes;
        for (const CubePiece& piece : CubePiece::generate_set(4))
            tetracubes.push_back(
                { Grid::cube, { { std::to_string(tetracubes.size()), piece.index_list() } }, {},
                    "tetracube " + std::to_string(tetracubes.size() + 1) });
        renders(svg_document(tetracubes, SvgStyle { 32, 4, "tetracubes", "8 tetracubes" }),
            "tetracubes");
        renders(svg_document(
                    { Picture { Grid::cube, {}, CubeGridBoard::box(4, 3, 2).cells(), "a board" } }),
            "box");
    }

    void svg_hex_outlines_data()
    {
        QTest::addColumn<CellSet>("region");
        QTest::addColumn<int>("loops");

        QTest::newRow("one hexagon") << cells({ { 0, 0 } }) << 1;
        QTest::newRow("bee") << cells({ { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } }) << 1;
        QTest::newRow("propeller") << cells({ { 1, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 } }) << 1;
        QTest::newRow("ring of six around a hole")
            << cells({ { 1, 0 }, { 2, 0 }, { 0, 1 }, { 2, 1 }, { 0, 2 }, { 1, 2 } }) << 2;
        QTest::newRow("two apart") << cells({ { 0, 0 }, { 2, 0 } }) << 2;
    }
    void svg_hex_outlines()
    {
        // A region's path runs along its border alone: its corners are the border's sides
        // (hexagons' border sides never meet in a straight line), in one loop per border.
        QFETCH(CellSet, region);
        QFETCH(int, loops);
        const Picture picture { Grid::hex, { { "R", region } }, {}, "" };
        const auto outline
            = loops_of(path_of_class(svg_paths(svg_document({ picture })), "piece").data);
        QCOMPARE(int(outline.size()), loops);
        int corners = 0;
        for (const auto& loop : outline)
            corners += int(loop.size());
        QCOMPARE(corners, model::border_sides(Grid::hex, IndexSet(region.begin(), region.end())));
    }

    void svg_picture_fills_its_frame_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<CellSet>("region");
        QTest::addColumn<CellSet>("empty");

        QTest::newRow("square") << Grid::square << cells({ { 2, 1 }, { 3, 1 } })
                                << cells({ { 1, 3 } });
        QTest::newRow("triangle from an up triangle")
            << Grid::triangle << cells({ { 0, 0 }, { 1, 0 } }) << cells({ { 3, 1 } });
        QTest::newRow("triangle from a down triangle")
            << Grid::triangle << cells({ { 1, 0 }, { 2, 0 } }) << cells({ { 1, 1 } });
        QTest::newRow("hex, the leftmost hexagon in a lower row")
            << Grid::hex << cells({ { 3, 0 }, { 4, 0 } }) << cells({ { 1, 2 } });
        QTest::newRow("hex, the widest row at the bottom")
            << Grid::hex << cells({ { 0, 0 } }) << cells({ { -1, 1 }, { 0, 1 } });
        // One layer, whose corners' cells reach the frame: a cube's top the highest point, a
        // floor the lowest.
        QTest::newRow("cube, one layer") << Grid::cube << cells({ { 2, 1, 4 }, { 2, 2, 4 } })
                                         << cells({ { 3, 1, 4 }, { 3, 2, 4 } });
    }
    void svg_picture_fills_its_frame()
    {
        // Alone and without a label, the picture lies half a unit inside each side of the
        // document: its frame is as large as the cells' corners reach.
        QFETCH(Grid, grid);
        QFETCH(CellSet, region);
        QFETCH(CellSet, empty);
        const Picture picture { grid, { { "R", region } }, empty, "" };
        QString view_box;
        const std::vector<SvgPath> paths = svg_paths(svg_document({ picture }), &view_box);
        QPointF least(1e9, 1e9), most(-1e9, -1e9);
        for (const SvgPath& path : paths)
            for (const auto& loop : loops_of(path.data))
                for (const QPointF& p : loop) {
                    least = QPointF(std::min(least.x(), p.x()), std::min(least.y(), p.y()));
                    most = QPointF(std::max(most.x(), p.x()), std::max(most.y(), p.y()));
                }
        const QStringList box = view_box.split(' ');
        QVERIFY(near(least, QPointF(0.5, 0.5)));
        QVERIFY(near(most, QPointF(box[2].toDouble() - 0.5, box[3].toDouble() - 0.5)));
    }

    void svg_gallery_lays_out_frames()
    {
        std::vector<Picture> pictures;
        for (int i = 0; i < 5; ++i)
            pictures.push_back({ Grid::square, { { "X", cells({ { 0, 0 } }) } }, {}, "" });
        QString automatic, two_columns;
        svg_paths(svg_document(pictures), &automatic);
        svg_paths(svg_document(pictures, SvgStyle { 24, 2, "t", "" }), &two_columns);
        const QStringList a = automatic.split(' '), b = two_columns.split(' ');
        // 5 frames: 3 columns and 2 rows when chosen, 2 columns and 3 rows when asked.
        QCOMPARE(a[2].toDouble() / a[3].toDouble(), 1.5);
        QCOMPARE(b[2].toDouble() / b[3].toDouble(), 2.0 / 3.0);
    }

    void svg_caption_above_the_pictures()
    {
        const Picture picture { Grid::square, { { "X", cells({ { 0, 0 } }) } }, {}, "" };
        QString plain_box, captioned_box;
        const std::vector<SvgPath> plain = svg_paths(svg_document({ picture }), &plain_box);
        const std::string captioned = svg_document({ picture }, SvgStyle { 24, 0, "", "a & b" });
        const std::vector<SvgPath> below = svg_paths(captioned, &captioned_box);
        QVERIFY(loops_of(below[0].data)[0][0].y() > loops_of(plain[0].data)[0][0].y());
        QVERIFY(captioned.find(">a &amp; b</text>") != std::string::npos);
        QVERIFY(svg_document({ picture }).find("caption") == std::string::npos);
        // The caption has a line of its own above the frames.
        QVERIFY(captioned_box.split(' ')[3].toDouble() > plain_box.split(' ')[3].toDouble());
        QCOMPARE(captioned_box.split(' ')[2], plain_box.split(' ')[2]);
    }
};

QTEST_APPLESS_MAIN(TestPictures)
#include "test_pictures.moc"
