#pragma once
// Standard base64 (RFC 4648, with padding): how the profile's bytes are kept in a browser's
// storage, which holds text only.
#include <optional>
#include <string>
#include <string_view>

namespace engine::prefs {

std::string Base64Encode(std::string_view bytes);
/// Nothing when `text` is not well-formed base64 (a wrong length, a stray character, bad padding).
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine::prefs
