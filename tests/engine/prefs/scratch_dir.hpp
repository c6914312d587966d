/*
 * Gives the tests a throwaway directory, a quiet log and helpers that read and write files byte
 * for byte. The first two work by lifetime: the constructor sets things up and the destructor
 * undoes them, so a fixture only has to hold them as members.
 */
#pragma once
// A private temporary directory per test, removed afterwards; tests never touch the real profile.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/log.hpp"

namespace prefs_test {

class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp writes the chosen name over the six X's, so it needs a mutable buffer.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "sa-prefs-XXXXXX").string();
        // ASSERT macros return from the function and cannot be used in a constructor, so the
        // failure is only recorded.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~ScratchDir() {
        // Taking error codes keeps the filesystem calls from throwing out of the destructor.
        std::error_code ec;
        // A test may have made a directory read-only; give it back before removing everything.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        // Each directory gets its permissions back before increment tries to enter it.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec)) std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same directory a second time.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// Keeps the store's diagnostics off the test output while a Capture still sees them.
class QuietLog {
public:
    QuietLog() { engine::log::SetStderrEnabled(false); }
    ~QuietLog() { engine::log::SetStderrEnabled(true); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

inline std::size_t LinesWith(const engine::log::Capture& capture, std::string_view fragment) {
    std::size_t n = 0;
    // Adds 0 or 1 per line, so a line that repeats the fragment counts once.
    for (const std::string& line : capture.Lines()) n += line.find(fragment) != std::string::npos;
    return n;
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file; the length comes from the view, so embedded NUL bytes are written too.
inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace prefs_test
