/*
 * Checks how a profile behaves when its file is missing, empty, not a regular file, in a place
 * that cannot be written, out of room or unreadable. Values must stay readable from memory, and
 * the log must state the problem once instead of at each write. A test sets up the condition in a
 * scratch directory, starts a log capture before it opens the store, because loading already logs,
 * and then writes and checks. The out-of-room case runs in a forked child, whose file the parent
 * loads afterwards.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/prefs/prefs_file.hpp"
#include "scratch_dir.hpp"

using engine::prefs::PrefsFile;
using engine::prefs::Value;

namespace {

// Part of the log message that the tests count, so a change to the wording of that message has to
// be made here as well.
constexpr const char* kCannotSave = "cannot be saved";

class PrefsFileFailure : public ::testing::Test {
protected:
    prefs_test::QuietLog quiet_;
    prefs_test::ScratchDir dir_;
};

TEST_F(PrefsFileFailure, MissingOrEmptyFileStartsANewProfileThatSaves) {
    struct Case { const char* label; bool createEmpty; const char* logFragment; };
    // The label is also the file name, giving missing.dat and empty.dat, so the two cases do not
    // share a file.
    const Case cases[] = {{"missing", false, "does not exist yet"}, {"empty", true, "is empty"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::filesystem::path file = dir_ / (std::string(c.label) + ".dat");
        if (c.createEmpty) prefs_test::WriteBytes(file, "");
        {
            engine::log::Capture log;
            PrefsFile store(file);
            EXPECT_EQ(store.Size(), 0u);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find(c.logFragment), std::string::npos) << log.Lines()[0];
            EXPECT_NE(log.Lines()[0].find(file.string()), std::string::npos) << log.Lines()[0];
            store.Set("GamesPlayed", std::int32_t{1});
        }
        // The temporary store lives until the end of the whole expression, so the pointer from
        // Find is still valid during the comparison.
        EXPECT_EQ(*PrefsFile(file).Find("GamesPlayed"), Value(std::int32_t{1}));
    }
}

TEST_F(PrefsFileFailure, PathsThatAreNotFilesAreLeftAloneAndTheGameGoesOnInMemory) {
    const std::filesystem::path directory = dir_ / "a-directory";
    std::filesystem::create_directory(directory);
    const std::filesystem::path fifo = dir_ / "a-pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // opening it for reading must not wait for a writer
    for (const std::filesystem::path& path : {directory, fifo}) {
        SCOPED_TRACE(path.string());
        engine::log::Capture log;
        PrefsFile store(path);
        // Twenty writes and a MakeDurable follow the load, yet the log must still hold one line:
        // the problem is reported for the profile, not for each failed save.
        for (std::int32_t i = 0; i < 20; ++i) store.Set("Key" + std::to_string(i), i);
        EXPECT_EQ(store.Size(), 20u);
        EXPECT_EQ(*store.Find("Key19"), Value(std::int32_t{19}));
        EXPECT_FALSE(store.MakeDurable());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("not a regular file"), std::string::npos) << log.Lines()[0];
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".lock")) << "nothing is made beside what is not ours";
    }
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(PrefsFileFailure, UnwritableLocationKeepsEveryWriteInMemoryAndSaysSoOnce) {
    // `prepare` builds the obstacle under the given root and returns the profile path that runs
    // into it.
    struct Case {
        const char* label;
        bool needsPermissionChecks;  // root ignores directory permissions
        std::function<std::filesystem::path(const std::filesystem::path&)> prepare;
    };
    const Case cases[] = {
        {"parent is a plain file", false,
         [](const std::filesystem::path& root) {
             // A path below a plain file cannot be created by any user, root included, so this
             // case needs no permission check.
             prefs_test::WriteBytes(root / "blocker", "not a directory");
             return root / "blocker" / "snake-arena" / "profile.dat";
         }},
        {"read-only directory", true,
         [](const std::filesystem::path& root) {
             std::filesystem::create_directory(root / "locked");
             // Without the write permission, names in the directory can be looked up but no new
             // file can be created there.
             std::filesystem::permissions(root / "locked", std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec);
             return root / "locked" / "profile.dat";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.needsPermissionChecks && ::geteuid() == 0) {
            std::cout << "[   NOTE   ] skipping '" << c.label << "': running as root\n";
            continue;
        }
        const std::filesystem::path file = c.prepare(dir_.Path());
        engine::log::Capture log;
        PrefsFile store(file);
        for (std::int32_t i = 0; i < 50; ++i) store.Set("Key" + std::to_string(i), i);
        store.Set("PlayerName", std::string("Ann"));
        // Asked twice on purpose: the second failure must return false again without adding a
        // second line to the log.
        EXPECT_FALSE(store.MakeDurable());
        EXPECT_FALSE(store.MakeDurable());
        // 50 numbered keys plus PlayerName make 51, so no failed save removed an entry from
        // memory.
        EXPECT_EQ(store.Size(), 51u);
        EXPECT_EQ(*store.Find("Key49"), Value(std::int32_t{49}));
        EXPECT_EQ(*store.Find("PlayerName"), Value(std::string("Ann")));
        EXPECT_EQ(prefs_test::LinesWith(log, kCannotSave), 1u);
        EXPECT_EQ(prefs_test::LinesWith(log, file.string()), log.Lines().size()) << "every line names the file";
    }
}

// A write(2) that fails during play (full disk; a file size limit stands in for it) must not lose
// anything from memory, must say so once, and saving must resume once space is back. Run in a
// child so the lowered limit cannot affect the test runner.
TEST_F(PrefsFileFailure, FailingWritesAreKeptAndSavedOnceTheDiskHasRoomAgain) {
    const std::filesystem::path file = dir_ / "profile.dat";
    constexpr std::int32_t kValues = 200;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // A failed gtest check in the child would not reach the parent, so each step here has its own
    // exit code. _exit runs no destructors or exit handlers, which leaves the cleanup of the
    // inherited fixture to the parent.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write beyond the limit fails with EFBIG instead of killing the
        // process, and that failed write is what the test is after.
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. The hard limit stays as it was, so the process can raise
        // the soft one again later without privileges.
        const rlim_t original = limit.rlim_cur;
        limit.rlim_cur = 400;  // room for the header and a handful of records
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);

        engine::log::Capture log;
        PrefsFile store(file);
        for (std::int32_t i = 0; i < kValues; ++i) store.Set("Key" + std::to_string(i), i);
        // 400 bytes for 200 values would leave 2 bytes each, less than a key such as Key0 takes,
        // so saving must have failed by now.
        if (store.Saving()) ::_exit(11);
        for (std::int32_t i = 0; i < kValues; ++i) {
            const Value* v = store.Find("Key" + std::to_string(i));
            if (v == nullptr || *v != Value(i)) ::_exit(12);
        }
        if (prefs_test::LinesWith(log, kCannotSave) != 1) ::_exit(13);
        // A retry while the limit still holds has to fail too, and the count after it shows that
        // the failure is not logged again.
        if (store.MakeDurable()) ::_exit(14);  // still no room
        if (prefs_test::LinesWith(log, kCannotSave) != 1) ::_exit(15);

        limit.rlim_cur = original;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(16);
        // This call is what resumes saving. It has to write all the values held in memory,
        // including those whose own write failed earlier.
        if (!store.MakeDurable() || !store.Saving()) ::_exit(17);
        if (prefs_test::LinesWith(log, "is being saved again") != 1) ::_exit(18);
        store.Set("AfterRecovery", std::int32_t{1});
        ::raise(SIGKILL);  // no clean shutdown: the journal alone must carry the last write
        ::_exit(19);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by signal is the success path, because the child reaches SIGKILL only after all its
    // checks passed. A normal exit carries the code of the step that failed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped early with code " << WEXITSTATUS(status);

    engine::log::Capture log;
    PrefsFile reopened(file);
    EXPECT_TRUE(log.Lines().empty());
    // The 200 numbered keys plus AfterRecovery, 201 in all.
    EXPECT_EQ(reopened.Size(), static_cast<std::size_t>(kValues) + 1);
    for (std::int32_t i = 0; i < kValues; ++i) {
        const Value* v = reopened.Find("Key" + std::to_string(i));
        ASSERT_NE(v, nullptr) << i;
        EXPECT_EQ(*v, Value(i));
    }
    EXPECT_NE(reopened.Find("AfterRecovery"), nullptr);
}

TEST_F(PrefsFileFailure, UnreadableFileIsNeverOverwritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can read any file";
    const std::filesystem::path file = dir_ / "profile.dat";
    prefs_test::WriteBytes(file, "precious");
    // The directory itself stays writable, so renaming a new snapshot over this file would still
    // succeed. The protection has to come from the store, not from the file's permissions.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    engine::log::Capture log;
    {
        PrefsFile store(file);
        store.Set("Key", std::int32_t{1});
        EXPECT_EQ(*store.Find("Key"), Value(std::int32_t{1}));
        // The result is not checked here; what counts is that even an explicit request to save
        // leaves the bytes alone.
        store.MakeDurable();
    }
    EXPECT_EQ(log.Lines().size(), 1u);
    // Done after the store is gone, and only so that the test can read the file itself.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_EQ(prefs_test::ReadBytes(file), "precious");
}

}  // namespace
