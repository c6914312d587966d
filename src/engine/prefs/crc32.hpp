#pragma once
// Checksum that lets the prefs loader tell an intact record from a torn or corrupted one.
#include <cstdint>
#include <span>

namespace engine::prefs {

/// CRC-32 (IEEE 802.3, reflected, as used by zip and PNG). Pass a previous result as `seed` to
/// continue a checksum over several pieces.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t seed = 0);

}  // namespace engine::prefs
