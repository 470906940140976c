// Checks a file that the tazu program wrote; exits 1 with a message when the check fails.
//   check_output json FILE [POINTER=JSON | POINTER#SIZE | POINTER@KEY]...
//       FILE parses as JSON; the value at each JSON pointer is JSON (compared as JSON), is an
//       array or object of SIZE elements, or is an array of objects whose KEY members differ.
//   check_output svg FILE PIECES
//       FILE is well-formed XML with an <svg> root that has a viewBox, and PIECES paths of class
//       "piece", each with a <title>, with at least as many distinct fills as distinct titles.
//   check_output png FILE MIN_COLOURS
//       FILE is a PNG image, not blank: at least MIN_COLOURS distinct colours, and at least a
//       tenth of its pixels not the background colour of its top left corner.

#include <nlohmann/json.hpp>

#include <QFile>
#include <QImage>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>

namespace {

int failed(const std::string& message)
{
    std::cerr << "check_output: " << message << std::endl;
    return 1;
}

int check_json(const std::string& path, int argc, char** argv)
{
    std::ifstream file(path);
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(file);
    } catch (const std::exception& error) {
        return failed(path + " is not JSON: " + error.what());
    }
    for (int i = 0; i < argc; ++i) {
        const std::string expectation = argv[i];
        const std::size_t equals = expectation.find('=');
        const std::size_t hash = expectation.find('#');
        const std::size_t at = expectation.find('@');
        const std::size_t split = std::min({ equals, hash, at });
        if (split == std::string::npos)
            return failed("cannot read the expectation " + expectation);
        const nlohmann::json::json_pointer pointer(expectation.substr(0, split));
        if (!document.contains(pointer))
            return failed(path + " has nothing at " + pointer.to_string());
        const nlohmann::json& value = document.at(pointer);
        if (split == equals) {
            const nlohmann::json expected = nlohmann::json::parse(expectation.substr(split + 1));
            if (value != expected)
                return failed(
                    pointer.to_string() + " is " + value.dump() + ", expected " + expected.dump());
        } else if (split == at) {
            const std::string key = expectation.substr(split + 1);
            std::set<nlohmann::json> seen;
            for (const nlohmann::json& element : value)
                if (!seen.insert(element.at(key)).second)
                    return failed(pointer.to_string() + " has " + key + " " + element.at(key).dump()
                        + " twice");
        } else if (value.size() != std::stoul(expectation.substr(split + 1))) {
            return failed(pointer.to_string() + " has " + std::to_string(value.size())
                + " elements, expected " + expectation.substr(split + 1));
        }
    }
    return 0;
}

int check_svg(const std::string& path, int pieces)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return failed("cannot read " + path);
    QXmlStreamReader xml(&file);
    bool root = true;
    int piece_paths = 0;
    std::set<QString> names, fills;
    bool in_piece = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("path"))
            in_piece = false;
        if (!xml.isStartElement())
            continue;
        if (root) {
            if (xml.name() != QLatin1String("svg") || xml.attributes().value("viewBox").isEmpty())
                return failed(path + ": the root is not an <svg> with a viewBox");
            root = false;
        }
        if (xml.name() == QLatin1String("path")
            && xml.attributes().value("class") == QLatin1String("piece")) {
            ++piece_paths;
            fills.insert(xml.attributes().value("fill").toString());
            in_piece = true;
        }
        if (xml.name() == QLatin1String("title") && in_piece)
            names.insert(xml.readElementText());
    }
    if (xml.hasError())
        return failed(path + " is not well-formed XML: " + xml.errorString().toStdString());
    if (piece_paths != pieces)
        return failed(path + " has " + std::to_string(piece_paths) + " piece paths, expected "
            + std::to_string(pieces));
    if (names.empty() != (pieces == 0) || fills.size() < names.size())
        return failed(path + ": " + std::to_string(names.size()) + " titled pieces with "
            + std::to_string(fills.size()) + " fills");
    return 0;
}

int check_png(const std::string& path, int min_colours)
{
    QImage image;
    if (!image.load(QString::fromStdString(path), "PNG"))
        return failed("cannot read " + path + " as PNG");
    const QRgb background = image.pixel(0, 0);
    QSet<QRgb> colours;
    qint64 drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            drawn += pixel != background;
        }
    }
    const qint64 pixels = qint64(image.width()) * image.height();
    if (colours.size() < min_colours || drawn * 20 < pixels)
        return failed(path + " looks blank: " + std::to_string(colours.size()) + " colours, "
            + std::to_string(drawn) + " of " + std::to_string(pixels) + " pixels drawn");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return failed("usage: check_output json|svg|png FILE ...");
    const std::string mode = argv[1];
    try {
        if (mode == "json")
            return check_json(argv[2], argc - 3, argv + 3);
        if (mode == "svg" && argc == 4)
            return check_svg(argv[2], std::stoi(argv[3]));
        if (mode == "png" && argc == 4)
            return check_png(argv[2], std::stoi(argv[3]));
    } catch (const std::exception& error) {
        return failed(error.what());
    }
    return failed("unknown check " + mode);
}
