// --print-profile only looks: a damaged profile, or one due for compaction, is printed and left
// byte for byte as it was, with nothing added beside it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "../engine/prefs/scratch_dir.hpp"
#include "engine/prefs/prefs_file.hpp"

namespace {

// Directory order is unspecified, so the result is only good for comparing with another listing of
// the same folder.
std::string Listing(const std::filesystem::path& dir) {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names += entry.path().filename().string() + " ";
    return names;
}

TEST(PrintProfile, PrintsADamagedLongProfileWithoutTouchingAnyFile) {
    prefs_test::QuietLog quiet;
    prefs_test::ScratchDir dir;
    const std::filesystem::path file = dir / "profile.dat";
    {
        // The inner block destroys the store before the file's bytes are read below.
        engine::prefs::PrefsFile store(file);
        store.Set("PlayerName", std::string("Ann"));
        // Rewrites one key 2000 times, so a single value is live however long the file has grown.
        for (std::int32_t i = 1; i <= 2000; ++i) store.Set("SavedBestScore", i);
    }
    // Adds a tail that is no whole record, as an interrupted write might leave.
    const std::string bytes = prefs_test::ReadBytes(file) + "torn";
    prefs_test::WriteBytes(file, bytes);
    const std::string before = Listing(dir.Path());

    // Error output is dropped, so the exact comparison below sees only the printed entries.
    const std::string command = std::string(SA_GAME_BINARY) + " --print-profile --profile " + file.string() + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) printed += buffer.data();
    // pclose returns a wait status, whose exit code is meaningful only after WIFEXITED holds.
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(printed, "PlayerName=Ann\nSavedBestScore=2000\n");
    EXPECT_EQ(prefs_test::ReadBytes(file), bytes) << "neither repaired nor compacted";
    EXPECT_EQ(Listing(dir.Path()), before) << "no damaged copy, lock or temporary file made";
}

}  // namespace
