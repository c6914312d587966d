/*
 * Checks that compaction cuts a profile's journal down to its live entries and loses no value. The
 * tests overwrite one key many times, compare the file's size with the size computed from the
 * store's entries, and reopen the file to read the values back. Compaction is reached through
 * MakeDurable, through a load and in the middle of a long run of writes. The last test covers a
 * write that should add nothing at all.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/prefs/prefs_file.hpp"
#include "engine/prefs/record_codec.hpp"
#include "scratch_dir.hpp"

using engine::prefs::PrefsFile;
using engine::prefs::Value;

namespace {

class PrefsFileCompaction : public ::testing::Test {
protected:
    // What a compacted file holding exactly `store`'s entries weighs.
    static std::size_t SnapshotSize(const PrefsFile& store) {
        std::size_t size = engine::prefs::kHeaderSize;
        for (const auto& [key, value] : store.SortedEntries()) size += engine::prefs::RecordSize(key, *value);
        return size;
    }
    void WriteManyScores(PrefsFile& store, std::int32_t count) {
        store.Set("PlayerName", std::string("Ann"));
        // Each value differs from the one before, because setting an equal value adds nothing to
        // the file. A count of 500 makes 501 writes for two live entries.
        for (std::int32_t i = 1; i <= count; ++i) store.Set("SavedBestScore", i);
    }

    prefs_test::QuietLog quiet_;
    prefs_test::ScratchDir dir_;
    std::filesystem::path file_ = dir_ / "profile.dat";
};

TEST_F(PrefsFileCompaction, MakeDurableLeavesOnlyTheSnapshot) {
    PrefsFile store(file_);
    WriteManyScores(store, 500);
    // Guards the test itself: if the journal were already short, the size check below could pass
    // without any compaction.
    ASSERT_GT(std::filesystem::file_size(file_), 10 * SnapshotSize(store));

    EXPECT_TRUE(store.MakeDurable());
    EXPECT_EQ(std::filesystem::file_size(file_), SnapshotSize(store));
    EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp"));

    store.Set("AfterCompaction", std::int32_t{1});  // the journal continues on the new file
    // `store` is still open here, so these values come from what is already in the file, not from
    // anything done at shutdown.
    PrefsFile reopened(file_);
    EXPECT_EQ(*reopened.Find("SavedBestScore"), Value(std::int32_t{500}));
    EXPECT_EQ(*reopened.Find("PlayerName"), Value(std::string("Ann")));
    EXPECT_NE(reopened.Find("AfterCompaction"), nullptr);
}

TEST_F(PrefsFileCompaction, ALongJournalIsCompactedWhenLoaded) {
    {
        PrefsFile store(file_);
        WriteManyScores(store, 2000);
    }
    // The first store is closed by now, so this one may write the file. No write or MakeDurable
    // follows, which leaves the load as the cause of the smaller size.
    PrefsFile reopened(file_);
    EXPECT_EQ(std::filesystem::file_size(file_), SnapshotSize(reopened));
    EXPECT_EQ(*reopened.Find("SavedBestScore"), Value(std::int32_t{2000}));
}

TEST_F(PrefsFileCompaction, JournalStaysBoundedDuringALongSessionWithoutSceneLoads) {
    PrefsFile store(file_);
    WriteManyScores(store, 80'000);  // about 2.4 MB of journal if it were never compacted
    // The bound is 2,097,152 bytes, under the 2.4 MB of an uncompacted journal, so it holds only
    // if the session compacted by itself.
    EXPECT_LT(std::filesystem::file_size(file_), std::size_t{1} << 21);
    EXPECT_EQ(*PrefsFile(file_).Find("SavedBestScore"), Value(std::int32_t{80'000}));
}

TEST_F(PrefsFileCompaction, RewritingTheSameValueDoesNotGrowTheFile) {
    PrefsFile store(file_);
    store.Set("MusicState", std::int32_t{1});
    const auto size = std::filesystem::file_size(file_);
    for (int i = 0; i < 100; ++i) store.Set("MusicState", std::int32_t{1});
    EXPECT_EQ(std::filesystem::file_size(file_), size);
}

}  // namespace
