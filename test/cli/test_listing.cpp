// The JSON listing that the command writes: its exact text, and the writer that streams it.

#include "listing.h"
#include "test_support.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QTest>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace tazu;
using namespace tazu::cli;

namespace {

CellSet cells(std::initializer_list<Index> list) { return CellSet(list); }

// FNV-1a, 64 bits, as its authors define it, in hex.
std::string fnv1a(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037u;
    for (const unsigned char byte : bytes)
        hash = (hash ^ byte) * 1099511628211u;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace

class TestListing : public QObject {
    Q_OBJECT

private slots:
    void json_tells_pieces_board_solutions_and_counts()
    {
        Listing listing;
        listing.grid = Grid::triangle;
        listing.pieces
            = { { "bar", cells({ { 0, 0 }, { 1, 0 } }) }, { "\xff", cells({ { 0, 0 } }) } };
        listing.copies = { 2, 1 };
        listing.board = cells({ { 0, 0 }, { 1, 0 } });
        listing.solutions = { { { 0, 1, cells({ { 0, 0 }, { 1, 0 } }) } } };
        listing.count = 7;
        listing.up_to_symmetry = false;
        listing.end = "limit";
        const nlohmann::json json = nlohmann::json::parse(json_document(listing));
        QCOMPARE(json["grid"].get<std::string>(), std::string("triangle"));
        QCOMPARE(json["pieces"].size(), std::size_t(2));
        QCOMPARE(json["pieces"][0]["name"].get<std::string>(), std::string("bar"));
        QCOMPARE(json["pieces"][0]["copies"].get<int>(), 2);
        QVERIFY(json["pieces"][0]["cells"][1] == nlohmann::json({ 1, 0 }));
        QCOMPARE(json["board"].size(), std::size_t(2));
        QCOMPARE(json["solutions"][0][0]["name"].get<std::string>(), std::string("bar"));
        QCOMPARE(json["solutions"][0][0]["copy"].get<int>(), 1);
        QCOMPARE(json["count"].get<int>(), 7);
        QCOMPARE(json["up_to_symmetry"].get<bool>(), false);
        QCOMPARE(json["end"].get<std::string>(), std::string("limit"));
        QVERIFY(!json.contains("impossibility"));

        listing.solutions = { { { 2, 0, {} } } };
        TAZU_EXPECT_THROW(json_document(listing), std::out_of_range, "piece 2 among 2");
    }

    void json_text_is_exact()
    {
        // Written by hand from the documented format: the fields in order, compact.
        Listing listing;
        listing.pieces = { { "I", cells({ { 0, 0 }, { 1, 0 } }) } };
        listing.copies = { 2 };
        listing.board = cells({ { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } });
        listing.solutions = { { { 0, 0, cells({ { 0, 0 }, { 1, 0 } }) },
            { 0, 1, cells({ { 0, 1 }, { 1, 1 } }) } } };
        listing.count = 1;
        listing.up_to_symmetry = true;
        listing.end = "complete";
        listing.impossibility = "a \"quoted\" reason";
        QCOMPARE(QString::fromStdString(json_document(listing)),
            QString(
                "{\"grid\":\"square\",\"pieces\":[{\"name\":\"I\",\"cells\":[[0,0],[1,0]],"
                "\"copies\":2}],\"board\":[[0,0],[0,1],[1,0],[1,1]],\"solutions\":[[{\"piece\":0,"
                "\"name\":\"I\",\"copy\":0,\"cells\":[[0,0],[1,0]]},{\"piece\":0,\"name\":\"I\","
                "\"copy\":1,\"cells\":[[0,1],[1,1]]}]],\"count\":1,\"up_to_symmetry\":true,"
                "\"end\":\"complete\",\"impossibility\":\"a \\\"quoted\\\" reason\"}\n"));
        // Without solutions there is no "solutions" member; without the rest, none of it.
        listing.solutions.clear();
        listing.count.reset();
        listing.up_to_symmetry.reset();
        listing.end.clear();
        listing.impossibility.clear();
        listing.board.reset();
        QCOMPARE(QString::fromStdString(json_document(listing)),
            QString("{\"grid\":\"square\",\"pieces\":[{\"name\":\"I\",\"cells\":[[0,0],[1,0]],"
                    "\"copies\":2}]}\n"));
    }

    void json_written_as_the_solutions_come()
    {
        // Each solution is on the stream as soon as it is added; the document is whole and the
        // same as json_document's once finished.
        Listing listing;
        listing.grid = Grid::triangle;
        listing.pieces = { { "bar", cells({ { 0, 0 }, { 1, 0 } }) } };
        listing.board = cells({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } });
        const std::vector<Placement> first { { 0, 0, cells({ { 0, 0 }, { 1, 0 } }) } };
        const std::vector<Placement> second { { 0, 0, cells({ { 2, 0 }, { 3, 0 } }) } };
        std::ostringstream out;
        JsonListingWriter writer(out, listing);
        const std::size_t start = out.str().size();
        writer.add_solution(first);
        QVERIFY(out.str().size() > start);
        QVERIFY(out.str().find("[[0,0],[1,0]]", start) != std::string::npos);
        writer.add_solution(second);
        listing.count = 2;
        listing.end = "complete";
        writer.finish(listing);
        listing.solutions = { first, second };
        QCOMPARE(QString::fromStdString(out.str()), QString::fromStdString(json_document(listing)));
        QCOMPARE(nlohmann::json::parse(out.str())["solutions"].size(), std::size_t(2));

        std::ostringstream refused;
        JsonListingWriter other(refused, listing);
        TAZU_EXPECT_THROW(
            other.add_solution({ { 1, 0, {} } }), std::out_of_range, "piece 1 among 1");
    }

    void part_ends_with_the_digest_of_its_bytes()
    {
        // The published FNV-1a value of "a" checks the test's own digest.
        QCOMPARE(QString::fromStdString(fnv1a("a")), QString("af63dc4c8601ec8c"));
        Listing listing;
        listing.pieces = { { "I", cells({ { 0, 0 }, { 1, 0 } }) } };
        listing.board = cells({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } });
        listing.count = 2;
        listing.end = "complete";
        listing.part = { 2, 3 };
        listing.fingerprint = "0123456789abcdef";
        listing.nodes = 5;
        const std::vector<Placement> first { { 0, 0, cells({ { 0, 0 }, { 1, 0 } }) } };
        const std::vector<Placement> second { { 0, 0, cells({ { 2, 0 }, { 3, 0 } }) } };
        listing.solutions = { first, second };
        const std::string text = json_document(listing);
        const std::string closing = "\"}\n";
        const std::size_t at = text.rfind(",\"check\":\"");
        QVERIFY(at != std::string::npos);
        QCOMPARE(text.size(), at + 10 + 16 + closing.size());
        QCOMPARE(QString::fromStdString(text.substr(at + 10, 16)),
            QString::fromStdString(fnv1a(text.substr(0, at))));
        QVERIFY(text.find(",\"part\":{\"index\":2,\"count\":3,\"version\":2}") < at);

        // A run that continues the bytes an earlier one wrote, given their digest, ends the
        // document as one run does.
        std::ostringstream earlier;
        JsonListingWriter(earlier, listing).add_solution(first);
        ContentDigest written;
        written.add(earlier.str());
        std::ostringstream later;
        JsonListingWriter writer = JsonListingWriter::continuing(later, listing, 1, written);
        writer.add_solution(second);
        writer.finish(listing);
        QCOMPARE(QString::fromStdString(earlier.str() + later.str()), QString::fromStdString(text));

        // A listing that is no part's carries no digest.
        listing.part.reset();
        QVERIFY(json_document(listing).find("check") == std::string::npos);
    }
};

QTEST_APPLESS_MAIN(TestListing)
#include "test_listing.moc"
