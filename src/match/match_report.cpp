/*
 * Writes the match record out as a two-line CSV file. Write checks the path, then puts CsvRow
 * under CsvHeader; CsvRow reads MatchRecord at the moment of the call, so a match still running
 * gives its values so far. Errors come back as text, and an empty optional means success.
 */
#include "match/match_report.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "match/match_record.hpp"

namespace Zendrik::match_report {

namespace {
using Kind = DeathCause::Kind;

std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(s));
    return buf;
}
}  // namespace

std::string CsvHeader() {
    return "seed,mode,place,score,kills,length_per_second,cause_of_death,killer,"
           "bots_rival_body,bots_rival_head,bots_border,bots_clock,bots_other,end,end_seconds";
}

std::string CsvField(const std::string& text) {
    // Plain text goes out unchanged, while a name such as A"B becomes "A""B" with its outer
    // quotes.
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvRow(std::uint64_t seed) {
    std::string lengths;
    // Joined by semicolons, which keeps the whole list in one field without quoting.
    for (std::int32_t n : MatchRecord::lengthPerSecond()) {
        if (!lengths.empty()) lengths += ';';
        lengths += std::to_string(n);
    }
    const DeathCause& cause = MatchRecord::playerCause();
    const std::int32_t place = MatchRecord::place();
    // The fields must stay in the order of CsvHeader, since nothing else ties a value to its
    // column. A place below 1 is left empty.
    std::string row = std::to_string(seed) + "," + std::to_string(MatchRecord::mode()) + "," +
                      (place >= 1 ? std::to_string(place) : std::string()) + "," + std::to_string(MatchRecord::score()) +
                      "," + std::to_string(MatchRecord::kills()) + "," + lengths + "," + DeathCause::KindName(cause.kind) +
                      "," + CsvField(cause.rivalName);
    // Follows the header's five bots_ columns in order.
    for (Kind k : {Kind::RivalBody, Kind::RivalHead, Kind::Border, Kind::Clock, Kind::Other})
        row += "," + std::to_string(MatchRecord::BotDeaths(k));
    row += std::string(",") + MatchRecord::EndName(MatchRecord::end()) + "," + Seconds(MatchRecord::endSeconds());
    return row;
}

std::optional<std::string> CheckPath(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return "--report wants a file path, got an empty one";
    std::error_code ec;
    const fs::path p(path);
    if (fs::is_directory(p, ec)) return "--report wants a file, but " + path + " is a folder";
    // A bare file name has an empty parent and means the current folder, so it needs no folder
    // check.
    const fs::path parent = p.parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec))
        return "cannot write the report " + path + ": the folder " + parent.string() + " does not exist";
    return std::nullopt;
}

std::optional<std::string> Write(const std::string& path, std::uint64_t seed) {
    if (auto bad = CheckPath(path)) return bad;
    // Binary mode keeps each '\n' as a single byte on Windows too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << CsvHeader() << '\n' << CsvRow(seed) << '\n';
    // Flushed before the test, so a failure to write out buffered data is also reported.
    out.flush();
    if (!out) return "cannot write the report " + path;
    return std::nullopt;
}

}  // namespace Zendrik::match_report
