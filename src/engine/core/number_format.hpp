#pragma once
// Numbers as the interface shows them.
#include <cstdint>
#include <string>

namespace engine {

/// A whole number with a comma between groups of three digits: 12345 → "12,345", −1000 → "-1,000".
std::string GroupedDigits(std::int64_t value);
/// At least `digits` digits, padded with leading zeros: (5, 2) → "05"; a sign stays in front.
std::string ZeroPadded(std::int64_t value, int digits);

}  // namespace engine
