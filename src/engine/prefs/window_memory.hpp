#pragma once
// The window as the player left it (its place, size and fullscreen state), kept between runs in a
// small key=value file beside the profile. A file that is damaged or holds odd values is reported
// in the log and ignored: the window then opens at its default place, never anywhere strange.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::prefs {

struct WindowRect {
    int x = 0, y = 0;            // top-left corner in the window system's screen coordinates
    int width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

struct WindowMemory {
    WindowRect windowed;  // the last place and size while neither fullscreen nor maximised
    bool fullscreen = false;
    bool maximized = false;
    bool operator==(const WindowMemory&) const = default;
};

/// The sides a remembered window may have, the same bounds `--window` accepts.
inline constexpr int kMinWindowSide = 160, kMaxWindowSide = 16384;

/// The file beside a profile: "profile.dat" keeps its window in "profile.dat.window".
std::filesystem::path WindowMemoryPathFor(const std::filesystem::path& profile);

std::string FormatWindowMemory(const WindowMemory& memory);
/// Null with the first problem in `problem` unless every key is known, present once and in range.
std::optional<WindowMemory> ParseWindowMemory(std::string_view text, std::string& problem);

/// Null when there is no file yet, or (with one log line) when it cannot be read or used.
std::optional<WindowMemory> LoadWindowMemory(const std::filesystem::path& file);
/// Replaces the file whole (a new file renamed over the old); false with one log line on failure.
bool SaveWindowMemory(const std::filesystem::path& file, const WindowMemory& memory);

}  // namespace engine::prefs
