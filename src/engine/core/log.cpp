/*
 * Turns patterns with numbered placeholders into text and hands finished lines to standard error,
 * one log file and the live captures. FormatArgs scans a pattern and lets ApplySpec shape each
 * argument; Write and WriteForPlayer then pass the line on through ToStderr and ToFile. The
 * destinations share one Sinks object, which the functions that open, rotate and close the file
 * also change. ForeignStderr points the process's stderr descriptor at a temporary file and, once
 * the descriptor is restored, feeds what landed there back through Write.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#if !defined(__EMSCRIPTEN__)
#include <pwd.h>
#include <unistd.h>
#endif

#include "engine/core/shortest_float.hpp"

namespace engine {

std::string FloatToText(double value, bool singlePrecision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
#if defined(__cpp_lib_to_chars)
    char buf[64];
    // Narrowing to float first keeps the text short: 0.1f gives "0.1", while the same value
    // converted as a double would give "0.10000000149011612".
    std::to_chars_result r = singlePrecision
                                 ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value))
                                 : std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, r.ptr);
#else
    std::string s = ShortestRoundTripText(value, singlePrecision);
#endif
    // Negative zero comes out as "-0"; labels and log lines show it without the sign.
    if (s == "-0") s = "0";
    return s;
}

// Builds the text backwards from the last digit so that the commas fall every three digits from
// the right: 12345 becomes "543,21" and is reversed to "12,345". Halves round away from zero.
std::string FormatN0(double value) {
    double rounded = std::round(value);
    bool negative = rounded < 0;
    std::string digits = std::to_string(static_cast<long long>(std::fabs(rounded)));
    std::string out;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (count > 0 && count % 3 == 0) out.push_back(',');
        out.push_back(*it);
        ++count;
    }
    // The sign goes in last because the reversal brings it to the front. A value such as -0.4
    // rounds to zero and gets no sign.
    if (negative && rounded != 0) out.push_back('-');
    std::reverse(out.begin(), out.end());
    return out;
}

namespace {
std::string FixedDecimals(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
}  // namespace

LogArg MakeLogArg(Vec3 v) {
    return {LogArg::Kind::Text, 0, 0,
            "(" + FixedDecimals(v.x, 2) + ", " + FixedDecimals(v.y, 2) + ", " + FixedDecimals(v.z, 2) + ")"};
}
LogArg MakeLogArg(Vec2 v) {
    return {LogArg::Kind::Text, 0, 0, "(" + FixedDecimals(v.x, 2) + ", " + FixedDecimals(v.y, 2) + ")"};
}

namespace {
// Text arguments ignore the spec, and a number with an unknown spec falls back to its plain text.
// For a Real that text was already made by MakeLogArg.
std::string ApplySpec(const LogArg& a, std::string_view spec) {
    if (a.kind == LogArg::Kind::Text || spec.empty()) {
        if (a.kind == LogArg::Kind::Integer) return std::to_string(a.integer);
        return a.text;
    }
    double v = a.kind == LogArg::Kind::Integer ? static_cast<double>(a.integer) : a.real;
    if (spec == "N0") return FormatN0(v);
    if ((spec[0] == 'F' || spec[0] == 'f') && spec.size() <= 3) {
        // A bare "F" means two decimals; "F1" turns 2.37 into "2.4".
        int decimals = spec.size() > 1 ? std::atoi(std::string(spec.substr(1)).c_str()) : 2;
        return FixedDecimals(v, decimals);
    }
    if (std::all_of(spec.begin(), spec.end(), [](char c) { return c == '0'; })) {
        // "{0:00}": at least spec.size() digits, rounded to a whole number.
        long long whole = static_cast<long long>(std::llround(v));
        // The sign is kept out of the padding, so the width counts digits only: -5 with "00" gives
        // "-05".
        std::string digits = std::to_string(whole < 0 ? -whole : whole);
        if (digits.size() < spec.size()) digits.insert(0, spec.size() - digits.size(), '0');
        return whole < 0 ? "-" + digits : digits;
    }
    return a.kind == LogArg::Kind::Integer ? std::to_string(a.integer) : a.text;
}
}  // namespace

// Works in one pass over the pattern, and inserted argument text is not scanned again. When a
// brace does not start a usable placeholder, only that brace is copied and the scan goes on with
// the next character.
std::string FormatArgs(std::string_view pattern, const std::vector<LogArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and takes
        // no argument.
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') { out.push_back('{'); ++i; continue; }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') { out.push_back('}'); ++i; continue; }
        if (c == '{') {
            std::size_t close = pattern.find('}', i);
            if (close != std::string_view::npos) {
                std::string_view inner = pattern.substr(i + 1, close - i - 1);
                std::string_view indexText = inner.substr(0, inner.find(':'));
                std::string_view spec = inner.find(':') == std::string_view::npos ? std::string_view{}
                                                                                   : inner.substr(inner.find(':') + 1);
                std::size_t index = 0;
                auto [p, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
                // The number must fill the whole index part: "{0x}" and "{-1}" stay as written, as
                // does an index past the last argument.
                if (ec == std::errc{} && p == indexText.data() + indexText.size() && !indexText.empty() &&
                    index < args.size()) {
                    out += ApplySpec(args[index], spec);
                    // Moves to the closing brace; the loop's own increment then steps past it.
                    i = close;
                    continue;
                }
            }
        }
        out.push_back(c);
    }
    return out;
}

namespace log {
namespace {
constexpr const char* kPlayerPrefix = "snake-arena: ";

struct Sinks {
    Stderr stderrShows = Stderr::Everything;
    std::ofstream file;
    std::filesystem::path filePath;
    bool fileFailed = false;  // a write or the close failed (a full disk, /dev/full); said once
    std::uintmax_t rotateAt = 0;  // 0: the file grows as it likes (a file the user named)
    // Bytes in the current file, counted as lines are written so that rotation need not ask the
    // file system each time.
    std::uintmax_t fileBytes = 0;
    // Not owned: a Capture adds itself when constructed and takes itself out when destroyed.
    std::vector<Capture*> captures;
};

// Built on first use, so a line logged while other static objects are still being constructed
// finds it ready.
Sinks& TheSinks() {
    static Sinks sinks;
    return sinks;
}

// Reports straight to std::cerr, whatever stderrShows says, and does not go through Write, which
// would come back to the file. With the file closed, ToFile skips later lines.
void FileFailed(Sinks& s) {
    if (s.fileFailed) return;
    s.fileFailed = true;
    s.file.close();
    std::cerr << kPlayerPrefix << "cannot write the log file " << s.filePath.string() << " ("
              << std::strerror(errno) << ")\n";
}

std::filesystem::path OlderFile(const std::filesystem::path& path) {
    std::filesystem::path older = path;
    // Appends to the file name itself; the `/` operator would make ".1" an entry inside a folder.
    older += ".1";
    return older;
}

/// Moves a full log aside so the next lines start a new file; the one before it is dropped.
void StartOver(Sinks& s) {
    s.file.close();
    // Takes the rename's failure as a value instead of an exception; it picks the open mode below.
    std::error_code ec;
    std::filesystem::rename(s.filePath, OlderFile(s.filePath), ec);
    s.file.clear();
    // When the rename failed the file is emptied instead: small matters more than old lines.
    s.file.open(s.filePath, ec ? std::ios::out | std::ios::trunc : std::ios::out | std::ios::app);
    s.fileBytes = 0;
    if (!s.file.is_open()) FileFailed(s);
}

void ToFile(Sinks& s, std::string_view line) {
    if (!s.file.is_open()) return;
    s.file.write(line.data(), static_cast<std::streamsize>(line.size()));
    s.file.put('\n');
    // Flushing each line makes a full disk show up at the line that hit it, and leaves no finished
    // line in the stream's buffer if the program dies.
    s.file.flush();
    if (!s.file) {
        FileFailed(s);
        return;
    }
    s.fileBytes += line.size() + 1;
    // Checked after the write, so the line that reaches the limit stays in the old file. With a
    // limit of 100 and 95 bytes written, a 10-character line brings the count to 106 and then the
    // file is moved aside.
    if (s.rotateAt > 0 && s.fileBytes >= s.rotateAt) StartOver(s);
}

void ToStderr(std::string_view line, bool withName) {
    if (withName) std::cerr << kPlayerPrefix;
    std::cerr.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cerr.put('\n');
}

bool IsAbsolute(std::optional<std::string_view> dir) { return dir && !dir->empty() && dir->front() == '/'; }

// Keeps an unset variable apart from an empty one. The view points into the environment's own
// storage, so use it before anything changes that variable.
std::optional<std::string_view> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string_view(value);
}
}  // namespace

// The stderr mode affects only the terminal; the file and the captures get the line in every mode.
void Write(std::string_view line) {
    Sinks& s = TheSinks();
    if (s.stderrShows == Stderr::Everything) ToStderr(line, false);
    ToFile(s, line);
    for (Capture* c : s.captures) c->lines_.emplace_back(line);
}

void WriteForPlayer(std::string_view line) {
    Sinks& s = TheSinks();
    if (s.stderrShows != Stderr::Nothing) ToStderr(line, s.stderrShows == Stderr::PlayerLines);
    ToFile(s, line);
    for (Capture* c : s.captures) c->lines_.emplace_back(line);
}

bool OpenFile(const std::string& path) {
    Sinks& s = TheSinks();
    s.file.close();
    s.file.clear();
    s.file.open(path, std::ios::out | std::ios::trunc);
    s.filePath = path;
    s.fileFailed = false;
    // Turns off rotation that an earlier OpenRotatingFile may have set.
    s.rotateAt = 0;
    s.fileBytes = 0;
    return s.file.is_open();
}

// Closes the old file and resets the state first, so after an early return no file is open and
// ToFile does nothing.
bool OpenRotatingFile(const std::filesystem::path& path, std::uintmax_t limitBytes, std::string& error) {
    Sinks& s = TheSinks();
    s.file.close();
    s.file.clear();
    s.filePath = path;
    s.fileFailed = false;
    s.rotateAt = limitBytes;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A file that does not exist yet has no size and counts as empty; bytes from earlier runs
    // count toward the limit.
    s.fileBytes = ec ? 0 : size;
    // Cleared so that a nonzero value after the open belongs to this attempt; the stream need not
    // set it, hence the fallback text.
    errno = 0;
    s.file.open(path, std::ios::out | std::ios::app);
    if (!s.file.is_open()) {
        error = errno != 0 ? std::strerror(errno) : "cannot open it";
        return false;
    }
    if (limitBytes > 0 && s.fileBytes >= limitBytes) StartOver(s);
    return s.file.is_open();
}

bool CloseFile() {
    Sinks& s = TheSinks();
    if (s.file.is_open()) {
        s.file.close();
        // Closing writes out what is still buffered, so it can fail too. An earlier write failure
        // has already closed the file, and fileFailed still carries it to the result.
        if (!s.file) FileFailed(s);
    }
    return !s.fileFailed;
}

void SetStderr(Stderr what) { TheSinks().stderrShows = what; }
void SetStderrEnabled(bool enabled) { SetStderr(enabled ? Stderr::Everything : Stderr::Nothing); }

std::filesystem::path FilePathFrom(std::optional<std::string_view> xdgStateHome, std::optional<std::string_view> home) {
    constexpr const char* kAppDir = "snake-arena";
    constexpr const char* kFileName = "snake-arena.log";
    if (IsAbsolute(xdgStateHome)) return std::filesystem::path(*xdgStateHome) / kAppDir / kFileName;
    if (IsAbsolute(home)) return std::filesystem::path(*home) / ".local" / "state" / kAppDir / kFileName;
    return {};
}

std::filesystem::path DefaultFilePath() {
    std::optional<std::string_view> home = Env("HOME");
#if !defined(__EMSCRIPTEN__)
    if (!IsAbsolute(home)) {
        // Used when HOME is unset, empty or relative. The entry sits in storage that later
        // password lookups may overwrite, so the view is used up right away in the return below.
        if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
            home = std::string_view(entry->pw_dir);
    }
#endif
    return FilePathFrom(Env("XDG_STATE_HOME"), home);
}

#if !defined(__EMSCRIPTEN__)
namespace {
int foreignStderrDepth = 0;  // an inner one inside an outer one leaves the work to the outer
}
#endif

// Redirects the descriptor rather than a stream object, so output from C code and direct writes is
// caught as well. When nested, or when a step fails, savedFd_ stays -1 and the destructor has
// nothing to restore.
ForeignStderr::ForeignStderr(std::string prefix) : prefix_(std::move(prefix)) {
#if !defined(__EMSCRIPTEN__)
    if (foreignStderrDepth++ > 0) return;
    // Sends out text buffered before this point while the descriptor still leads to the real
    // stderr.
    std::fflush(stderr);
    std::cerr.flush();
    std::FILE* held = std::tmpfile();
    if (held == nullptr) return;
    heldFd_ = ::dup(::fileno(held));
    std::fclose(held);  // the duplicate keeps the unnamed file alive
    savedFd_ = heldFd_ >= 0 ? ::dup(STDERR_FILENO) : -1;
    if (savedFd_ < 0 || ::dup2(heldFd_, STDERR_FILENO) < 0) {
        if (savedFd_ >= 0) ::close(savedFd_);
        if (heldFd_ >= 0) ::close(heldFd_);
        savedFd_ = heldFd_ = -1;
    }
#endif
}

ForeignStderr::~ForeignStderr() {
#if !defined(__EMSCRIPTEN__)
    --foreignStderrDepth;
    if (savedFd_ < 0) return;
    // Must come before the restore: text still buffered belongs in the held file, not on the
    // terminal. The restore in turn comes before the Write calls, whose own stderr output would
    // otherwise land in that file.
    std::fflush(stderr);
    ::dup2(savedFd_, STDERR_FILENO);
    ::close(savedFd_);
    std::string text;
    char buf[4096];
    ::lseek(heldFd_, 0, SEEK_SET);
    // Stops at about 64 KiB, so a flood of messages cannot swell the log without limit.
    for (ssize_t n; (n = ::read(heldFd_, buf, sizeof buf)) > 0 && text.size() < 64 * 1024;)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(heldFd_);
    std::size_t begin = 0;
    // Splits at newlines and drops empty lines: "a\r\n\nb" gives "a" and "b", the last one needing
    // no newline.
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) Write(prefix_ + std::string(line));
        begin = end + 1;
    }
#endif
}

Capture::Capture() { TheSinks().captures.push_back(this); }
Capture::~Capture() {
    auto& c = TheSinks().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
// Compares whole lines, not parts: "score" does not match a line "score 3".
bool Capture::Contains(std::string_view line) const { return Count(line) > 0; }
std::size_t Capture::Count(std::string_view line) const {
    return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}
}  // namespace log
}  // namespace engine
