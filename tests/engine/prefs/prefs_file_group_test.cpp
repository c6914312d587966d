// Record groups: several changes saved as one record, so a kill or a torn write leaves the saved
// profile from before all of them or after all of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/prefs/prefs_file.hpp"
#include "scratch_dir.hpp"

using engine::prefs::PrefsFile;
using engine::prefs::Value;

namespace {

// The tests tell the two states apart by the balance: PlayerCoins is 600 before the purchase and
// 100 after it. The item flag and the selection exist only after it, so a mix of the two states
// shows up at once.
class PrefsFileGroup : public ::testing::Test {
protected:
    /// The shop's purchase: the item flag, the selection and the balance, in one group.
    static void Purchase(PrefsFile& store) {
        store.BeginGroup();
        store.Set("Skin_7_IsPurchased", std::int32_t{1});
        store.Set("SelectedSkinID", std::int32_t{7});
        store.Set("PlayerCoins", std::int32_t{100});
        store.EndGroup();
    }
    /// A durable balance of 600, then a purchase journalled after it; returns where the purchase starts.
    std::size_t SavePurchaseAfterABalance() {
        {
            // This store has to close before the next one opens the same file, since a profile has
            // one writer at a time.
            PrefsFile store(file_);
            store.Set("PlayerCoins", std::int32_t{600});
            store.MakeDurable();
        }
        // The file holds just the balance at this point, so its size is the offset at which the
        // purchase is appended.
        const std::size_t before = std::filesystem::file_size(file_);
        PrefsFile store(file_);
        Purchase(store);
        return before;
    }
    // Returns -1 for a missing key, a value that no test here stores. A key holding another type
    // makes std::get throw.
    static std::int32_t IntOf(const PrefsFile& store, const char* key) {
        const Value* v = store.Find(key);
        return v ? std::get<std::int32_t>(*v) : -1;
    }

    prefs_test::QuietLog quiet_;
    prefs_test::ScratchDir dir_;
    std::filesystem::path file_ = dir_ / "profile.dat";
};

TEST_F(PrefsFileGroup, ChangesAreReadAtOnceAndComeBackTogether) {
    {
        PrefsFile store(file_);
        store.Set("PlayerCoins", std::int32_t{600});
        store.BeginGroup();
        store.Set("Skin_7_IsPurchased", std::int32_t{1});
        EXPECT_EQ(IntOf(store, "Skin_7_IsPurchased"), 1) << "a read inside the group sees the write";
        store.BeginGroup();  // nested: only the outermost end writes
        store.Set("SelectedSkinID", std::int32_t{7});
        store.EndGroup();
        // Comes after the inner EndGroup but still belongs to the outer group, so it is saved with
        // the two writes before it.
        store.Set("PlayerCoins", std::int32_t{100});
        store.EndGroup();
    }
    PrefsFile reopened(file_);
    EXPECT_EQ(IntOf(reopened, "Skin_7_IsPurchased"), 1);
    EXPECT_EQ(IntOf(reopened, "SelectedSkinID"), 7);
    EXPECT_EQ(IntOf(reopened, "PlayerCoins"), 100);
}

TEST_F(PrefsFileGroup, AGroupCutAnywhereLoadsNoneOfItsChanges) {
    const std::size_t before = SavePurchaseAfterABalance();
    const std::string whole = prefs_test::ReadBytes(file_);
    ASSERT_GT(whole.size(), before);
    // The first cut, at `before`, removes the group entirely and must load the same way as a
    // partial one. The full length is left out, because a whole group would rightly load as 100.
    for (std::size_t cut = before; cut < whole.size(); ++cut) {
        // A new directory for each cut keeps a repaired file or a damaged copy from the previous
        // round out of this load.
        prefs_test::ScratchDir scratch;
        const std::filesystem::path copy = scratch / "profile.dat";
        prefs_test::WriteBytes(copy, std::string_view(whole).substr(0, cut));
        PrefsFile loaded(copy);
        // The balance was made durable ahead of the group, so it must survive. A result of 100
        // would mean that part of a torn group was applied.
        EXPECT_EQ(IntOf(loaded, "PlayerCoins"), 600) << "cut at byte " << cut;
        EXPECT_EQ(loaded.Find("Skin_7_IsPurchased"), nullptr) << "cut at byte " << cut;
        EXPECT_EQ(loaded.Find("SelectedSkinID"), nullptr) << "cut at byte " << cut;
    }
}

TEST_F(PrefsFileGroup, AFlippedBitInsideAGroupDropsTheWholeGroup) {
    const std::size_t before = SavePurchaseAfterABalance();
    const std::string whole = prefs_test::ReadBytes(file_);
    // Samples every third byte from the start of the group, and each round damages a new copy of
    // the whole file.
    for (std::size_t at = before; at < whole.size(); at += 3) {
        std::string damaged = whole;
        // XOR with 0x10 inverts exactly one bit, so the byte is sure to differ from the original.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        prefs_test::ScratchDir scratch;
        const std::filesystem::path copy = scratch / "profile.dat";
        prefs_test::WriteBytes(copy, damaged);
        PrefsFile loaded(copy);
        EXPECT_EQ(IntOf(loaded, "PlayerCoins"), 600) << "bit flipped at byte " << at;
        EXPECT_EQ(loaded.Find("SelectedSkinID"), nullptr) << "bit flipped at byte " << at;
    }
}

TEST_F(PrefsFileGroup, AGroupStartsANewFileAndADurableRequestWaitsForItsEnd) {
    PrefsFile store(file_);
    store.BeginGroup();
    store.Set("ReceivedFreeBoosters", std::int32_t{1});
    EXPECT_FALSE(std::filesystem::exists(file_)) << "nothing reaches the file before the group ends";
    // The request is refused, not queued: it returns false, and the changes reach the file through
    // EndGroup below.
    EXPECT_FALSE(store.MakeDurable()) << "a snapshot now would hold half the group";
    store.Set("AvailableBoosterByID0", std::int32_t{3});
    store.EndGroup();
    // `store` is still open, so both values must have been written by EndGroup and not by its
    // destructor.
    PrefsFile reopened(file_);
    EXPECT_EQ(IntOf(reopened, "ReceivedFreeBoosters"), 1);
    EXPECT_EQ(IntOf(reopened, "AvailableBoosterByID0"), 3);
}

}  // namespace
