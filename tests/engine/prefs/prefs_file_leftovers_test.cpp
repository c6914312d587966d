// A start that finds no profile but what a killed run left beside it: a damaged copy (an older
// game renamed the damaged file aside before writing the clean one) or a temporary snapshot.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/prefs/prefs_file.hpp"
#include "scratch_dir.hpp"

using engine::prefs::PrefsFile;
using engine::prefs::Value;

namespace {

// The leftovers are made from the bytes of a real profile, so they follow the current file format
// without the test spelling it out.
class PrefsFileLeftovers : public ::testing::Test {
protected:
    // The bytes of a profile holding Coins = `coins`, optionally with a torn record after it.
    std::string ProfileBytes(std::int32_t coins, bool torn) {
        const std::filesystem::path scratch = dir_ / "scratch.dat";
        // An existing scratch file would be loaded and appended to, and its older records would
        // end up in the returned bytes.
        std::filesystem::remove(scratch);
        { PrefsFile(scratch).Set("Coins", coins); }
        std::string bytes = prefs_test::ReadBytes(scratch);
        std::filesystem::remove(scratch);
        // The tail is 4 bytes followed by the 7 letters of "garbage", 11 in all. The length is
        // given because the zero bytes would otherwise end the string.
        return torn ? bytes + std::string("\x20\0\0\0garbage", 11) : bytes;
    }

    prefs_test::QuietLog quiet_;
    prefs_test::ScratchDir dir_;
    std::filesystem::path file_ = dir_ / "profile.dat";
};

TEST_F(PrefsFileLeftovers, AMissingProfileComesBackFromTheBestFileLeftBesideIt) {
    // `coins` in Left is what that file holds; in Case it is the value expected after recovery,
    // and `used` names the file it must come from.
    struct Left { const char* suffix; std::int32_t coins; bool torn; };
    struct Case { const char* label; std::vector<Left> files; const char* used; std::int32_t coins; };
    const Case cases[] = {
        {"a damaged copy only", {{".damaged-1", 250, true}}, ".damaged-1", 250},
        {"a temporary snapshot only", {{".tmp-4242", 300, false}}, ".tmp-4242", 300},
        {"an intact file beats a newer damaged one", {{".tmp", 300, false}, {".damaged-1", 250, true}}, ".tmp", 300},
        {"the newest of two damaged ones", {{".damaged-1", 100, true}, {".damaged-2", 200, true}}, ".damaged-2", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the directory between cases, because the profile recovered by the last one would
        // otherwise be found and no recovery would take place.
        std::filesystem::remove_all(dir_.Path());
        std::filesystem::create_directory(dir_.Path());
        // Files are written in the order listed, which is what makes the damaged copy the newer
        // file in the third case.
        for (const Left& left : c.files) prefs_test::WriteBytes(file_.string() + left.suffix, ProfileBytes(left.coins, left.torn));
        // Has the highest number and is written last, yet holds no entries. The search must pass
        // over it instead of simply taking the newest name.
        prefs_test::WriteBytes(file_.string() + ".damaged-9", "not a profile at all");
        {
            engine::log::Capture log;
            PrefsFile store(file_);
            ASSERT_NE(store.Find("Coins"), nullptr);
            EXPECT_EQ(*store.Find("Coins"), Value(c.coins));
            // One entry is counted, Coins; the torn record behind it in the damaged copies adds
            // nothing to the number.
            EXPECT_EQ(prefs_test::LinesWith(log, "recovered 1 entries from " + file_.string() + c.used), 1u)
                << (log.Lines().empty() ? "" : log.Lines()[0]);
            // Shows that the recovered profile accepts new writes, which the second load then has
            // to find.
            store.Set("After", std::int32_t{1});
        }
        engine::log::Capture log;
        PrefsFile reopened(file_);
        EXPECT_TRUE(log.Lines().empty()) << "the recovered profile is a clean file of its own";
        EXPECT_EQ(*reopened.Find("Coins"), Value(c.coins));
        EXPECT_NE(reopened.Find("After"), nullptr);
        EXPECT_TRUE(std::filesystem::exists(file_.string() + ".damaged-9")) << "nothing damaged is thrown away";
    }
}

}  // namespace
