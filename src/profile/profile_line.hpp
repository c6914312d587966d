#pragma once
// The one-line-per-key text form of profile entries (`--print-profile`).
//
//   key=value
//
// Integers print in decimal, texts as their bytes (UTF-8 passes through unchanged). So that every
// entry stays on one line and the first '=' always ends the key, these bytes are escaped in both
// key and value: backslash as `\\`, newline `\n`, carriage return `\r`, tab `\t`, any other control
// byte as `\xHH` (two lowercase hex digits); in the key only, '=' is written `\=`.
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/prefs/prefs_value.hpp"

namespace Zendrik {

/// `raw` with the escapes above; `isKey` adds the '=' escape.
std::string EscapeProfileText(std::string_view raw, bool isKey);

/// Writes `key=value` and a newline.
void PrintProfileLine(std::ostream& out, std::string_view key, const engine::prefs::Value& value);

}  // namespace Zendrik
