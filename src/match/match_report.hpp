#pragma once
// The match report: the record of one match (MatchRecord) as one CSV line under its header, for
// balancing runs. Columns, in order:
//   seed, mode, place (empty when unranked), score, kills,
//   length_per_second (the player's length at second 0, 1, 2, ... joined by ';'),
//   cause_of_death (a DeathCause kind name; "none" when the player was alive at the end), killer,
//   bots_rival_body, bots_rival_head, bots_border, bots_clock, bots_other (bot deaths by cause),
//   end (how the match ended: player-died, clock, last-rival-gone, unfinished), end_seconds.
#include <cstdint>
#include <optional>
#include <string>

namespace Zendrik::match_report {

/// The header line, without a line break.
std::string CsvHeader();
/// The record of the last (or current) match as one CSV line, without a line break.
std::string CsvRow(std::uint64_t seed);
/// One field, quoted when it holds a comma, a quote or a line break (quotes doubled).
std::string CsvField(const std::string& text);
/// Writes the header and the row to `path`, replacing it; the reason when it cannot.
std::optional<std::string> Write(const std::string& path, std::uint64_t seed);
/// Why `path` cannot take a report (a folder, a missing folder), checked before a match is played.
std::optional<std::string> CheckPath(const std::string& path);

}  // namespace Zendrik::match_report
