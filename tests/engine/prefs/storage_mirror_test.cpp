/*
 * Tests the Base64 codec, then the way a profile travels between a PrefsFile, its file and a
 * key-value storage. A PageLoad stands for one visit: it restores the file from storage, installs
 * the mirror and opens the store, after which a Set also reaches the storage as Base64 text. The
 * FakeStorage belongs to the fixture and outlives the page loads, while each page has a fresh
 * directory, so only the storage carries data from one load to the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/base64.hpp"
#include "engine/prefs/file_mirror.hpp"
#include "engine/prefs/prefs_file.hpp"
#include "engine/prefs/storage_mirror.hpp"
#include "scratch_dir.hpp"

using engine::prefs::Base64Decode;
using engine::prefs::Base64Encode;
using engine::prefs::PrefsFile;
using engine::prefs::StorageMirror;
using engine::prefs::Value;

namespace {

TEST(Base64, RoundTripsEveryLengthAndByte) {
    // Grows by one byte per round, giving lengths 0 to 259 and so every remainder modulo 3. The
    // bytes run from 255 down to 0, so all 256 values are present from length 256 on.
    std::string bytes;
    for (int i = 0; i < 260; ++i) {
        const std::string text = Base64Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(Base64Decode(text), bytes) << i;
        bytes += static_cast<char>(255 - i);
    }
    EXPECT_EQ(Base64Encode("Ma"), "TWE=");
    EXPECT_EQ(Base64Encode("Man"), "TWFu");
    // One byte fills two digits, two bytes fill three, and "=" pads the group to four.
    EXPECT_EQ(Base64Encode("M"), "TQ==");
}

TEST(Base64, MalformedTextIsRefused) {
    // In turn: a short group, a digit after padding twice, a single digit (6 bits, less than a
    // byte), a character outside the alphabet, a line break, padding alone, and padding before the
    // last group.
    for (const char* bad : {"TWF", "TW=u", "TQ=A", "T===", "TWFu!A==", "TW\nu", "====", "TQ==TWFu"})
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
}

/// A browser's storage: a map that can be switched to refuse writes or to be missing.
class FakeStorage : public engine::prefs::TextStorage {
public:
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> items;
    bool available = true;
    bool refuse = false;
    int writes = 0;
    bool Available() override { return available; }
    std::optional<std::string> Read(std::string_view key) override {
        auto it = items.find(key);
        return it == items.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Write(std::string_view key, std::string_view value) override {
        // Counted before the refusal check, so this is the number of attempts, not of successes.
        ++writes;
        if (refuse) return false;
        items[std::string(key)] = std::string(value);
        return true;
    }
};

constexpr const char* kKey = "snake-arena/profile";

/// The entry, or a text saying it is absent, so a missing key fails the comparison, not the run.
Value Get(const PrefsFile& store, std::string_view key) {
    const Value* v = store.Find(key);
    return v ? *v : Value(std::string("<absent>"));
}

/// One page load: the file system starts empty, as a browser's does, and the mirror is put in
/// place before the profile opens, as the web host does.
class PageLoad {
public:
    explicit PageLoad(FakeStorage& storage)
        : mirror(storage, kKey, dir / "profile.dat", [this](const std::string& text) { notices.push_back(text); }) {
        // Must come before the store is built, because a PrefsFile loads its file on construction.
        mirror.Restore();
        engine::prefs::SetFileMirror(&mirror);
        store.emplace(dir / "profile.dat");
    }
    // This body runs before the members are destroyed, so the installed pointer is cleared while
    // the mirror still exists.
    ~PageLoad() { engine::prefs::SetFileMirror(nullptr); }
    // The callback holds this and the installed pointer refers to the mirror member, so the object
    // must stay where it is.
    PageLoad(const PageLoad&) = delete;
    PageLoad& operator=(const PageLoad&) = delete;

    // The order of these members matters: the mirror is built from dir and reports into notices,
    // so both come first.
    prefs_test::ScratchDir dir;
    std::vector<std::string> notices;
    StorageMirror mirror;
    // Optional so that its construction can wait until Restore has run.
    std::optional<PrefsFile> store;
};

class StorageMirrorTest : public ::testing::Test {
protected:
    prefs_test::QuietLog quiet_;
    FakeStorage storage_;
};

TEST_F(StorageMirrorTest, EveryWriteIsInTheStorageAtOnceAndComesBackOnTheNextLoad) {
    {
        PageLoad page(storage_);
        page.store->Set("GamesPlayed", std::int32_t{1});
        // The tab closes right after this write: no flush, no compaction, nothing more runs.
        page.store->Set("PlayerName", std::string("Zoë"));
        ASSERT_TRUE(storage_.items.count(kKey));
        // The stored text decodes to exactly the bytes of the file, so the storage holds the whole
        // profile and not just the last change.
        EXPECT_EQ(Base64Decode(storage_.items[kKey]), prefs_test::ReadBytes(page.dir / "profile.dat"));
        EXPECT_STREQ(page.mirror.StatusName(), "ok");
    }
    PageLoad reload(storage_);
    EXPECT_EQ(Get(*reload.store, "GamesPlayed"), Value(std::int32_t{1}));
    EXPECT_EQ(Get(*reload.store, "PlayerName"), Value(std::string("Zoë")));
    EXPECT_TRUE(reload.notices.empty());
}

TEST_F(StorageMirrorTest, ACompactedFileReplacesTheStoredCopy) {
    PageLoad page(storage_);
    // Fifty writes to one key pile up in the file; after MakeDurable the stored copy must shrink
    // along with it.
    for (int i = 0; i < 50; ++i) page.store->Set("GamesPlayed", std::int32_t{i});
    const std::size_t journalled = storage_.items[kKey].size();
    ASSERT_TRUE(page.store->MakeDurable());
    EXPECT_LT(storage_.items[kKey].size(), journalled);
    EXPECT_EQ(Base64Decode(storage_.items[kKey]), prefs_test::ReadBytes(page.dir / "profile.dat"));
}

TEST_F(StorageMirrorTest, RefusedStorageIsToldOnceAndPlayGoesOnUntilItAcceptsAgain) {
    engine::log::Capture log;
    PageLoad page(storage_);
    // One accepted write first, so the refusals below interrupt a mirror that was working.
    page.store->Set("PlayerCoins", std::int32_t{10});
    storage_.refuse = true;
    for (int i = 0; i < 5; ++i) page.store->Set("PlayerCoins", std::int32_t{20 + i});
    EXPECT_EQ(page.notices.size(), 1u);
    EXPECT_EQ(prefs_test::LinesWith(log, "refused to store the profile"), 1u);
    EXPECT_STREQ(page.mirror.StatusName(), "memory");
    // The last of the five refused writes is 20 + 4, and the store in memory still has it.
    EXPECT_EQ(Get(*page.store, "PlayerCoins"), Value(std::int32_t{24}));

    storage_.refuse = false;  // the player freed some room
    page.store->Set("PlayerCoins", std::int32_t{30});
    EXPECT_STREQ(page.mirror.StatusName(), "ok");
    // Recovery changes the status but raises no second notice.
    EXPECT_EQ(page.notices.size(), 1u);
    // The first page is still alive here, but this load installs its own mirror.
    PageLoad reload(storage_);
    EXPECT_EQ(Get(*reload.store, "PlayerCoins"), Value(std::int32_t{30}));
}

TEST_F(StorageMirrorTest, NoStorageAtAllIsToldOnceAndNeverTried) {
    storage_.available = false;
    PageLoad page(storage_);
    page.store->Set("GamesPlayed", std::int32_t{3});
    page.store->Set("GamesPlayed", std::int32_t{4});
    EXPECT_STREQ(page.mirror.StatusName(), "none");
    EXPECT_EQ(page.notices.size(), 1u);
    EXPECT_EQ(storage_.writes, 0);
    EXPECT_EQ(Get(*page.store, "GamesPlayed"), Value(std::int32_t{4}));
}

TEST_F(StorageMirrorTest, AnUnreadableStoredCopyIsKeptAsideAndANewProfileStarts) {
    engine::log::Capture log;
    // Planted before the page load, because Restore runs in its constructor. The spaces and "!"
    // are not Base64.
    storage_.items[kKey] = "not base64 at all!";
    PageLoad page(storage_);
    EXPECT_EQ(page.store->Size(), 0u);
    // The next Set writes to the main key, so the old text survives only under this second one.
    EXPECT_EQ(storage_.items[std::string(kKey) + ".damaged"], "not base64 at all!");
    EXPECT_EQ(prefs_test::LinesWith(log, "is not readable"), 1u);
    page.store->Set("GamesPlayed", std::int32_t{1});
    EXPECT_TRUE(Base64Decode(storage_.items[kKey]).has_value());
}

TEST_F(StorageMirrorTest, ATornStoredCopyKeepsItsIntactRecords) {
    {
        PageLoad page(storage_);
        page.store->Set("GamesPlayed", std::int32_t{7});
        page.store->Set("TotalKills", std::int32_t{2});
    }
    std::string bytes = *Base64Decode(storage_.items[kKey]);
    // Cut after decoding and then encoded again, so the Base64 stays valid and the damage lies in
    // the record itself.
    bytes.resize(bytes.size() - 3);  // the last record cut short
    storage_.items[kKey] = Base64Encode(bytes);
    PageLoad reload(storage_);
    EXPECT_EQ(Get(*reload.store, "GamesPlayed"), Value(std::int32_t{7}));
    EXPECT_EQ(reload.store->Find("TotalKills"), nullptr);
}

}  // namespace
