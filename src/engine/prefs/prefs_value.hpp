#pragma once
// What one prefs entry holds: a 32-bit integer or a text, never both.
#include <cstdint>
#include <string>
#include <variant>

namespace engine::prefs {

using Value = std::variant<std::int32_t, std::string>;

}  // namespace engine::prefs
