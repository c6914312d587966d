#pragma once
// Where the player's profile lives when the user names no file of their own.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::prefs {

/// `$XDG_DATA_HOME/snake-arena/profile.dat` when XDG_DATA_HOME is set and absolute, otherwise
/// `$HOME/.local/share/snake-arena/profile.dat` (HOME falling back to the password database).
/// Empty when no home can be found; the caller then keeps the profile in memory.
std::filesystem::path DefaultProfilePath();

/// The same rule over given values, so it can be checked without touching the environment.
/// Relative or empty values are ignored, as the XDG base directory rules require.
std::filesystem::path ProfilePathFrom(std::optional<std::string_view> xdgDataHome,
                                      std::optional<std::string_view> home);

}  // namespace engine::prefs
