/*
 * Keeps the window's position, size and two flags as name=value lines in a small file named after
 * the profile. Parsing is all or nothing: every name in kKeys must appear exactly once with a
 * whole number in its range, or the first problem found is handed back and no settings are.
 * Loading checks the file's type and size before reading it, and saving goes through a temporary
 * file.
 */
#include "engine/prefs/window_memory.hpp"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine::prefs {
namespace {

constexpr std::size_t kMaxFileBytes = 4096;  // a few short lines; anything larger is not ours
// Far beyond any real desktop, yet small enough that a corner plus a size never overflows.
constexpr int kMaxCoordinate = 1 << 20;

// Both bounds are inclusive.
struct Key {
    const char* name;
    int min, max;
};
// The row number is also the slot in ParseWindowMemory's arrays, which are read back by fixed
// index, so reordering rows would swap settings. The names must match those FormatWindowMemory()
// writes.
constexpr Key kKeys[] = {{"x", -kMaxCoordinate, kMaxCoordinate},     {"y", -kMaxCoordinate, kMaxCoordinate},
                         {"width", kMinWindowSide, kMaxWindowSide},  {"height", kMinWindowSide, kMaxWindowSide},
                         {"fullscreen", 0, 1},                       {"maximized", 0, 1}};
constexpr std::size_t kKeyCount = std::size(kKeys);

// Dropping '\r' lets a file with CRLF line ends parse as well.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

/// At most 60 characters of a line for a log message, so a strange file cannot flood the log.
std::string Shown(std::string_view line) {
    // A line of 61 characters is cut to 57, and the three dots bring it back to 60.
    std::string shown(line.substr(0, line.size() <= 60 ? line.size() : 57));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';  // control bytes stay out of the log
    return line.size() <= 60 ? shown : shown + "...";
}

}  // namespace

std::filesystem::path WindowMemoryPathFor(const std::filesystem::path& profile) {
    std::filesystem::path file = profile;
    // Appends to the whole name, so "profile.dat" becomes "profile.dat.window" and keeps its
    // extension.
    file += ".window";
    return file;
}

std::string FormatWindowMemory(const WindowMemory& m) {
    // The parser skips the first line for its '#', and needs all six settings after it.
    return "# Snake Arena: the window as it was when the game last closed\n"
           "x=" + std::to_string(m.windowed.x) + "\ny=" + std::to_string(m.windowed.y) +
           "\nwidth=" + std::to_string(m.windowed.width) + "\nheight=" + std::to_string(m.windowed.height) +
           "\nfullscreen=" + (m.fullscreen ? "1" : "0") + "\nmaximized=" + (m.maximized ? "1" : "0") + "\n";
}

std::optional<WindowMemory> ParseWindowMemory(std::string_view text, std::string& problem) {
    int values[kKeyCount] = {};
    bool seen[kKeyCount] = {};
    if (text.size() > kMaxFileBytes) {
        problem = "it is " + std::to_string(text.size()) + " bytes long";
        return std::nullopt;
    }
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t eq = line.find('=');
        // Without '=' the name is the whole line, so a bare "x" does match a key; the test for
        // npos below is what refuses it.
        const std::string_view name = Trim(line.substr(0, eq));
        std::size_t k = 0;
        while (k < kKeyCount && name != kKeys[k].name) ++k;
        if (eq == std::string_view::npos || k == kKeyCount) {
            problem = "'" + Shown(line) + "' is not a setting it keeps";
            return std::nullopt;
        }
        if (seen[k]) {
            problem = std::string(kKeys[k].name) + " is given twice";
            return std::nullopt;
        }
        const std::string_view value = Trim(line.substr(eq + 1));
        int n = 0;
        const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // from_chars stops at the first character that does not fit, so "12px" yields 12 without
        // an error; only the check that p reached the end refuses it.
        if (value.empty() || ec != std::errc{} || p != value.data() + value.size() || n < kKeys[k].min ||
            n > kKeys[k].max) {
            problem = "'" + Shown(line) + "' is out of range (" + kKeys[k].name + " is " +
                      std::to_string(kKeys[k].min) + " to " + std::to_string(kKeys[k].max) + ")";
            return std::nullopt;
        }
        seen[k] = true;
        values[k] = n;
    }
    for (std::size_t k = 0; k < kKeyCount; ++k) {
        if (!seen[k]) {
            problem = std::string(kKeys[k].name) + " is missing";
            return std::nullopt;
        }
    }
    WindowMemory m;
    // Slots 0 to 3 are the first four rows of kKeys, in the same order.
    m.windowed = {values[0], values[1], values[2], values[3]};
    m.fullscreen = values[4] == 1;
    m.maximized = values[5] == 1;
    return m;
}

std::optional<WindowMemory> LoadWindowMemory(const std::filesystem::path& file) {
    std::error_code ec;
    // A file that does not exist is an ordinary first start and is not logged. If the lookup
    // itself fails, ec is set and the checks below go on to report a problem.
    if (!std::filesystem::exists(file, ec) && !ec) return std::nullopt;
    std::string problem;
    std::optional<WindowMemory> m;
    if (!std::filesystem::is_regular_file(file, ec)) {
        problem = "it is not a regular file";
    } else if (std::filesystem::file_size(file, ec) > kMaxFileBytes) {
        problem = "it is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } else {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A failed open sets the fail bit without end-of-file, so it is reported as unreadable
        // instead of as a missing setting.
        if (!in && !in.eof()) problem = "it cannot be read";
        else m = ParseWindowMemory(text, problem);
    }
    if (!m) Log("Window settings {0} not used ({1}); the window opens at its default size", file.string(), problem);
    return m;
}

bool SaveWindowMemory(const std::filesystem::path& file, const WindowMemory& memory) {
    std::error_code ec;
    // An error here stays in ec, so the rename below is skipped and the save counts as failed.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    // The temporary file sits in the same directory because a rename cannot cross file systems;
    // the process id keeps two running games from writing to the same one.
    temp += ".new-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << FormatWindowMemory(memory);
        // Closing flushes the buffer, so a full disk may show up only now; the stream is therefore
        // tested after it.
        out.close();
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(temp, file, ec);
    if (ec) {
        // A separate code for the cleanup keeps the first failure in ec for the log.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        Log("cannot save the window settings {0} ({1})", file.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace engine::prefs
