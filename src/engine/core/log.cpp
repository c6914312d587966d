#include "engine/core/log.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "engine/core/shortest_float.hpp"

namespace engine {

std::string FloatToText(double value, bool singlePrecision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
#if defined(__cpp_lib_to_chars)
    char buf[64];
    std::to_chars_result r = singlePrecision
                                 ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value))
                                 : std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, r.ptr);
#else
    std::string s = ShortestRoundTripText(value, singlePrecision);
#endif
    if (s == "-0") s = "0";
    return s;
}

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
std::string ApplySpec(const LogArg& a, std::string_view spec) {
    if (a.kind == LogArg::Kind::Text || spec.empty()) {
        if (a.kind == LogArg::Kind::Integer) return std::to_string(a.integer);
        return a.text;
    }
    double v = a.kind == LogArg::Kind::Integer ? static_cast<double>(a.integer) : a.real;
    if (spec == "N0") return FormatN0(v);
    if ((spec[0] == 'F' || spec[0] == 'f') && spec.size() <= 3) {
        int decimals = spec.size() > 1 ? std::atoi(std::string(spec.substr(1)).c_str()) : 2;
        return FixedDecimals(v, decimals);
    }
    if (std::all_of(spec.begin(), spec.end(), [](char c) { return c == '0'; })) {
        // "{0:00}": at least spec.size() digits, rounded to a whole number.
        long long whole = static_cast<long long>(std::llround(v));
        std::string digits = std::to_string(whole < 0 ? -whole : whole);
        if (digits.size() < spec.size()) digits.insert(0, spec.size() - digits.size(), '0');
        return whole < 0 ? "-" + digits : digits;
    }
    return a.kind == LogArg::Kind::Integer ? std::to_string(a.integer) : a.text;
}
}  // namespace

std::string FormatArgs(std::string_view pattern, const std::vector<LogArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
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
                if (ec == std::errc{} && p == indexText.data() + indexText.size() && !indexText.empty() &&
                    index < args.size()) {
                    out += ApplySpec(args[index], spec);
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
struct Sinks {
    bool stderrEnabled = true;
    std::ofstream file;
    std::string filePath;
    bool fileFailed = false;  // a write or the close failed (a full disk, /dev/full); said once
    std::vector<Capture*> captures;
};

void FileFailed(Sinks& s) {
    if (s.fileFailed) return;
    s.fileFailed = true;
    s.file.close();
    std::cerr << "snake-arena: cannot write the log file " << s.filePath << " (" << std::strerror(errno) << ")\n";
}
Sinks& TheSinks() {
    static Sinks sinks;
    return sinks;
}
}  // namespace

void Write(std::string_view line) {
    Sinks& s = TheSinks();
    if (s.stderrEnabled) {
        std::cerr.write(line.data(), static_cast<std::streamsize>(line.size()));
        std::cerr.put('\n');
    }
    if (s.file.is_open()) {
        s.file.write(line.data(), static_cast<std::streamsize>(line.size()));
        s.file.put('\n');
        s.file.flush();
        if (!s.file) FileFailed(s);
    }
    for (Capture* c : s.captures) c->lines_.emplace_back(line);
}

bool OpenFile(const std::string& path) {
    Sinks& s = TheSinks();
    s.file.close();
    s.file.clear();
    s.file.open(path, std::ios::out | std::ios::trunc);
    s.filePath = path;
    s.fileFailed = false;
    return s.file.is_open();
}
bool CloseFile() {
    Sinks& s = TheSinks();
    if (s.file.is_open()) {
        s.file.close();
        if (!s.file) FileFailed(s);
    }
    return !s.fileFailed;
}
void SetStderrEnabled(bool enabled) { TheSinks().stderrEnabled = enabled; }

Capture::Capture() { TheSinks().captures.push_back(this); }
Capture::~Capture() {
    auto& c = TheSinks().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
bool Capture::Contains(std::string_view line) const { return Count(line) > 0; }
std::size_t Capture::Count(std::string_view line) const {
    return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}
}  // namespace log
}  // namespace engine
