// Who may write a profile: one run at a time, through any symbolic link, and never a run that
// only looks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/notice.hpp"
#include "engine/prefs/prefs_file.hpp"
#include "scratch_dir.hpp"

using engine::prefs::PrefsFile;
using engine::prefs::Value;

namespace {

// Part of the log message for a profile that another run holds; the test counts the lines
// containing it.
constexpr const char* kInUse = "is in use by another run";

class PrefsFileOwnership : public ::testing::Test {
protected:
    // Notices are kept outside the fixture and outlast a store, so one left by an earlier test
    // would upset the counts in the next.
    void SetUp() override { engine::notice::Clear(); }
    void TearDown() override { engine::notice::Clear(); }

    prefs_test::QuietLog quiet_;
    prefs_test::ScratchDir dir_;
    std::filesystem::path file_ = dir_ / "profile.dat";
};

// Two copies on one profile used to drop about half the games: each compaction replaced the
// file the other was appending to.
TEST_F(PrefsFileOwnership, ASecondRunReadsTheProfileButNeverWritesIt) {
    PrefsFile first(file_);
    first.Set("GamesPlayed", std::int32_t{1});

    engine::log::Capture log;
    // Two stores in one process stand for two runs, so the lock has to conflict within a process
    // as well. POSIX fcntl record locks, which belong to the whole process, would not.
    PrefsFile second(file_);
    EXPECT_EQ(*second.Find("GamesPlayed"), Value(std::int32_t{1})) << "the second run shows the saved profile";
    EXPECT_FALSE(second.Saving());
    // These 39 writes change only the memory of `second`. The single log line expected below shows
    // that the refusal is not repeated for each of them.
    for (std::int32_t i = 2; i <= 40; ++i) second.Set("GamesPlayed", i);
    EXPECT_FALSE(second.MakeDurable());
    EXPECT_EQ(prefs_test::LinesWith(log, kInUse), 1u);
    EXPECT_EQ(prefs_test::LinesWith(log, file_.string()), log.Lines().size()) << "every line names the file";
    ASSERT_EQ(engine::notice::All().size(), 1u) << "the player is told, not just the log";
    EXPECT_NE(engine::notice::All()[0].find("saves nothing"), std::string::npos) << engine::notice::All()[0];

    for (std::int32_t i = 2; i <= 20; ++i) first.Set("GamesPlayed", i);
    // A compaction by the owner replaces the content of the file, and must still work after the
    // other store has tried to save.
    EXPECT_TRUE(first.MakeDurable());
    first.Set("TotalKills", std::int32_t{3});  // the first run's journal is still the live file
    // The value must be 20, the last one from `first`; 40 would mean that `second` had reached the
    // file. The access is read-only because `first` still holds the profile.
    EXPECT_EQ(*PrefsFile(file_, PrefsFile::Access::ReadOnly).Find("GamesPlayed"), Value(std::int32_t{20}));
    EXPECT_NE(PrefsFile(file_, PrefsFile::Access::ReadOnly).Find("TotalKills"), nullptr);
}

TEST_F(PrefsFileOwnership, TheProfileIsFreeAgainOnceItsRunEnds) {
    { PrefsFile(file_).Set("Coins", std::int32_t{5}); }
    // The temporary store above is destroyed at the end of its statement, which frees the profile
    // before this line opens it.
    PrefsFile next(file_);
    EXPECT_TRUE(next.Saving());
    next.Set("Coins", std::int32_t{6});
    EXPECT_EQ(*PrefsFile(file_, PrefsFile::Access::ReadOnly).Find("Coins"), Value(std::int32_t{6}));
    EXPECT_TRUE(engine::notice::All().empty());
}

// Neither run has created the directory yet: the lock can only be taken by the first save.
TEST_F(PrefsFileOwnership, TwoRunsOnANewProfileInANewFolderStillShareNothing) {
    const std::filesystem::path file = dir_ / "new-folder" / "profile.dat";
    PrefsFile first(file);
    PrefsFile second(file);
    // The first save creates the folder and takes the lock, so the order of these two writes
    // decides which store owns the profile.
    first.Set("Inited", std::int32_t{1});
    second.Set("Inited", std::int32_t{2});
    EXPECT_TRUE(first.Saving());
    EXPECT_FALSE(second.Saving());
    // Written after the other store was turned away, to show that `first` still appends to the
    // live file.
    first.Set("SoundState", std::int32_t{1});
    const PrefsFile reread(file, PrefsFile::Access::ReadOnly);
    EXPECT_EQ(*reread.Find("Inited"), Value(std::int32_t{1}));
    EXPECT_NE(reread.Find("SoundState"), nullptr);
}

TEST_F(PrefsFileOwnership, ALinkedProfileIsWrittenThroughTheLink) {
    const std::filesystem::path target = dir_ / "synced" / "real.dat";
    std::filesystem::create_directory(target.parent_path());
    const std::filesystem::path link = dir_ / "profile.dat";
    // A relative link is resolved from the directory that holds the link, so it leads to `target`
    // whatever the working directory is. Only the parent of the target exists, and the first save
    // has to create the file there.
    std::filesystem::create_symlink(std::filesystem::path("synced") / "real.dat", link);  // relative, and dangling
    {
        PrefsFile store(link);
        store.Set("PlayerName", std::string("Ann"));
        for (std::int32_t i = 0; i < 100; ++i) store.Set("SavedBestScore", i);
        EXPECT_TRUE(store.MakeDurable());  // the rename that used to replace the link
        store.Set("AfterCompaction", std::int32_t{1});
    }
    ASSERT_TRUE(std::filesystem::is_symlink(link)) << "the link was replaced by a plain file";
    // Opens the real path instead of the link, so the values are shown to be in the target itself.
    // The loop ends at 99, which is the score expected.
    const PrefsFile reread(target, PrefsFile::Access::ReadOnly);
    EXPECT_EQ(*reread.Find("SavedBestScore"), Value(std::int32_t{99}));
    EXPECT_NE(reread.Find("AfterCompaction"), nullptr);
}

TEST_F(PrefsFileOwnership, AReadOnlyLoadLeavesEveryFileAsItWas) {
    {
        PrefsFile store(file_);
        for (std::int32_t i = 0; i < 2000; ++i) store.Set("SavedBestScore", i);  // a journal due for compaction
    }
    // Gives a writing load two reasons to change the file: a journal long enough to compact and a
    // tail to repair. A read-only load must do neither.
    std::string bytes = prefs_test::ReadBytes(file_) + "torn tail";
    prefs_test::WriteBytes(file_, bytes);
    // Lists the names in the directory, so that a lock, a temporary snapshot or a damaged copy
    // created by the load would show up in the comparison.
    const auto listing = [this] {
        std::string names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) names += entry.path().filename().string() + " ";
        return names;
    };
    const std::string before = listing();

    engine::log::Capture log;
    PrefsFile looker(file_, PrefsFile::Access::ReadOnly);
    // The last whole record holds 1999, so the torn tail costs nothing but itself even when the
    // file is not repaired.
    EXPECT_EQ(*looker.Find("SavedBestScore"), Value(std::int32_t{1999}));
    // Followed by a MakeDurable that must fail, so the byte comparison covers writes and save
    // requests as well as the load.
    looker.Set("SavedBestScore", std::int32_t{0});
    EXPECT_FALSE(looker.MakeDurable());
    EXPECT_EQ(prefs_test::ReadBytes(file_), bytes);
    EXPECT_EQ(listing(), before);
    // The damage is still reported once, although this load leaves it in place.
    EXPECT_EQ(prefs_test::LinesWith(log, "is damaged"), 1u);
}

}  // namespace
