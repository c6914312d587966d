#pragma once
// On-disk layout of a prefs file. A file is a header followed by records; a compacted snapshot and
// the append-only journal use the same records, so a file is always "snapshot, then journal".
//
//   header : "SAPF" magic, u32 format version
//   record : u32 payload length, u32 CRC-32 of (length bytes + payload), payload
//   payload: u8 kind (0 integer, 1 text), u32 key length, key bytes, then
//            an i32 (integer) or the remaining payload bytes (text)
//   group  : u8 kind 2, u32 entry count, then that many whole records back to back; the one
//            checksum covers them all, so a group loads whole or not at all (a purchase never
//            pays without the item it bought)
//
// All numbers are little-endian. Keys and texts are raw bytes, so spaces, '=', newlines and any
// UTF-8 survive unchanged. A later record for a key replaces an earlier one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/prefs_value.hpp"

namespace engine::prefs {

inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::size_t kHeaderSize = 8;

enum class HeaderStatus { Ok, NotAPrefsFile, NewerVersion };

struct HeaderCheck {
    HeaderStatus status = HeaderStatus::NotAPrefsFile;
    std::uint32_t version = 0;
};

void AppendHeader(std::string& out);
/// Looks at the first kHeaderSize bytes; a shorter input is not a prefs file.
HeaderCheck CheckHeader(std::string_view bytes);

void AppendRecord(std::string& out, std::string_view key, const Value& value);
/// One record holding every entry of `entries` (each a key and a value), applied in order.
void AppendGroupRecord(std::string& out, const std::vector<std::pair<std::string, Value>>& entries);
/// Bytes AppendRecord adds for this entry.
std::size_t RecordSize(std::string_view key, const Value& value);

struct Record {
    std::string key;
    Value value;
};

/// Walks the records after the header. Stops at the end of the input or at the first record that
/// is torn (runs past the end) or fails its checksum; nothing after a damaged record is trusted,
/// because its length field can no longer be believed.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes), offset_(kHeaderSize) {}

    /// The next entry; the entries of a group come one by one, all checked before the first.
    std::optional<Record> Next();
    bool Damaged() const { return damaged_; }
    /// Where the next (or the damaged) record starts.
    std::size_t Offset() const { return offset_; }

private:
    std::optional<Record> Fail();
    std::string_view bytes_;
    std::size_t offset_;
    bool damaged_ = false;
    std::vector<Record> group_;    // entries of the last group record not handed out yet
    std::size_t groupNext_ = 0;
};

}  // namespace engine::prefs
