// A kill at any instant loses nothing that was saved. A child process loads a profile (which may
// repair or compact it), writes, compacts and writes again, and is stopped right before its n-th
// file-system call, for every n until it runs to the end. After each stop the profile must load
// with everything it held before and every write whose call had returned.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/prefs/posix_file.hpp"
#include "engine/prefs/prefs_file.hpp"
#include "scratch_dir.hpp"

using engine::prefs::PrefsFile;
using engine::prefs::Value;

namespace {

constexpr int kStopped = 42;
constexpr int kFinished = 43;
constexpr std::int32_t kWrites = 12;
constexpr std::uint64_t kMostCalls = 2000;  // a run that never finishes is a failure, not a hang

struct Scenario {
    const char* label;
    // Lays out the starting files; returns what the profile holds before the child starts.
    std::function<std::map<std::string, Value>(const std::filesystem::path& file)> prepare;
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.label; }

std::map<std::string, Value> LongJournal(const std::filesystem::path& file) {
    PrefsFile store(file);
    store.Set("PlayerName", std::string("Ann"));
    for (std::int32_t i = 1; i <= 2000; ++i) store.Set("SavedBestScore", i);  // due for compaction at load
    return {{"PlayerName", std::string("Ann")}, {"SavedBestScore", std::int32_t{2000}}};
}

std::map<std::string, Value> DamagedTail(const std::filesystem::path& file) {
    { PrefsFile store(file); store.Set("Coins", std::int32_t{250}); store.Set("PlayerName", std::string("Ann")); }
    prefs_test::WriteBytes(file, prefs_test::ReadBytes(file) + std::string("\x30\0\0\0torn", 8));  // repaired at load
    return {{"Coins", std::int32_t{250}}, {"PlayerName", std::string("Ann")}};
}

std::map<std::string, Value> NoProfileYet(const std::filesystem::path&) { return {}; }

// The child's whole life: load, write, compact, write. Each returned write is told to the parent.
[[noreturn]] void RunChild(const std::filesystem::path& file, std::uint64_t stopAt, int reportFd) {
    engine::prefs::CrashBeforeFileCall(stopAt, kStopped);
    PrefsFile store(file);
    for (std::int32_t i = 0; i < kWrites; ++i) {
        store.Set("Write" + std::to_string(i), i);
        if (::write(reportFd, &i, sizeof i) != sizeof i) ::_exit(1);
        if (i == kWrites / 2) store.MakeDurable();
    }
    store.MakeDurable();
    ::_exit(kFinished);
}

class PrefsFileCrash : public ::testing::TestWithParam<Scenario> {
protected:
    prefs_test::QuietLog quiet_;
    prefs_test::ScratchDir dir_;
};

TEST_P(PrefsFileCrash, AKillBeforeAnyFileCallLosesNothingSaved) {
    const std::filesystem::path file = dir_ / "profile.dat";
    bool finished = false;
    std::uint64_t stopAt = 1;
    for (; !finished && stopAt <= kMostCalls; ++stopAt) {
        SCOPED_TRACE("stopped before file call " + std::to_string(stopAt));
        std::filesystem::remove_all(dir_.Path());
        std::filesystem::create_directory(dir_.Path());
        const std::map<std::string, Value> before = GetParam().prepare(file);

        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            RunChild(file, stopAt, report[1]);
        }
        ::close(report[1]);
        std::vector<std::int32_t> returned;
        std::int32_t i = 0;
        while (::read(report[0], &i, sizeof i) == sizeof i) returned.push_back(i);
        ::close(report[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_TRUE(WEXITSTATUS(status) == kStopped || WEXITSTATUS(status) == kFinished) << WEXITSTATUS(status);
        finished = WEXITSTATUS(status) == kFinished;

        const PrefsFile after(file);
        EXPECT_TRUE(after.Saving()) << "the profile loads and saves again";
        for (const auto& [key, value] : before) {
            const Value* kept = after.Find(key);
            ASSERT_NE(kept, nullptr) << key;
            EXPECT_EQ(*kept, value) << key;
        }
        for (std::int32_t write : returned) {
            const Value* kept = after.Find("Write" + std::to_string(write));
            ASSERT_NE(kept, nullptr) << "write " << write << " had returned";
            EXPECT_EQ(*kept, Value(write));
        }
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_TRUE(finished) << "the child never got to the end";
    EXPECT_GT(stopAt, 20u) << "so few file calls cannot be a load, a save and two compactions";
}

INSTANTIATE_TEST_SUITE_P(LoadRepairCompaction, PrefsFileCrash,
                         ::testing::Values(Scenario{"LongJournal", LongJournal}, Scenario{"DamagedTail", DamagedTail},
                                           Scenario{"NoProfileYet", NoProfileYet}),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.label); });

}  // namespace
