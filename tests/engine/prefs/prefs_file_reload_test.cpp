/*
 * Checks that what one PrefsFile is given through Set can be read back by another opened on the
 * same path. Most tests fill a store in an inner scope, let it be destroyed, then open a second
 * one, so the values compared have been through the file and not just through memory. Each test
 * has its own scratch directory, and nothing exists at the profile path until a store first
 * writes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/prefs/prefs_file.hpp"
#include "scratch_dir.hpp"

using engine::prefs::PrefsFile;
using engine::prefs::Value;

namespace {

class PrefsFileReload : public ::testing::Test {
protected:
    prefs_test::QuietLog quiet_;
    prefs_test::ScratchDir dir_;
    // Built from dir_, so it must stay declared after it.
    std::filesystem::path file_ = dir_ / "profile.dat";
};

TEST_F(PrefsFileReload, EveryEntryComesBackExactlyWithoutAnyFlush) {
    struct Entry { std::string key; Value value; };
    // Covers both ends of the int32 range, empty text, an empty key, and keys or values holding
    // separators, line breaks and backslashes. The last entry passes its length, 9, for four raw
    // bytes plus the five of " tail".
    const std::vector<Entry> entries = {
        {"PlayerCoins", std::int32_t{1250}},
        {"Min", std::numeric_limits<std::int32_t>::min()},
        {"Max", std::numeric_limits<std::int32_t>::max()},
        {"Zero", std::int32_t{0}},
        {"PlayerName", std::string("Zoë the Ünstoppable 蛇")},
        {"EmptyText", std::string()},
        {"", std::string("empty key")},
        {"key with spaces = and equals", std::string("a=b c=d")},
        {"multi\nline\nkey", std::string("line one\nline two\r\n\\ends with backslash\\")},
        {"ключ", std::string("значение")},
        {"bytes", std::string("\x01\x02\x7f\xff tail", 9)},
    };
    {
        PrefsFile store(file_);
        for (const Entry& e : entries) store.Set(e.key, e.value);
    }  // dropped without MakeDurable: the game never flushes
    PrefsFile reopened(file_);
    // Catches keys that merged or extra entries, which the lookups below would not notice.
    EXPECT_EQ(reopened.Size(), entries.size());
    for (const Entry& e : entries) {
        const Value* got = reopened.Find(e.key);
        ASSERT_NE(got, nullptr) << "key '" << e.key << "'";
        EXPECT_EQ(*got, e.value) << "key '" << e.key << "'";
    }
}

TEST_F(PrefsFileReload, LaterWritesReplaceEarlierOnesIncludingTheType) {
    {
        PrefsFile store(file_);
        store.Set("SoundState", std::int32_t{1});
        store.Set("SoundState", std::int32_t{0});
        store.Set("Shape", std::int32_t{5});
        store.Set("Shape", std::string("text now"));
        store.Set("PlayerName", std::string("first"));
        // Empty text is a value, not a removal: six writes to three keys must leave three entries.
        store.Set("PlayerName", std::string(""));
    }
    PrefsFile reopened(file_);
    EXPECT_EQ(*reopened.Find("SoundState"), Value(std::int32_t{0}));
    EXPECT_EQ(*reopened.Find("Shape"), Value(std::string("text now")));
    EXPECT_EQ(*reopened.Find("PlayerName"), Value(std::string("")));
    EXPECT_EQ(reopened.Size(), 3u);
}

TEST_F(PrefsFileReload, FirstWriteCreatesPrivateDirectoriesAndFile) {
    const std::filesystem::path nested = dir_ / "data" / "snake-arena" / "profile.dat";
    PrefsFile store(nested);
    EXPECT_FALSE(std::filesystem::exists(nested.parent_path())) << "loading alone must not create anything";

    store.Set("Inited", std::int32_t{1});
    struct stat info {};
    // The mode check needs a filled info, so a failed stat ends the test here.
    ASSERT_EQ(::stat(nested.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(nested.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The temporary store lives until the comparison is done, so the pointer from Find stays
    // valid.
    EXPECT_EQ(*PrefsFile(nested).Find("Inited"), Value(std::int32_t{1}));
}

TEST_F(PrefsFileReload, SortedEntriesOrderByKeyBytes) {
    PrefsFile store(file_);
    for (const char* key : {"b", "a", "B", "ab", "é"}) store.Set(key, std::int32_t{1});
    std::vector<std::string> keys;
    for (const auto& [key, value] : store.SortedEntries()) keys.emplace_back(key);
    // Bytes compare as unsigned: "B" is 0x42, "a" 0x61, and "é" starts with 0xC3 in UTF-8, so it
    // comes last. Signed bytes would put it first.
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "ab", "b", "é"}));
}

}  // namespace
