/*
 * Turns a recorded match into checksummed text and back. While recording, AddFrame packs equal
 * frames into runs. Write puts the settings, profile and runs before the checksum line and the
 * input after it, and Save stores that text. Load limits what it will open and hands the text to
 * Read, which verifies the checksum before it parses any entry. Failures come back as messages,
 * not exceptions, and a ReplayFile is returned only when every check has passed.
 */
#include "match/replay_file.hpp"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>

#include "engine/prefs/crc32.hpp"

namespace Zendrik {

namespace {

constexpr std::uint64_t kMaxFileBytes = 64ull << 20;
constexpr std::int64_t kMaxFrames = 1'000'000'000;  // about six months at 60 frames a second
constexpr int kMaxSide = 16384;

// Passing the sum of one piece as the seed of the next carries it on, so the text on both sides of
// the checksum line is covered without being joined.
std::uint32_t Crc(const std::string& text, std::uint32_t seed = 0) {
    return engine::prefs::Crc32(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), seed);
}

// Hex turns a key or text with spaces or line breaks into a single token, which Read's splitting
// at whitespace needs. "A b" becomes "412062".
std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Must be unsigned: a byte above 127 held in a signed char would give a negative index.
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

bool Unhex(const std::string& hex, std::string& out) {
    if (hex == "-") {  // the empty text
        out.clear();
        return true;
    }
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [p, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // Both digits must be used up. For "4g" the parse succeeds but stops after the 4, and only
        // the pointer test rejects it.
        if (ec != std::errc{} || p != hex.data() + i + 2) return false;
        out += static_cast<char>(value);
    }
    return true;
}

// Accepts a token only if all of it is a number that fits T: "12x", "+5" and out-of-range values
// fail, as does a minus sign for an unsigned T.
template <class T>
bool Number(const std::string& token, T& out, int base = 10) {
    if (token.empty()) return false;
    auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), out, base);
    return ec == std::errc{} && p == token.data() + token.size();
}

/// A frame time as written (hexadecimal float, exact); false for anything that is not one.
bool Seconds(const std::string& token, float& out) {
    if (token.empty()) return false;
    char* end = nullptr;
    out = std::strtof(token.c_str(), &end);
    // The finite test turns away "inf" and "nan", which strtof accepts.
    return end == token.c_str() + token.size() && std::isfinite(out) && out >= 0 && out <= 1;
}

// Hexadecimal notation keeps every bit of the float, such as 0x1p-1 for 0.5. A rounded decimal
// could replay a frame with a slightly different time.
std::string HexFloat(float f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(f));
    return buf;
}

}  // namespace

std::int64_t ReplayFile::FrameCount() const {
    std::int64_t n = 0;
    for (const FrameRun& r : frames) n += r.count;
    return n;
}

void ReplayFile::AddFrame(float seconds, int width, int height) {
    // The times are compared exactly on purpose, since a run stores one time for all its frames.
    // Three identical frames make one run of 3; a resize in between starts a new run.
    if (!frames.empty() && frames.back().seconds == seconds && frames.back().width == width &&
        frames.back().height == height) {
        ++frames.back().count;
        return;
    }
    frames.push_back({1, seconds, width, height});
}

std::string ReplayFile::Write() const {
    std::ostringstream head;
    head << kHeader << '\n';
    head << "game " << game << '\n';
    head << "seed " << seed << '\n';
    head << "mode " << mode << '\n';
    head << "autopilot " << (autopilot ? 1 : 0) << '\n';
    head << "touch " << (touch ? 1 : 0) << '\n';
    for (const ProfileEntry& e : profile) {
        if (const auto* n = std::get_if<std::int32_t>(&e.value)) {
            head << "profile-int " << Hex(e.key) << ' ' << *n << '\n';
        } else {
            const std::string& text = std::get<std::string>(e.value);
            // An empty text is written as "-", because an empty token would vanish when Read
            // splits the line and leave one argument where two are wanted.
            head << "profile-text " << Hex(e.key) << ' ' << (text.empty() ? "-" : Hex(text)) << '\n';
        }
    }
    for (const FrameRun& r : frames)
        head << "frames " << r.count << ' ' << HexFloat(r.seconds) << ' ' << r.width << ' ' << r.height << '\n';
    std::string tail = "input\n" + input;
    // The newline is added before the checksum is taken, so the sum covers it. Input without a
    // final newline therefore reads back with one.
    if (!tail.empty() && tail.back() != '\n') tail += '\n';
    const std::string before = head.str();
    char sum[32];
    // The zero padding matters, as Read insists on exactly 8 digits: a sum of 1f is written
    // 0000001f.
    std::snprintf(sum, sizeof sum, "checksum %08x\n", Crc(tail, Crc(before)));
    return before + sum + tail;
}

std::variant<ReplayFile, std::string> ReplayFile::Read(const std::string& text, const std::string& game) {
    // The checksum line first: a file damaged anywhere is reported as damaged, not by the first
    // odd value the damage happened to make.
    const std::size_t firstEnd = text.find('\n');
    // The whole first line must equal the header, so a version "10" does not pass as version "1".
    if (text.compare(0, firstEnd == std::string::npos ? text.size() : firstEnd, kHeader) != 0) {
        // With no newline firstEnd is npos, the largest value, so the minimum is 60. Unprintable
        // characters are then replaced to keep the message readable.
        std::string first = text.substr(0, std::min<std::size_t>(firstEnd, 60));
        for (char& c : first)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
        return "not a replay file (it should begin with '" + std::string(kHeader) + "', it begins with '" + first + "')";
    }
    // The first match is the right one: the entries come before it, and an input line starting
    // with "checksum " can only come later.
    const std::size_t sumAt = text.find("\nchecksum ");
    if (sumAt == std::string::npos) return "the replay has no checksum line";
    const std::size_t sumEnd = text.find('\n', sumAt + 1);
    if (sumEnd == std::string::npos) return "the replay ends after its checksum line: the input is missing";
    // The search text is 10 characters long, counting its newline. If sumAt is 100, the digits
    // start at 110, and with sumEnd at 118 the length is 8.
    const std::string sumText = text.substr(sumAt + 10, sumEnd - sumAt - 10);
    std::uint32_t stated = 0;
    if (sumText.size() != 8 || !Number(sumText, stated, 16)) return "the replay's checksum line is not 8 hex digits";
    // Keeps the newline that ends the last entry, so `before` and `after` are the same two pieces
    // that Write summed.
    const std::string before = text.substr(0, sumAt + 1);
    const std::string after = text.substr(sumEnd + 1);
    if (Crc(after, Crc(before)) != stated) return "the replay is damaged: its checksum does not match its contents";

    ReplayFile r;
    bool haveGame = false, haveSeed = false, haveMode = false;
    std::istringstream in(before);
    std::string line;
    int lineNo = 0;
    std::getline(in, line);  // the header, checked above
    ++lineNo;
    // Entries may come in any order. A repeated seed or mode replaces the earlier one, while
    // profile and frames lines accumulate. Missing autopilot and touch lines leave those flags
    // false.
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = "replay line " + std::to_string(lineNo) + ": ";
        std::istringstream ls(line);
        std::string word;
        ls >> word;
        std::vector<std::string> args;
        for (std::string a; ls >> a;) args.push_back(a);
        auto want = [&](std::size_t n) { return args.size() == n; };
        if (word == "game") {
            // Takes the rest of the line, not a token, because the value contains spaces: "game
            // snake-arena 0.1.0" gives "snake-arena 0.1.0".
            r.game = line.size() > 5 ? line.substr(5) : "";
            haveGame = true;
        } else if (word == "seed") {
            if (!want(1) || !Number(args[0], r.seed)) return where + "'seed' wants a whole number";
            haveSeed = true;
        } else if (word == "mode") {
            if (!want(1) || !Number(args[0], r.mode) || r.mode < 0 || r.mode > 4) return where + "'mode' wants a game mode 0 to 4";
            haveMode = true;
        } else if (word == "autopilot" || word == "touch") {
            int flag = 0;
            if (!want(1) || !Number(args[0], flag) || (flag != 0 && flag != 1)) return where + "'" + word + "' wants 0 or 1";
            (word == "touch" ? r.touch : r.autopilot) = flag == 1;
        } else if (word == "profile-int") {
            ProfileEntry e;
            std::int32_t n = 0;
            // Unhex accepts "-" as an empty text, so an empty key needs its own test.
            if (!want(2) || !Unhex(args[0], e.key) || e.key.empty() || !Number(args[1], n))
                return where + "'profile-int' wants a hex key and a 32-bit whole number";
            e.value = n;
            r.profile.push_back(std::move(e));
        } else if (word == "profile-text") {
            ProfileEntry e;
            std::string value;
            if (!want(2) || !Unhex(args[0], e.key) || e.key.empty() || !Unhex(args[1], value))
                return where + "'profile-text' wants a hex key and a hex text";
            e.value = std::move(value);
            r.profile.push_back(std::move(e));
        } else if (word == "frames") {
            FrameRun run;
            if (!want(4) || !Number(args[0], run.count) || run.count < 1 || !Seconds(args[1], run.seconds) ||
                !Number(args[2], run.width) || !Number(args[3], run.height) || run.width < 1 || run.height < 1 ||
                run.width > kMaxSide || run.height > kMaxSide)
                return where + "'frames' wants a count, a frame time of 0 to 1 s and a screen size";
            // Subtracting avoids the overflow that adding a huge count could cause. The total so
            // far never exceeds kMaxFrames, so the difference is not negative: after 999,999,990
            // frames a run of 10 fits and 11 is refused.
            if (run.count > kMaxFrames - r.FrameCount()) return where + "more frames than any match could run";
            r.frames.push_back(run);
        } else if (!word.empty()) {
            return where + "unknown entry '" + word.substr(0, 40) + "'";
        }
    }
    if (!haveGame) return "the replay does not say which game version recorded it";
    if (r.game != game) return "the replay was recorded by " + r.game.substr(0, 60) + "; this is " + game;
    if (!haveSeed || !haveMode) return std::string("the replay has no ") + (haveSeed ? "mode" : "seed") + " line";
    if (r.frames.empty()) return "the replay has no frames";
    // A shorter text simply compares unequal, so substr(6) is reached only when those 6 characters
    // exist.
    if (after.compare(0, 6, "input\n") != 0) return "the replay's input does not begin with an 'input' line";
    r.input = after.substr(6);
    return r;
}

std::variant<ReplayFile, std::string> ReplayFile::Load(const std::string& path, const std::string& game) {
    struct stat info {};
    // The type and size are checked before opening and allocating. A pipe, for one, has no useful
    // size and could block the open.
    if (::stat(path.c_str(), &info) != 0) return "cannot read replay file " + path;
    if (!S_ISREG(info.st_mode)) return "replay file " + path + " is not a regular file";
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes)
        return "replay file " + path + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    std::ifstream f(path, std::ios::binary);
    if (!f) return "cannot read replay file " + path;
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    f.read(text.data(), static_cast<std::streamsize>(text.size()));
    // If fewer bytes arrive than stat reported, the text is cut to what was read, and Read then
    // judges it.
    text.resize(static_cast<std::size_t>(f.gcount()));
    auto read = Read(text, game);
    if (auto* message = std::get_if<std::string>(&read)) *message = "replay file " + path + ": " + *message;
    return read;
}

std::optional<std::string> ReplayFile::Save(const std::string& path) const {
    // Binary mode keeps line ends as they were summed; converting them would break the checksum.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return "cannot write the replay file " + path;
    const std::string text = Write();
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so the test after it also catches a write that fails only then,
    // such as on a full disk.
    f.close();
    if (!f) return "cannot write the replay file " + path;
    return std::nullopt;
}

}  // namespace Zendrik
