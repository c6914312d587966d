#pragma once
// The engine log: the game's diagnostic lines, built from "{0}"-style templates.
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

/// One formatted argument: a number keeps its kind so "{0:N0}" and "{0:00}" can shape it.
struct LogArg {
    enum class Kind { Integer, Real, Text } kind = Kind::Text;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
};

/// Game enumerations print as their names: a game enum type opts in by declaring
/// `std::string_view EnumName(TheEnum)` next to it (found by argument-dependent lookup).
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumName(e) } -> std::convertible_to<std::string_view>;
};

/// Shortest text that reads back as the same float, as the game's number labels expect ("0.5", "3").
std::string FloatToText(double value, bool singlePrecision = true);
/// Whole number with digit-group separators and no decimals ("N0": 12,345).
std::string FormatN0(double value);

inline LogArg MakeLogArg(bool v) { return {LogArg::Kind::Text, 0, 0, v ? "True" : "False"}; }
template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>)
LogArg MakeLogArg(I v) { return {LogArg::Kind::Integer, static_cast<std::int64_t>(v), static_cast<double>(v), {}}; }
inline LogArg MakeLogArg(float v) { return {LogArg::Kind::Real, 0, v, FloatToText(v, true)}; }
inline LogArg MakeLogArg(double v) { return {LogArg::Kind::Real, 0, v, FloatToText(v, false)}; }
inline LogArg MakeLogArg(char c) { return {LogArg::Kind::Text, 0, 0, std::string(1, c)}; }
inline LogArg MakeLogArg(std::string_view s) { return {LogArg::Kind::Text, 0, 0, std::string(s)}; }
inline LogArg MakeLogArg(const std::string& s) { return {LogArg::Kind::Text, 0, 0, s}; }
inline LogArg MakeLogArg(const char* s) { return {LogArg::Kind::Text, 0, 0, s ? s : ""}; }
LogArg MakeLogArg(Vec3 v);
LogArg MakeLogArg(Vec2 v);
template <NamedEnum E>
LogArg MakeLogArg(E e) { return {LogArg::Kind::Text, 0, 0, std::string(EnumName(e))}; }

/// Fills "{0}", "{1:N0}", "{0:00}" placeholders; "{{" and "}}" are literal braces.
/// A placeholder naming a missing argument is left as written.
std::string FormatArgs(std::string_view pattern, const std::vector<LogArg>& args);

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
    return FormatArgs(pattern, std::vector<LogArg>{MakeLogArg(args)...});
}

namespace log {
/// What standard error shows. A player's terminal shows only the lines meant for the player; a
/// developer (`--log -`), a headless run and the browser's console see everything; tests nothing.
enum class Stderr { Everything, PlayerLines, Nothing };

/// Writes one line to stderr (as SetStderr says), the log file if one is open, and every capture.
void Write(std::string_view line);
/// The same for a line the player must see even when the log goes to a file: no display, no
/// sound device, nowhere to save. In PlayerLines mode stderr shows it as "snake-arena: LINE".
void WriteForPlayer(std::string_view line);
/// Opens (truncating) a file that receives every further line; false when it cannot be opened.
bool OpenFile(const std::string& path);
/// Opens `path` for appending (making its folder), and keeps it near `limitBytes`: once it holds
/// that much, at opening or while lines are written, it becomes `path`.1 (replacing the older
/// one) and a new file starts. False with the reason in `error` when it cannot be opened.
bool OpenRotatingFile(const std::filesystem::path& path, std::uintmax_t limitBytes, std::string& error);
/// Closes the log file; false when any line could not be written to it (said on stderr once).
bool CloseFile();
void SetStderr(Stderr what);
/// Stops lines reaching stderr (tests keep their output quiet); captures still see them.
void SetStderrEnabled(bool enabled);

/// The log file of a window run: `$XDG_STATE_HOME/snake-arena/snake-arena.log` when that is set and
/// absolute, else `$HOME/.local/state/snake-arena/snake-arena.log`; empty when there is no home.
std::filesystem::path DefaultFilePath();
/// The same rule over given values (relative or empty ones are ignored, as XDG asks).
std::filesystem::path FilePathFrom(std::optional<std::string_view> xdgStateHome, std::optional<std::string_view> home);
/// The size at which the default log file starts over (one older file is kept).
inline constexpr std::uintmax_t kFileLimitBytes = 1024 * 1024;

/// While it lives, whatever other libraries print on stderr (the sound and window systems'
/// own complaints while a device is opened) is held back; when it ends each such line becomes a
/// log line starting with `prefix`, so the terminal stays quiet and the log file still has them.
class ForeignStderr {
public:
    explicit ForeignStderr(std::string prefix);
    ~ForeignStderr();
    ForeignStderr(const ForeignStderr&) = delete;
    ForeignStderr& operator=(const ForeignStderr&) = delete;

private:
    // The browser has no other libraries' stderr to hold back; there these stay unused.
    [[maybe_unused]] std::string prefix_;
    [[maybe_unused]] int savedFd_ = -1;
    [[maybe_unused]] int heldFd_ = -1;
};

/// Collects every line written while it lives; tests use it to check the game's exact lines.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view line) const;
    std::size_t Count(std::string_view line) const;
    void Clear() { lines_.clear(); }

private:
    friend void Write(std::string_view line);
    friend void WriteForPlayer(std::string_view line);
    std::vector<std::string> lines_;
};
}  // namespace log

/// Formats and writes one log line.
template <class... A>
void Log(std::string_view pattern, const A&... args) {
    if constexpr (sizeof...(A) == 0) log::Write(pattern);
    else log::Write(Format(pattern, args...));
}

/// Formats and writes one line the player must see (log::WriteForPlayer).
template <class... A>
void LogForPlayer(std::string_view pattern, const A&... args) {
    if constexpr (sizeof...(A) == 0) log::WriteForPlayer(pattern);
    else log::WriteForPlayer(Format(pattern, args...));
}

}  // namespace engine
