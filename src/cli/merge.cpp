// tazu merge: the parts of a search, written by `solve --part I/K --format json`, added up. A part
// proves what it is: its numbers are checked, each solution as placements of its pieces on its
// board, their number against its count, and every byte against the digest that ends it (which
// solve writes, so that an edited count or a solution taken out is found). A part is read as a
// stream, one solution in memory at a time; with --format json each file is read twice, once to
// check that the parts belong together and are all there, once to copy its solutions, so that
// nothing is written for a set of parts that is refused.

#include "commands.h"

#include "digest.h"
#include "inputs.h"
#include "interrupts.h"
#include "json_members.h"
#include "listing.h"
#include "output.h"

#include "grid.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <map>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>

namespace tazu::cli {

namespace {

using json::Json;
using json::whole_member;

// The bytes after those a part's digest covers: ,"check":"<16 hex digits>"}\n.
constexpr std::size_t check_bytes = part_check_opening.size() + 16 + part_check_closing.size();

std::string error_text() { return std::strerror(errno); }

// A file's bytes for the JSON parser, read in chunks: digests the bytes before the last
// check_bytes of the file and keeps those, so that the part's end and digest can be compared.
class DigestingReader : public std::streambuf {
public:
    DigestingReader(const std::string& path, std::uint64_t size)
        : m_path(path)
        , m_digested(size > check_bytes ? size - check_bytes : 0)
        , m_descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (m_descriptor < 0)
            throw UsageError(path + ": cannot read it: " + error_text());
    }
    ~DigestingReader() override { ::close(m_descriptor); }
    DigestingReader(const DigestingReader&) = delete;
    DigestingReader& operator=(const DigestingReader&) = delete;

    const ContentDigest& digest() const { return m_digest; }
    /// The bytes after the digested ones.
    const std::string& tail() const { return m_tail; }

protected:
    int_type underflow() override
    {
        ssize_t got = 0;
        do
            got = ::read(m_descriptor, m_buffer.data(), m_buffer.size());
        while (got < 0 && errno == EINTR);
        if (got < 0)
            throw UsageError(m_path + ": cannot read it: " + error_text());
        if (got == 0)
            return traits_type::eof();
        const auto bytes = std::size_t(got);
        const std::size_t digested = std::size_t(std::min<std::uint64_t>(bytes, m_digested));
        m_digest.add(std::string_view(m_buffer.data(), digested));
        m_digested -= digested;
        if (m_tail.size() < check_bytes + 1)
            m_tail.append(m_buffer.data() + digested, bytes - digested);
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + bytes);
        return traits_type::to_int_type(m_buffer[0]);
    }

private:
    std::string m_path;
    std::uint64_t m_digested; ///< bytes still to digest
    int m_descriptor;
    std::array<char, 1 << 16> m_buffer {};
    ContentDigest m_digest;
    std::string m_tail;
};

// The JSON parser's events, made into the document's members but its solutions, each of which
// is handed to a function as it ends and then dropped.
class StreamedDocument : public nlohmann::json_sax<Json> {
public:
    explicit StreamedDocument(std::function<void(const Json& members, const Json& solution)> each)
        : m_each(std::move(each))
    {
    }

    const Json& members() const { return m_members; }
    bool listed() const { return m_listed; }
    std::uint64_t solutions() const { return m_solutions; }

    bool null() override { return value(Json(nullptr)); }
    bool boolean(bool value_) override { return value(Json(value_)); }
    bool number_integer(number_integer_t value_) override { return value(Json(value_)); }
    bool number_unsigned(number_unsigned_t value_) override { return value(Json(value_)); }
    bool number_float(number_float_t value_, const string_t&) override
    {
        return value(Json(value_));
    }
    bool string(string_t& value_) override { return value(Json(std::move(value_))); }
    bool binary(binary_t& value_) override { return value(Json::binary(std::move(value_))); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override
    {
        if (m_where == Where::document && m_open.empty())
            m_member = name;
        else
            m_key = name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        return false;
    }

private:
    enum class Where { before, document, solutions, after };

    bool at_solutions() const
    {
        return m_where == Where::document && m_open.empty() && m_member == "solutions";
    }

    bool open(Json container)
    {
        if (m_where == Where::before) {
            if (!container.is_object())
                throw std::invalid_argument("not an object");
            m_where = Where::document;
            return true;
        }
        if (at_solutions()) {
            if (!container.is_array() || m_listed)
                throw std::invalid_argument("\"solutions\" is not one list");
            m_where = Where::solutions;
            m_listed = true;
            return true;
        }
        m_open.push_back(place(std::move(container)));
        return true;
    }

    bool close()
    {
        if (!m_open.empty()) {
            m_open.pop_back();
            if (m_open.empty())
                ended();
        } else {
            m_where = m_where == Where::solutions ? Where::document : Where::after;
        }
        return true;
    }

    bool value(Json scalar)
    {
        if (m_where == Where::before)
            throw std::invalid_argument("not an object");
        if (at_solutions())
            throw std::invalid_argument("\"solutions\" is not one list");
        place(std::move(scalar));
        if (m_open.empty())
            ended();
        return true;
    }

    // Where a value goes: into the container open, else it is a member or a solution.
    Json* place(Json value)
    {
        if (!m_open.empty()) {
            Json& parent = *m_open.back();
            if (parent.is_array()) {
                parent.push_back(std::move(value));
                return &parent.back();
            }
            return &(parent[m_key] = std::move(value));
        }
        if (m_where == Where::solutions)
            return &(m_solution = std::move(value));
        if (m_members.contains(m_member))
            throw std::invalid_argument("\"" + m_member + "\" given twice");
        return &(m_members[m_member] = std::move(value));
    }

    void ended()
    {
        if (m_where != Where::solutions)
            return;
        ++m_solutions;
        m_each(m_members, m_solution);
    }

    std::function<void(const Json&, const Json&)> m_each;
    Where m_where = Where::before;
    Json m_members = Json::object();
    Json m_solution;
    std::vector<Json*> m_open; ///< the containers open inside a member or a solution
    std::string m_member; ///< the document's member being read
    std::string m_key; ///< the key of the next value in the object open
    bool m_listed = false;
    std::uint64_t m_solutions = 0;
};

using Cell = std::array<std::int64_t, 3>;

// A cell of the document: [x, y], or [x, y, z] on the cube grid.
Cell cell_of(const Json& value, int dimensions)
{
    if (!value.is_array() || value.size() != std::size_t(dimensions))
        throw std::invalid_argument(
            "a cell that is not " + std::to_string(dimensions) + " whole numbers");
    Cell cell {};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number_integer())
            throw std::invalid_argument("a cell that is not " + std::to_string(dimensions)
                + " whole numbers: " + value.dump());
        cell[i] = value[i].get<std::int64_t>();
    }
    return cell;
}

// What a part's solutions are checked against: its pieces and board.
struct PuzzleFacts {
    int dimensions = 2;
    std::vector<std::string> names;
    std::vector<std::size_t> sizes;
    std::vector<std::uint64_t> copies;
    std::map<Cell, std::size_t> board; ///< each cell's number
};

PuzzleFacts facts_of(const Json& members)
{
    PuzzleFacts facts;
    const std::optional<Grid> grid = grid_named(json::text_member(members, "grid"));
    if (!grid)
        throw std::invalid_argument("\"grid\" names no grid");
    facts.dimensions = describe(*grid).dimensions;
    const Json& pieces = json::member(members, "pieces");
    if (!pieces.is_array())
        throw std::invalid_argument("\"pieces\" is not a list");
    for (const Json& piece : pieces) {
        if (!piece.is_object())
            throw std::invalid_argument("\"pieces\" holds something other than pieces");
        facts.names.push_back(json::text_member(piece, "name"));
        const Json& cells = json::member(piece, "cells");
        if (!cells.is_array() || cells.empty())
            throw std::invalid_argument("piece '" + facts.names.back() + "' has no cells");
        facts.sizes.push_back(cells.size());
        facts.copies.push_back(whole_member<std::uint64_t>(piece, "copies"));
    }
    const Json& board = json::member(members, "board");
    if (!board.is_array())
        throw std::invalid_argument("\"board\" is not a list");
    for (const Json& cell : board)
        facts.board.emplace(cell_of(cell, facts.dimensions), facts.board.size());
    if (facts.board.size() != board.size())
        throw std::invalid_argument("\"board\" has a cell twice");
    return facts;
}

// A solution: placements of the part's pieces, each copy once, on cells of the board that no
// other placement covers.
void check_solution(const PuzzleFacts& facts, const Json& solution)
{
    if (!solution.is_array())
        throw std::invalid_argument("not a list of placements");
    std::vector<bool> covered(facts.board.size());
    std::vector<std::pair<std::size_t, std::uint64_t>> placed; // each placement's piece and copy
    placed.reserve(solution.size());
    for (std::size_t i = 0; i < solution.size(); ++i) {
        const Json& placement = solution[i];
        try {
            if (!placement.is_object())
                throw std::invalid_argument("not an object");
            const auto piece = whole_member<std::size_t>(placement, "piece");
            if (piece >= facts.names.size())
                throw std::invalid_argument("piece " + std::to_string(piece) + " of "
                    + std::to_string(facts.names.size()) + " pieces");
            if (json::text_member(placement, "name") != facts.names[piece])
                throw std::invalid_argument("\"name\" is not that of piece " + std::to_string(piece)
                    + " ('" + facts.names[piece] + "')");
            const auto copy = whole_member<std::uint64_t>(placement, "copy");
            if (copy >= facts.copies[piece])
                throw std::invalid_argument("copy " + std::to_string(copy) + " of a piece of "
                    + std::to_string(facts.copies[piece]));
            if (std::find(placed.begin(), placed.end(), std::pair(piece, copy)) != placed.end())
                throw std::invalid_argument("copy " + std::to_string(copy) + " of '"
                    + facts.names[piece] + "' placed twice");
            placed.emplace_back(piece, copy);
            const Json& cells = json::member(placement, "cells");
            if (!cells.is_array() || cells.size() != facts.sizes[piece])
                throw std::invalid_argument("not the " + std::to_string(facts.sizes[piece])
                    + " cells of '" + facts.names[piece] + "'");
            for (const Json& cell : cells) {
                const auto found = facts.board.find(cell_of(cell, facts.dimensions));
                if (found == facts.board.end())
                    throw std::invalid_argument("cell " + cell.dump() + " is not on the board");
                if (covered[found->second])
                    throw std::invalid_argument(
                        "cell " + cell.dump() + " is covered by another placement too");
                covered[found->second] = true;
            }
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument(
                "placement #" + std::to_string(i + 1) + ": " + error.what());
        }
    }
}

// A part as merge reads it.
struct PartResult {
    std::string file;
    unsigned index = 0; ///< from 1
    unsigned count = 0;
    std::string fingerprint;
    std::uint64_t solutions = 0;
    bool listed = false; ///< its solutions are in it (else only its count, or none)
    std::string start; ///< the grid, pieces and board, as a listing starts
    std::string end; ///< up_to_symmetry, end and impossibility, as a listing ends
};

// Reads the part in path as a stream, checking it whole; each solution, once checked, goes to
// `each`. Throws UsageError naming the file and what is wrong.
PartResult read_part(const std::string& path, const std::function<void(const Json&)>& each)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        throw UsageError(path + ": cannot read it: " + error_text());
    if (S_ISDIR(status.st_mode))
        throw UsageError(path
            + ": a directory, not a part's result; give the parts' files "
              "(e.g. "
            + path + "/part-*.json)");
    if (!S_ISREG(status.st_mode))
        throw UsageError(path + ": not a regular file; give the parts' files");
    DigestingReader reader(path, std::uint64_t(status.st_size));
    std::istream stream(&reader);
    std::optional<PuzzleFacts> facts;
    PartResult result;
    result.file = path;
    StreamedDocument document([&](const Json& members, const Json& solution) {
        try {
            if (!facts)
                facts = facts_of(members);
            check_solution(*facts, solution);
        } catch (const std::invalid_argument& error) {
            throw UsageError(
                path + ": solution #" + std::to_string(document.solutions()) + ": " + error.what());
        }
        each(solution);
    });
    bool parsed = false;
    try {
        parsed = Json::sax_parse(stream, &document);
    } catch (const std::invalid_argument& error) {
        throw UsageError(path + ": not a part's result (" + error.what() + ")");
    }
    if (!parsed)
        throw UsageError(path
            + ": not JSON (or cut short): expected a part's result, as solve "
              "--part I/K --format json writes it");
    const Json& members = document.members();
    const auto part = members.find("part");
    if (part == members.end() || !members.contains("fingerprint") || !part->is_object())
        throw UsageError(path
            + ": not a part's result (no \"part\" and \"fingerprint\"): "
              "write the parts with solve --part I/K --format json");
    if (!part->contains("version"))
        throw UsageError(path
            + ": a part's result from an older tazu, which carries no check of its content; "
              "solve the part again");
    try {
        const auto version = whole_member<unsigned>(*part, "version");
        if (version != part_format_version)
            throw UsageError(path + ": a part's result of another version of tazu (version "
                + std::to_string(version) + ", not " + std::to_string(part_format_version)
                + "); solve the part again with this one");
        result.count = whole_member<unsigned>(*part, "count");
        result.index = whole_member<unsigned>(*part, "index");
        if (result.count < 1 || result.count > max_number || result.index < 1
            || result.index > result.count)
            throw UsageError(path + ": part #" + std::to_string(result.index) + " of "
                + std::to_string(result.count)
                + "; expected 1 <= I <= K <= " + std::to_string(max_number));
        result.fingerprint = json::text_member(members, "fingerprint");
        const std::string end = json::text_member(members, "end");
        if (end != "complete" && end != "impossible")
            throw UsageError(path + ": part #" + std::to_string(result.index) + " of "
                + std::to_string(result.count) + " did not finish (" + end + "); run it again");
        result.solutions = whole_member<std::uint64_t>(members, "count");
        whole_member<std::uint64_t>(members, "nodes");
        if (!json::member(members, "up_to_symmetry").is_boolean())
            throw std::invalid_argument("\"up_to_symmetry\" is not true or false");
        if (members.contains("impossibility"))
            json::text_member(members, "impossibility");
        if (!facts)
            facts = facts_of(members);
    } catch (const std::invalid_argument& error) {
        throw UsageError(path + ": " + error.what());
    }
    result.listed = document.listed();
    if (result.listed && document.solutions() != result.solutions)
        throw UsageError(path + ": lists " + std::to_string(document.solutions())
            + " solutions, but counts " + std::to_string(result.solutions));
    const auto check = members.find("check");
    if (check == members.end() || !check->is_string()
        || reader.tail()
            != std::string(part_check_opening) + check->get<std::string>()
                + std::string(part_check_closing)
        || reader.digest().hex() != check->get<std::string>())
        throw UsageError(path
            + ": changed since solve wrote it (its \"check\" is not the digest of its content); "
              "solve the part again");
    result.start = "{\"grid\":" + members.at("grid").dump()
        + ",\"pieces\":" + members.at("pieces").dump() + ",\"board\":" + members.at("board").dump();
    result.end = ",\"up_to_symmetry\":" + members.at("up_to_symmetry").dump()
        + ",\"end\":" + members.at("end").dump();
    if (members.contains("impossibility"))
        result.end += ",\"impossibility\":" + members.at("impossibility").dump();
    return result;
}

// "3, 5, 7-9": the numbers as ranges, at most a few dozen of them.
std::string ranges_text(const std::vector<unsigned>& numbers)
{
    std::string text;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < numbers.size(); ++shown) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (shown == 20) {
            text += ", ...";
            break;
        }
        text += (text.empty() ? "" : ", ") + std::to_string(numbers[i])
            + (j > i ? "-" + std::to_string(numbers[j]) : "");
        i = j + 1;
    }
    return text;
}

} // namespace

int run_merge(const MergeOptions& options)
{
    Interrupts interrupts;
    if (options.format != "text" && options.format != "json")
        throw UsageError("--format " + options.format + ": merge writes text (the count) or json");

    std::vector<PartResult> parts;
    std::map<unsigned, const PartResult*> by_index;
    parts.reserve(options.files.size());
    for (const std::string& file : options.files) {
        PartResult part = read_part(file, [](const Json&) {});
        if (!parts.empty()) {
            const PartResult& first = parts.front();
            // K first: the fingerprint depends on it, the message on K says more.
            if (part.count != first.count)
                throw UsageError(file + ": part #" + std::to_string(part.index) + " of "
                    + std::to_string(part.count) + ", but " + first.file + " is of "
                    + std::to_string(first.count) + " parts");
            if (part.fingerprint != first.fingerprint || part.start != first.start
                || part.end != first.end)
                throw UsageError(file + ": a part of another search than " + first.file
                    + " (other pieces, board or options)");
        }
        parts.push_back(std::move(part));
        const auto [at, fresh] = by_index.emplace(parts.back().index, &parts.back());
        if (!fresh)
            throw UsageError("part #" + std::to_string(parts.back().index) + " of "
                + std::to_string(parts.back().count) + " given twice: " + at->second->file + " and "
                + file);
    }
    const unsigned count = parts.front().count;
    std::vector<unsigned> missing;
    for (unsigned index = 1; index <= count; ++index)
        if (by_index.count(index) == 0)
            missing.push_back(index);
    if (!missing.empty())
        throw UsageError("missing part" + std::string(missing.size() > 1 ? "s: " : ": ")
            + ranges_text(missing) + " of " + std::to_string(count));

    std::uint64_t total = 0;
    const PartResult* listing = nullptr; ///< a part with its solutions
    const PartResult* counted = nullptr; ///< a part with its count only
    for (const PartResult& part : parts) {
        if (part.solutions > std::numeric_limits<std::uint64_t>::max() - total)
            throw UsageError("the parts count more than "
                + std::to_string(std::numeric_limits<std::uint64_t>::max())
                + " solutions in all, more than merge can add up");
        total += part.solutions;
        if (part.listed)
            listing = &part;
        else if (part.solutions > 0)
            counted = &part;
    }
    if (options.format == "json" && listing && counted)
        throw UsageError(counted->file + " holds only its count (solve --count), but "
            + listing->file
            + " lists its solutions: a merged listing needs every part's solutions; solve the "
              "part again without --count, or merge the counts alone (--format text)");

    Output output(options.output, options.files, interrupts);
    std::ostream& out = output.stream();
    if (options.format == "text") {
        out << total << '\n';
        output.commit();
        return 0;
    }
    // The listing of a single run: the first part's start, every part's solutions in the
    // order of the parts, the total, the first part's end.
    out << by_index.begin()->second->start;
    bool any = false;
    for (const auto& [index, part] : by_index) {
        if (!part->listed)
            continue;
        const PartResult again = read_part(part->file, [&](const Json& solution) {
            out << (any ? "," : ",\"solutions\":[") << solution.dump();
            any = true;
        });
        if (again.solutions != part->solutions || again.fingerprint != part->fingerprint)
            throw UsageError(part->file + ": changed while merge read it");
    }
    if (any)
        out << ']';
    out << ",\"count\":" << total << by_index.begin()->second->end << "}\n";
    output.commit();
    return 0;
}

} // namespace tazu::cli
