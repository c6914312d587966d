/*
 * Computes a CRC-32 byte by byte, with a compile-time table that holds the result of eight
 * single-bit steps for each byte value.
 */
#include "engine/prefs/crc32.hpp"

#include <array>

namespace engine::prefs {
namespace {
constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kTable = MakeTable();
}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t seed) {
    // Undoes the final inversion of an earlier result, so the checksum can carry on from it.
    std::uint32_t c = seed ^ 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = kTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace engine::prefs
