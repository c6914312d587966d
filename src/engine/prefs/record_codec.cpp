/*
 * Turns entries into checksummed byte records and back. The writers append to the caller's string,
 * leaving a zero where the checksum goes and patching it once the payload is in place. The reader
 * checks a frame first and decodes the payload only after that. A group's payload is a run of
 * whole records, so both levels pass through the same frame check and entry decoder. RecordReader
 * starts just past the header without looking at it, so CheckHeader has to be asked first.
 */
#include "engine/prefs/record_codec.hpp"

#include <cstring>
#include <span>

#include "engine/prefs/crc32.hpp"

namespace engine::prefs {
namespace {
constexpr char kMagic[4] = {'S', 'A', 'P', 'F'};
constexpr std::uint8_t kKindInteger = 0;
constexpr std::uint8_t kKindText = 1;
constexpr std::uint8_t kKindGroup = 2;
constexpr std::size_t kFrameSize = 8;       // length + checksum
constexpr std::size_t kPayloadFixed = 5;    // kind + key length

void PutU32(std::string& out, std::uint32_t v) {
    // Shifting gives little-endian order on any host: 0x0102 is written as 02 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    // Without the step through unsigned char, a byte of 0xFF could widen to 0xFFFFFFFF and fill
    // the higher bytes too. There is no bounds check: four bytes must exist from `at`.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

std::span<const std::uint8_t> AsBytes(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::size_t ValueSize(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return text->size();
    return 4;
}
}  // namespace

void AppendHeader(std::string& out) {
    out.append(kMagic, sizeof kMagic);
    PutU32(out, kFormatVersion);
}

HeaderCheck CheckHeader(std::string_view bytes) {
    // The size test comes first so that neither the compare nor the version read runs past the
    // input. The empty braces give the default result, NotAPrefsFile with version 0.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return {};
    std::uint32_t version = GetU32(bytes, 4);
    if (version == 0) return {HeaderStatus::NotAPrefsFile, version};
    if (version > kFormatVersion) return {HeaderStatus::NewerVersion, version};
    return {HeaderStatus::Ok, version};
}

std::size_t RecordSize(std::string_view key, const Value& value) {
    // Must stay in step with AppendRecord: a one-byte key with an integer takes 8 + 5 + 1 + 4 = 18
    // bytes.
    return kFrameSize + kPayloadFixed + key.size() + ValueSize(value);
}

void AppendRecord(std::string& out, std::string_view key, const Value& value) {
    // The string may already hold a header or earlier records, so the positions below count from
    // here.
    const std::size_t start = out.size();
    const std::size_t payload = kPayloadFixed + key.size() + ValueSize(value);
    PutU32(out, static_cast<std::uint32_t>(payload));
    PutU32(out, 0);  // checksum, filled in below once the payload is in place
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        out.push_back(static_cast<char>(kKindInteger));
        PutU32(out, static_cast<std::uint32_t>(key.size()));
        out.append(key);
        PutU32(out, static_cast<std::uint32_t>(*number));
    } else {
        out.push_back(static_cast<char>(kKindText));
        PutU32(out, static_cast<std::uint32_t>(key.size()));
        out.append(key);
        out.append(std::get<std::string>(value));
    }
    const std::string_view written(out);
    // The inner call sums the length field and its result seeds the run over the payload; the
    // checksum's own four bytes are left out. Frame() repeats this order, and a change to one
    // alone would make existing records fail.
    const std::uint32_t crc = Crc32(AsBytes(written.substr(start + kFrameSize, payload)),
                                    Crc32(AsBytes(written.substr(start, 4))));
    for (int i = 0; i < 4; ++i) out[start + 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xFFu);
}

void AppendGroupRecord(std::string& out, const std::vector<std::pair<std::string, Value>>& entries) {
    std::string inner;
    // Inner records keep their own length and checksum. Two integers with one-byte keys give 36
    // inner bytes, a payload of 41 and a record of 49.
    for (const auto& [key, value] : entries) AppendRecord(inner, key, value);
    const std::size_t start = out.size();
    const std::size_t payload = kPayloadFixed + inner.size();
    PutU32(out, static_cast<std::uint32_t>(payload));
    PutU32(out, 0);
    out.push_back(static_cast<char>(kKindGroup));
    // The count sits where a plain record has its key length, so kPayloadFixed holds for all three
    // kinds.
    PutU32(out, static_cast<std::uint32_t>(entries.size()));
    out.append(inner);
    const std::string_view written(out);
    const std::uint32_t crc = Crc32(AsBytes(written.substr(start + kFrameSize, payload)),
                                    Crc32(AsBytes(written.substr(start, 4))));
    for (int i = 0; i < 4; ++i) out[start + 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xFFu);
}

namespace {

/// The checked frame at `offset`: its payload, or nothing when it is torn or fails its checksum.
std::optional<std::string_view> Frame(std::string_view bytes, std::size_t offset) {
    // The offset is compared before the subtraction, which would wrap round for an offset past the
    // end.
    if (offset > bytes.size() || bytes.size() - offset < kFrameSize) return std::nullopt;
    const std::size_t remaining = bytes.size() - offset;
    const std::uint32_t payload = GetU32(bytes, offset);
    const std::uint32_t stored = GetU32(bytes, offset + 4);
    // The lower bound guarantees the kind byte and the number after it, which Entry() and
    // GroupEntries() read unchecked. The upper bound subtracts from the known size instead of
    // adding to a length read from the file, so it cannot overflow.
    if (payload < kPayloadFixed || payload > remaining - kFrameSize) return std::nullopt;
    const std::string_view body = bytes.substr(offset + kFrameSize, payload);
    if (Crc32(AsBytes(body), Crc32(AsBytes(bytes.substr(offset, 4)))) != stored) return std::nullopt;
    return body;
}

/// One plain entry from a checked payload.
std::optional<Record> Entry(std::string_view body) {
    const auto kind = static_cast<std::uint8_t>(body[0]);
    const std::uint32_t keyLength = GetU32(body, 1);
    if (keyLength > body.size() - kPayloadFixed) return std::nullopt;
    const std::string_view key = body.substr(kPayloadFixed, keyLength);
    const std::string_view rest = body.substr(kPayloadFixed + keyLength);
    Record record{std::string(key), Value{}};
    if (kind == kKindInteger) {
        // An integer must fill the rest exactly, whereas a text has no length of its own and takes
        // whatever follows the key, even nothing.
        if (rest.size() != 4) return std::nullopt;
        record.value = static_cast<std::int32_t>(GetU32(rest, 0));
    } else if (kind == kKindText) {
        record.value = std::string(rest);
    } else {
        // A group inside a group ends here too, since its kind is neither of the two above.
        return std::nullopt;
    }
    return record;
}

/// Every entry of a checked group payload, or nothing when any part of it does not add up.
std::optional<std::vector<Record>> GroupEntries(std::string_view body) {
    const std::uint32_t count = GetU32(body, 1);
    const std::string_view inner = body.substr(kPayloadFixed);
    std::vector<Record> out;
    std::size_t at = 0;
    while (at < inner.size()) {
        std::optional<std::string_view> entryBody = Frame(inner, at);
        if (!entryBody) return std::nullopt;
        std::optional<Record> entry = Entry(*entryBody);
        if (!entry) return std::nullopt;
        out.push_back(std::move(*entry));
        at += kFrameSize + entryBody->size();
    }
    // The bytes decide where the loop ends; the stored count is only compared afterwards and never
    // used to reserve memory.
    if (out.size() != count) return std::nullopt;
    return out;
}

}  // namespace

std::optional<Record> RecordReader::Fail() {
    // The flag stays set, so later calls to Next() also return nothing, and offset_ is left at the
    // start of the bad record.
    damaged_ = true;
    return std::nullopt;
}

std::optional<Record> RecordReader::Next() {
    // Entries already unpacked go out before the file is read further, which keeps them in written
    // order.
    if (groupNext_ < group_.size()) return std::move(group_[groupNext_++]);
    if (damaged_ || offset_ >= bytes_.size()) return std::nullopt;
    std::optional<std::string_view> body = Frame(bytes_, offset_);
    if (!body) return Fail();
    std::optional<Record> record;
    if (static_cast<std::uint8_t>((*body)[0]) == kKindGroup) {
        std::optional<std::vector<Record>> entries = GroupEntries(*body);
        if (!entries) return Fail();
        group_ = std::move(*entries);
        groupNext_ = 0;
        // Moves past the whole group before its first entry is handed out, so Offset() then
        // already names the record after it.
        offset_ += kFrameSize + body->size();
        return Next();  // an empty group holds nothing and reads on to the next record
    }
    record = Entry(*body);
    if (!record) return Fail();
    offset_ += kFrameSize + body->size();
    return record;
}

}  // namespace engine::prefs
