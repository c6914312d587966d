/*
 * Damages a small profile byte by byte and checks that a load keeps the records before the damage,
 * sets the damaged bytes aside unchanged and leaves a file that loads without complaint. SetUp
 * builds the intact bytes and notes where the second record begins. The tests derive broken
 * variants from them, or supply foreign content, and hand each to ExpectRecovered, which loads,
 * writes and loads again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/prefs/prefs_file.hpp"
#include "scratch_dir.hpp"

using engine::prefs::PrefsFile;
using engine::prefs::Value;

namespace {

// A file holding "Coins"=250 and then "PlayerName"="Ann", plus where the second record starts.
class PrefsFileDamage : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path source = dir_ / "source.dat";
        {
            PrefsFile store(source);
            store.Set("Coins", std::int32_t{250});
            // Measured between the two writes: the size after the first record is the offset at
            // which the second one starts. This relies on Set having reached the file when it
            // returns.
            secondRecordAt_ = std::filesystem::file_size(source);
            store.Set("PlayerName", std::string("Ann"));
        }
        intact_ = prefs_test::ReadBytes(source);
        ASSERT_GT(intact_.size(), secondRecordAt_);
    }

    // Loads `bytes` as a profile of its own and checks what survived and what was set aside.
    void ExpectRecovered(const std::string& bytes, bool coinsKept, const std::string& label) {
        SCOPED_TRACE(label);
        // A new name for each case means that the copy set aside gets number 1, and that nothing
        // left by an earlier case lies beside this file.
        const std::filesystem::path file = dir_ / ("case-" + std::to_string(++cases_) + ".dat");
        const std::filesystem::path aside = file.string() + ".damaged-1";
        prefs_test::WriteBytes(file, bytes);
        {
            engine::log::Capture log;
            PrefsFile store(file);
            // PlayerName is the last record, so damage anywhere in the file costs it. Coins
            // survives only if the damage lies behind it.
            EXPECT_EQ(store.Find("PlayerName"), nullptr);
            EXPECT_EQ(store.Find("Coins") != nullptr, coinsKept);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find(aside.string()), std::string::npos) << log.Lines()[0];
            EXPECT_EQ(prefs_test::ReadBytes(aside), bytes) << "the damaged copy is kept as it was";
            // Writes to the repaired file. Had the bad bytes stayed in place, this record would
            // sit behind them and be missing from the second load.
            store.Set("After", std::int32_t{7});
        }
        engine::log::Capture log;
        PrefsFile reopened(file);
        EXPECT_TRUE(log.Lines().empty()) << "the rewritten file is clean";
        EXPECT_EQ(reopened.Find("Coins") != nullptr, coinsKept);
        ASSERT_NE(reopened.Find("After"), nullptr);
        EXPECT_EQ(*reopened.Find("After"), Value(std::int32_t{7}));
    }

    prefs_test::QuietLog quiet_;
    prefs_test::ScratchDir dir_;
    std::string intact_;
    std::size_t secondRecordAt_ = 0;
    int cases_ = 0;
};

TEST_F(PrefsFileDamage, TornTailAtAnyByteKeepsEveryEarlierRecord) {
    // Starts one byte into the second record: a cut exactly at secondRecordAt_ would leave a whole
    // file holding just Coins, with no damage to report.
    for (std::size_t cut = secondRecordAt_ + 1; cut < intact_.size(); ++cut)
        ExpectRecovered(intact_.substr(0, cut), true, "cut at " + std::to_string(cut));
}

TEST_F(PrefsFileDamage, AnyFlippedBitIsCaughtAndOnlyLaterRecordsAreLost) {
    for (std::size_t at = 0; at < intact_.size(); ++at) {
        std::string bytes = intact_;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        // A flip in the header or the first record loses PlayerName too, although its own bytes
        // are whole, because nothing behind the damage is kept.
        ExpectRecovered(bytes, at >= secondRecordAt_, "bit flipped at " + std::to_string(at));
    }
}

TEST_F(PrefsFileDamage, FilesThatAreNotProfilesAreSetAsideAndReplaced) {
    // The explicit length of 8 keeps the zero bytes of the third entry, which would otherwise end
    // the string early.
    const std::string cases[] = {
        "PlayerCoins=100\nPlayerName=Ann\n",          // some other format
        "SA",                                          // torn header
        std::string("SAPF\x02\0\0\0", 8) + "future",  // a newer format we cannot read
        std::string(300, '\0'),                        // zero-filled, as after some crashes
    };
    for (const std::string& bytes : cases) ExpectRecovered(bytes, false, "content " + bytes.substr(0, 8));
}

TEST_F(PrefsFileDamage, EarlierDamagedCopiesAreNeverOverwritten) {
    const std::filesystem::path file = dir_ / "profile.dat";
    // Number 1 is taken before the load, so the new copy has to move on to number 2 and leave this
    // one as it is.
    prefs_test::WriteBytes(file.string() + ".damaged-1", "older copy");
    prefs_test::WriteBytes(file, "garbage");
    engine::log::Capture log;
    PrefsFile store(file);
    EXPECT_EQ(prefs_test::ReadBytes(file.string() + ".damaged-1"), "older copy");
    EXPECT_EQ(prefs_test::ReadBytes(file.string() + ".damaged-2"), "garbage");
    EXPECT_EQ(prefs_test::LinesWith(log, file.string() + ".damaged-2"), 1u);
}

}  // namespace
