/*
 * Writes signed 64-bit integers with digit groups or zero padding, adding the sign to digits made
 * from the magnitude alone.
 */
#include "engine/core/number_format.hpp"

#include <cstdlib>

namespace engine {
namespace {

// The magnitude's digits; the int64 minimum has no positive counterpart, so work unsigned.
std::string Digits(std::int64_t value) {
    // Inverting and adding one negates in unsigned arithmetic, where nothing overflows: -5 gives
    // 5.
    const std::uint64_t magnitude = value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    return std::to_string(magnitude);
}

}  // namespace

std::string GroupedDigits(std::int64_t value) {
    const std::string digits = Digits(value);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits left: 12345 gets its comma at i = 2, with three to go.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string ZeroPadded(std::int64_t value, int digits) {
    std::string body = Digits(value);
    // The width excludes the sign: -7 at width 3 gives "-007".
    if (static_cast<int>(body.size()) < digits) body.insert(0, static_cast<std::size_t>(digits) - body.size(), '0');
    return value < 0 ? "-" + body : body;
}

}  // namespace engine
