// --report: the record of a headless match as one CSV line, and clear errors for bad paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "match/match_report.hpp"
#include "support/game_process.hpp"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;

std::string Temp(const std::string& name) { return testing_support::TempPath("report", name); }

// getline yields no part after a final separator, so the last line adds it: "a,b," gives "a", "b"
// and "". An empty line gives no parts, and quotes have no special meaning here.
std::vector<std::string> Split(const std::string& line, char by) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, by);) parts.push_back(part);
    if (!line.empty() && line.back() == by) parts.emplace_back();
    return parts;
}

// A file that cannot be opened gives an empty list, which the caller's line count then catches.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(MatchReport, AHeadlessMatchWritesItsRecordUnderTheHeader) {
    const std::string report = Temp("timed.csv");
    std::filesystem::remove(Temp("timed.profile"));
    // The frame limit has to outlast the 120-second match, or the run would stop before the clock
    // ends it.
    const GameRun r = RunGame("--headless --match 0 --autopilot --seed 1 --frames 9000 --profile " +
                                Temp("timed.profile") + " --report " + report);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> lines = ReadLines(report);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Zendrik::match_report::CsvHeader());
    const std::vector<std::string> header = Split(lines[0], ',');
    const std::vector<std::string> row = Split(lines[1], ',');
    // field() takes an index found in the header and uses it on the row, so both must have the
    // same length first.
    ASSERT_EQ(row.size(), header.size()) << lines[1];
    // Looks a value up by column name, so the checks survive a change of column order. An unknown
    // name is recorded as a failure and reads as empty.
    auto field = [&](const char* name) {
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return row[i];
        ADD_FAILURE() << "no column " << name;
        return std::string();
    };
    EXPECT_EQ(field("seed"), "1");
    EXPECT_EQ(field("mode"), "0");
    // The timed match of this seed is survived: the clock ends it, and every bot still alive.
    EXPECT_EQ(field("end"), "clock");
    EXPECT_EQ(field("cause_of_death"), "clock");
    EXPECT_EQ(field("end_seconds"), "120.00");
    EXPECT_GT(std::stoi(field("bots_clock")), 10);
    const std::vector<std::string> lengths = Split(field("length_per_second"), ';');
    // One sample at second 0 and one for each second up to 120 make 121. They are joined by
    // semicolons, so the whole series stays a single field when the row is split at commas.
    EXPECT_EQ(lengths.size(), 121u);
    EXPECT_EQ(lengths.back(), field("score"));
    EXPECT_GE(std::stoi(field("place")), 1);
}

TEST(MatchReport, BadReportPathsSayWhyBeforeOrAfterTheMatch) {
    struct Case {
        std::string args;
        int exitCode;
        const char* says;
    };
    const std::string dir = ::testing::TempDir();
    // Code 2 marks a request refused as unusable; code 1 marks a report that fails only when
    // written, since /dev/full can be opened but accepts no data.
    const Case cases[] = {
        {"--headless --frames 3 --report " + Temp("nomatch.csv"), 2, "--report records a match: give --match MODE too"},
        {"--headless --match 0 --frames 3 --report", 2, "option --report needs a file path"},
        {"--headless --match 0 --frames 3 --report " + dir, 2, "is a folder"},
        {"--headless --match 0 --frames 3 --report /nonexistent/dir/r.csv", 2,
         "cannot write the report /nonexistent/dir/r.csv: the folder /nonexistent/dir does not exist"},
        {"--headless --match 0 --frames 3 --report /dev/full", 1, "cannot write the report /dev/full"},
    };
    for (const Case& c : cases) {
        // The profile option comes last, so in the case ending in a bare --report the next word is
        // another option, which must not be taken as the path.
        const GameRun r = RunGame(c.args + " --profile " + Temp("bad.profile"));
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(MatchReport, NamesWithCommasOrQuotesStayOneField) {
    using Zendrik::match_report::CsvField;
    EXPECT_EQ(CsvField("Falcon"), "Falcon");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    // Each inner quote is doubled and the whole is wrapped in two more, so 8 characters become 12.
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    // The line break stays as it is inside the quotes, so one record may cover several lines of
    // the file.
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
}
