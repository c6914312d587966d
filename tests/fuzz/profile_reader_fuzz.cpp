// libFuzzer harness for the profile reader: any bytes at all, as a profile file on disk.
// Checks, beyond "no crash, no leak, no undefined behaviour":
//  * the record reader never claims to have read past the input;
//  * what it read, written out again, reads back whole and the same;
//  * a read-only load of the same bytes from a file holds exactly those entries.
// Built and run by scripts/fuzz.sh, never by the normal build.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs_file.hpp"
#include "engine/prefs/record_codec.hpp"

namespace {

using Entries = std::map<std::string, engine::prefs::Value>;

Entries ReadAll(std::string_view bytes, bool& damaged, std::size_t& offset) {
    Entries out;
    engine::prefs::RecordReader reader(bytes);
    while (auto record = reader.Next()) out[record->key] = std::move(record->value);
    damaged = reader.Damaged();
    offset = reader.Offset();
    return out;
}

// In memory where the system offers it: a disk file system makes every input ten times slower.
const std::string& ScratchFile() {
    static const std::string path = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                    "/sa-fuzz-profile-" + std::to_string(::getpid()) + ".dat";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::SetStderrEnabled(false);  // every odd input is logged; that is not news here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Entries read;
    if (engine::prefs::CheckHeader(bytes).status == engine::prefs::HeaderStatus::Ok) {
        bool damaged = false;
        std::size_t offset = 0;
        read = ReadAll(bytes, damaged, offset);
        if (offset > size) std::abort();

        std::string again;
        engine::prefs::AppendHeader(again);
        for (const auto& [key, value] : read) engine::prefs::AppendRecord(again, key, value);
        bool againDamaged = false;
        std::size_t againOffset = 0;
        if (ReadAll(again, againDamaged, againOffset) != read || againDamaged || againOffset != again.size()) std::abort();
    }

    {
        std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const engine::prefs::PrefsFile loaded(ScratchFile(), engine::prefs::PrefsFile::Access::ReadOnly);
    ::unlink(ScratchFile().c_str());  // libFuzzer's exit skips atexit handlers
    Entries fromFile;
    for (const auto& [key, value] : loaded.SortedEntries()) fromFile[std::string(key)] = *value;
    if (fromFile != read) std::abort();
    return 0;
}
