#include "engine/core/shortest_float.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

bool ReadsBack(const char* text, double value, bool singlePrecision) {
    if (singlePrecision) return std::strtof(text, nullptr) == static_cast<float>(value);
    return std::strtod(text, nullptr) == value;
}

std::string Printed(const char* format, int precision, double value) {
    char buf[400];  // %f of the largest double has 309 digits before the point
    const int n = std::snprintf(buf, sizeof buf, format, precision, value);
    return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace

std::string ShortestRoundTripText(double value, bool singlePrecision) {
    if (singlePrecision) value = static_cast<float>(value);
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    const int maxDigits = singlePrecision ? 9 : 17;  // always enough to read back exactly
    // Correctly rounded digits, fewest first: the first that reads back is the shortest.
    std::string scientific;
    int digits = 1;
    for (; digits <= maxDigits; ++digits) {
        scientific = Printed("%.*e", digits - 1, value);
        if (ReadsBack(scientific.c_str(), value, singlePrecision)) break;
    }
    if (digits > maxDigits) digits = maxDigits;

    const std::size_t e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    // Fixed notation with as many decimals as the significant digits reach below the point;
    // printf's rounding at that position gives the same digits as the scientific form.
    const int decimals = digits - 1 - exponent;
    const std::string fixed = Printed("%.*f", decimals > 0 ? decimals : 0, value);
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace engine
