#pragma once
// The shortest decimal text that reads back as exactly the same number, for libraries without
// floating-point std::to_chars (the browser toolchain's libc++ 14).
#include <string>

namespace engine {

/// What std::to_chars(first, last, value) writes: the fewest significant digits that read back
/// as `value` (as a float when `singlePrecision`), in fixed or scientific notation, whichever is
/// shorter (fixed on a tie). Not for NaN or infinities.
std::string ShortestRoundTripText(double value, bool singlePrecision);

}  // namespace engine
