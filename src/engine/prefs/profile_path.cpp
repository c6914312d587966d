/*
 * Works in two steps: the environment and, where HOME is not absolute, the password database
 * supply candidate directories, then a function without side effects picks one.
 */
#include "engine/prefs/profile_path.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace engine::prefs {
namespace {
constexpr const char* kAppDir = "snake-arena";
constexpr const char* kFileName = "profile.dat";

bool IsAbsolute(std::optional<std::string_view> dir) { return dir && !dir->empty() && dir->front() == '/'; }

// Keeps unset apart from set but empty. The view points into the environment itself, so it must be
// used before that variable changes.
std::optional<std::string_view> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string_view(value);
}
}  // namespace

std::filesystem::path ProfilePathFrom(std::optional<std::string_view> xdgDataHome,
                                      std::optional<std::string_view> home) {
    if (IsAbsolute(xdgDataHome)) return std::filesystem::path(*xdgDataHome) / kAppDir / kFileName;
    if (IsAbsolute(home)) return std::filesystem::path(*home) / ".local" / "share" / kAppDir / kFileName;
    return {};
}

std::filesystem::path DefaultProfilePath() {
    std::optional<std::string_view> home = Env("HOME");
    if (!IsAbsolute(home)) {
        // pw_dir lives in storage a later getpwuid call may overwrite; the path is built before
        // that can happen here.
        if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
            home = std::string_view(entry->pw_dir);
    }
    return ProfilePathFrom(Env("XDG_DATA_HOME"), home);
}

}  // namespace engine::prefs
