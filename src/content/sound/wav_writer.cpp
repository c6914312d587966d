#include "content/sound/wav_writer.hpp"

#include <cstdint>
#include <fstream>

namespace Zendrik::sound {
namespace {

void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    out.write(b, 4);
}

bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

}  // namespace

bool WriteWav(const engine::ClipData& clip, const std::string& path, std::string* error) {
    if (clip.channels < 1 || clip.channels > 2 || clip.sampleRate <= 0)
        return Fail(error, "clip '" + clip.name + "' has an unsupported format");
    if (clip.samples.size() % static_cast<std::size_t>(clip.channels) != 0)
        return Fail(error, "clip '" + clip.name + "' has a partial frame");
    const std::uint64_t dataBytes = clip.samples.size() * 2;
    if (dataBytes > 0xFFFFFFFFull - 36) return Fail(error, "clip '" + clip.name + "' is too long for a WAV file");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(error, "cannot open '" + path + "' for writing");
    const auto channels = static_cast<std::uint16_t>(clip.channels);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    out.write("RIFF", 4);
    Put32(out, static_cast<std::uint32_t>(36 + dataBytes));
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, static_cast<std::uint32_t>(dataBytes));
    for (std::int16_t s : clip.samples) Put16(out, static_cast<std::uint16_t>(s));
    out.flush();
    if (!out) return Fail(error, "writing '" + path + "' failed");
    return true;
}

}  // namespace Zendrik::sound
