/*
 * Turns a profile entry into one line of text, byte by byte: the short escapes first, then hex for
 * other control bytes, and the rest copied as it is.
 */
#include "profile/profile_line.hpp"

#include <ostream>

namespace Zendrik {

std::string EscapeProfileText(std::string_view raw, bool isKey) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(raw.size());
    for (char c : raw) {
        // A plain char may be signed: the UTF-8 byte 0xC3 would then be negative, count as below
        // 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': out += "\\\\"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            case '=':
                if (isKey) {
                    out += "\\=";
                    continue;
                }
                break;
            default: break;
        }
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            // One digit per half of the byte: 0x1B gives 1, then b.
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void PrintProfileLine(std::ostream& out, std::string_view key, const engine::prefs::Value& value) {
    out << EscapeProfileText(key, true) << '=';
    // Whatever is not an integer is taken as a text; std::get would throw on a third type.
    if (const auto* number = std::get_if<std::int32_t>(&value)) out << *number;
    else out << EscapeProfileText(std::get<std::string>(value), false);
    out << '\n';
}

}  // namespace Zendrik
