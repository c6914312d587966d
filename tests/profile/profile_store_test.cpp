/*
 * Checks that the profile store returns what was written, with its type, from memory and from its
 * file, even after the process is killed. The store is a single one reached through static calls,
 * so the fixture opens it on a scratch file before a test and returns it to memory afterwards.
 * Restart links the two halves of the persistence tests: it empties the memory, proves that it is
 * empty and opens the same file, so that later reads depend on what reached the disk.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/prefs/scratch_dir.hpp"
#include "profile/profile_store.hpp"

using Zendrik::ProfileStore;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ProfileStore::Open(file_); }
    // Runs before the members are destroyed, so the store has left the file by the time its
    // directory goes.
    void TearDown() override { ProfileStore::UseInMemoryOnly(); }
    // Closes the store the way a quitting game does (no flush) and starts it again.
    void Restart() {
        ProfileStore::UseInMemoryOnly();
        std::size_t entries = 0;
        // Counting the entries shows that the memory is empty; without this, reads after a restart
        // could succeed without the file.
        ProfileStore::ForEachSorted([&](std::string_view, const engine::prefs::Value&) { ++entries; });
        ASSERT_EQ(entries, 0u) << "the restart must really drop what was in memory";
        ProfileStore::Open(file_);
    }

    prefs_test::QuietLog quiet_;
    // Must stay above file_, which is built from it.
    prefs_test::ScratchDir dir_;
    std::filesystem::path file_ = dir_ / "profile.dat";
};

TEST_F(ProfileStoreTest, FreshProfileReadsTheCallersFallbacks) {
    struct IntCase { const char* key; std::int32_t fallback; };
    // The fallbacks differ, so the result has to be the caller's own and not one fixed default.
    // Contains then shows that reading does not store the fallback.
    for (const IntCase& c : {IntCase{"PlayerCoins", 0}, IntCase{"SoundState", 1}, IntCase{"Skin_7_IsPurchased", 0},
                             IntCase{"LastSpinTime", -5}}) {
        EXPECT_EQ(ProfileStore::ReadInt(c.key, c.fallback), c.fallback) << c.key;
        EXPECT_FALSE(ProfileStore::Contains(c.key)) << c.key;
    }
    EXPECT_EQ(ProfileStore::ReadInt("GamesPlayed"), 0);
    EXPECT_EQ(ProfileStore::ReadText("PlayerName", "You"), "You");
    EXPECT_EQ(ProfileStore::ReadText("PlayerName"), "");
}

// A value read over and over is kept between reads, and read again after any change to the
// store: a write of its key, a write of another, another profile opened or a new empty one.
TEST_F(ProfileStoreTest, ACachedValueFollowsEveryChangeOfTheStore) {
    // One object serves the whole test, so each Get shows whether the value it kept was renewed
    // after the change just made.
    ProfileStore::CachedInt skin("SelectedFoodSkinID", -1);
    EXPECT_EQ(skin.Get(), -1);
    ProfileStore::WriteInt("SelectedFoodSkinID", 3);
    EXPECT_EQ(skin.Get(), 3);
    ProfileStore::WriteText("SelectedFoodSkinID", "three");  // no longer an integer
    EXPECT_EQ(skin.Get(), -1);
    // The key holds a text at this point, which counts as 0: 0 + 4 gives 4, and the key is an
    // integer again.
    ProfileStore::AddInt("SelectedFoodSkinID", 4);
    EXPECT_EQ(skin.Get(), 4);
    Restart();  // the same file opened again
    EXPECT_EQ(skin.Get(), 4);
    // The new empty store has no such key, so the fallback returns; opening the file afterwards
    // brings back the 4.
    ProfileStore::UseInMemoryOnly();
    EXPECT_EQ(skin.Get(), -1);
    ProfileStore::Open(file_);
    EXPECT_EQ(skin.Get(), 4);
}

TEST_F(ProfileStoreTest, EveryValueSurvivesARestartWithoutAFlush) {
    struct IntEntry { std::string key; std::int32_t value; };
    struct TextEntry { std::string key; std::string value; };
    // The keys and values include what a text format could trip over: spaces, equals signs, line
    // breaks, a backslash, letters beyond ASCII, an empty text and both ends of the integer range.
    const std::vector<IntEntry> ints = {
        {"Inited", 1}, {"PlayerCoins", 5000}, {"AvailableBoosterByID0", 0}, {"LastSpinTime", kMax},
        {"Balance", kMin}, {"key with space", -1}, {"a=b", 2}, {"two\nlines", 3}, {"Ñandú", 4},
    };
    const std::vector<TextEntry> texts = {
        {"PlayerName", "Zoë 蛇 = champion"}, {"Note", "first line\nsecond line\\"}, {"Blank", ""},
    };
    for (const IntEntry& e : ints) ProfileStore::WriteInt(e.key, e.value);
    for (const TextEntry& e : texts) ProfileStore::WriteText(e.key, e.value);
    Restart();
    // 12345 is not among the saved values, so a lost entry cannot pass for a stored one.
    for (const IntEntry& e : ints) EXPECT_EQ(ProfileStore::ReadInt(e.key, 12345), e.value) << e.key;
    for (const TextEntry& e : texts) EXPECT_EQ(ProfileStore::ReadText(e.key, "fallback"), e.value) << e.key;
}

TEST_F(ProfileStoreTest, EmptyNameIsAStoredValueNotAnAbsentOne) {
    ProfileStore::WriteText("PlayerName", "");
    Restart();
    EXPECT_TRUE(ProfileStore::Contains("PlayerName"));
    EXPECT_EQ(ProfileStore::ReadText("PlayerName", "You"), "");
    // A key that was never written still gives the fallback, in contrast to the empty text above.
    EXPECT_EQ(ProfileStore::ReadText("OtherName", "You"), "You");
}

TEST_F(ProfileStoreTest, ReadingAKeyAsTheOtherTypeGivesTheFallback) {
    // There is no conversion between the types: the text "42" does not read as the number 42.
    // Contains answers for the key whatever its type.
    ProfileStore::WriteInt("Number", 42);
    ProfileStore::WriteText("Text", "42");
    EXPECT_EQ(ProfileStore::ReadText("Number", "none"), "none");
    EXPECT_EQ(ProfileStore::ReadInt("Text", -1), -1);
    EXPECT_TRUE(ProfileStore::Contains("Number"));
    EXPECT_TRUE(ProfileStore::Contains("Text"));
}

TEST_F(ProfileStoreTest, AddIntSumsAndStopsAtTheInt32Limits) {
    struct Case { const char* label; std::int32_t start; bool present; std::int32_t delta; std::int32_t expected; };
    // Sums past an end stay at that end: kMax - 5 plus 6 would be one too many and gives kMax. The
    // last row adds both extremes, which makes -1 and needs no limit.
    const Case cases[] = {
        {"absent key counts from 0", 0, false, 7, 7},
        {"ordinary sum", 100, true, -30, 70},
        {"exactly at the top", kMax - 5, true, 5, kMax},
        {"past the top", kMax - 5, true, 6, kMax},
        {"top plus top", kMax, true, kMax, kMax},
        {"past the bottom", kMin + 5, true, -6, kMin},
        {"bottom plus bottom", kMin, true, kMin, kMin},
        {"top plus bottom", kMax, true, kMin, -1},
    };
    for (const Case& c : cases) {
        // A key per label keeps one case from feeding the next and lets the results be read again
        // after the restart.
        const std::string key = std::string("Add/") + c.label;
        if (c.present) ProfileStore::WriteInt(key, c.start);
        // Both the returned sum and the stored one are checked, as they could differ.
        EXPECT_EQ(ProfileStore::AddInt(key, c.delta), c.expected) << c.label;
        EXPECT_EQ(ProfileStore::ReadInt(key), c.expected) << c.label;
    }
    Restart();
    for (const Case& c : cases) EXPECT_EQ(ProfileStore::ReadInt(std::string("Add/") + c.label), c.expected) << c.label;
}

// The game is killed the instant its writes return (no quit, no flush, no destructors).
TEST_F(ProfileStoreTest, WritesSurviveTheProcessBeingKilledRightAfterThem) {
    constexpr std::int32_t kWrites = 300;
    // The child inherits the open store, does the writing and kills itself. SIGKILL cannot be
    // caught, so no destructor or exit handler gets to save anything.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Multiplying by 3 gives each key its own value, so entries that were swapped would show.
        for (std::int32_t i = 0; i < kWrites; ++i) ProfileStore::WriteInt("Kill/" + std::to_string(i), i * 3);
        ProfileStore::WriteText("PlayerName", "last words");
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that the kill ended the child, and not the exit that follows it or a crash.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The child's writes are not in the parent's memory, since a fork separates the two; opening
    // the file again is what makes them visible here.
    ProfileStore::Open(file_);
    for (std::int32_t i = 0; i < kWrites; ++i) EXPECT_EQ(ProfileStore::ReadInt("Kill/" + std::to_string(i), -1), i * 3);
    EXPECT_EQ(ProfileStore::ReadText("PlayerName"), "last words");
}

TEST_F(ProfileStoreTest, PrintAllWritesOneEscapedLinePerKeySortedByKey) {
    // The keys are written out of order, so sorted output cannot come from the order of writing.
    ProfileStore::WriteInt("PlayerCoins", 250);
    ProfileStore::WriteInt("Balance", -3);
    ProfileStore::WriteText("PlayerName", "Zoë");
    ProfileStore::WriteText("Note", "two\nlines \\ tab\tend");
    ProfileStore::WriteText("a=b", "x=y");
    ProfileStore::WriteText("Bell", "\a");
    ProfileStore::WriteText("Blank", "");
    std::ostringstream out;
    ProfileStore::PrintAll(out);
    // Capitals sort before small letters, which puts a=b last. Its equals sign is escaped in the
    // key but not in the value, so the first bare one on a line divides the two. The accented
    // letter is printed as it is.
    EXPECT_EQ(out.str(),
              "Balance=-3\n"
              "Bell=\\x07\n"
              "Blank=\n"
              "Note=two\\nlines \\\\ tab\\tend\n"
              "PlayerCoins=250\n"
              "PlayerName=Zoë\n"
              "a\\=b=x=y\n");
}

TEST_F(ProfileStoreTest, MakeDurableCompactsAndKeepsEverything) {
    // A hundred changes of one key leave a single value worth keeping, the sum of 100.
    for (std::int32_t i = 0; i < 100; ++i) ProfileStore::AddInt("TotalKills", 1);
    EXPECT_TRUE(ProfileStore::MakeDurable());
    EXPECT_EQ(ProfileStore::Path(), file_);
    Restart();
    EXPECT_EQ(ProfileStore::ReadInt("TotalKills"), 100);
}

}  // namespace
