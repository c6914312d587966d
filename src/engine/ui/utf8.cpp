/*
 * Repairs text into well-formed UTF-8 and steps through it by code point. Sanitize checks every
 * sequence through ValidSequenceAt; the other functions only tell continuation bytes from the
 * rest, so their results hold only for text already in that form. Offsets count bytes, indexes
 * count letters, and an offset past the end is handled without reading there.
 */
#include "engine/ui/utf8.hpp"

namespace engine::ui::utf8 {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

/// Length of the well-formed sequence at `i`, or 0 when it is malformed
/// (bad lead, missing continuation, overlong form, surrogate or beyond U+10FFFF).
std::size_t ValidSequenceAt(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return 1;
    std::size_t n;
    char32_t cp;
    // Leads C0 and C1 could only begin overlong forms, so two-byte sequences start at C2. The mask
    // keeps the lead's payload bits.
    if (lead >= 0xC2 && lead <= 0xDF) { n = 2; cp = lead & 0x1F; }
    else if (lead >= 0xE0 && lead <= 0xEF) { n = 3; cp = lead & 0x0F; }
    else if (lead >= 0xF0 && lead <= 0xF4) { n = 4; cp = lead & 0x07; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(c)) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // E0 80 80 passes the lead and continuation tests but decodes to 0, and is refused here as
    // overlong.
    if (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
    if (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
    return n;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::string Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (std::size_t n = ValidSequenceAt(text, i)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out.append(kReplacement);
            // Skip one byte only, so a good letter after a bad byte survives: C3 41 becomes
            // U+FFFD, then A.
            ++i;
        }
    }
    return out;
}

std::size_t Length(std::string_view valid) {
    std::size_t n = 0;
    // Adds one per byte that starts a letter: E2 82 AC counts once, for E2.
    for (char c : valid) n += !IsContinuation(static_cast<unsigned char>(c));
    return n;
}

std::size_t ByteOffset(std::string_view valid, std::size_t index) {
    std::size_t offset = 0;
    for (std::size_t k = 0; k < index && offset < valid.size(); ++k) offset += LetterSize(valid, offset);
    return offset;
}

std::size_t LetterSize(std::string_view valid, std::size_t offset) {
    if (offset >= valid.size()) return 0;
    std::size_t end = offset + 1;
    while (end < valid.size() && IsContinuation(static_cast<unsigned char>(valid[end]))) ++end;
    return end - offset;
}

std::size_t PreviousLetter(std::string_view valid, std::size_t offset) {
    if (offset > valid.size()) offset = valid.size();
    if (offset == 0) return 0;
    std::size_t start = offset - 1;
    while (start > 0 && IsContinuation(static_cast<unsigned char>(valid[start]))) --start;
    return start;
}

}  // namespace engine::ui::utf8
