#pragma once
// Thin POSIX file helpers for the prefs store: errors come back as errno values (0 = success)
// so the caller can decide how loudly to report them.
//
// Every file-system call the store makes goes through this file, so a test can stop the process
// right before any one of them (CrashBeforeFileCall) and prove that a kill at that instant loses
// nothing that was saved.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace engine::prefs {

/// Owns one file descriptor and closes it when dropped.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release();
    void Reset();

private:
    int fd_ = -1;
};

std::string ErrorText(int error);

struct FileContents {
    enum class Status { Ok, Missing, NotRegular, Error } status = Status::Error;
    std::string bytes;
    int error = 0;
};

/// Reads a whole regular file. Devices, pipes and directories are refused without reading, so
/// a path such as /dev/zero can never stall or exhaust memory.
FileContents ReadRegularFile(const std::filesystem::path& path);

/// open(2); on failure the result is invalid and errno says why.
UniqueFd OpenFile(const std::filesystem::path& path, int flags, mode_t mode = 0);
/// write(2) until everything is written, retrying interrupted and short writes.
int WriteAll(int fd, std::string_view bytes);
/// Writes `bytes` to a new file at `path` (never replacing one that exists: EEXIST) and syncs it;
/// on failure no part of it is left.
int WriteNewFile(const std::filesystem::path& path, std::string_view bytes);
int SyncFile(int fd);
int SyncFileData(int fd);
int TruncateFile(int fd, std::size_t size);
int RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);
int RemoveFile(const std::filesystem::path& path);
/// True when something (a file, a link, anything) is at `path`, or it cannot be told.
bool PathTaken(const std::filesystem::path& path);
/// Nanoseconds of the last change of the file at `path`; -1 when it cannot be read.
std::int64_t ModifiedTime(const std::filesystem::path& path);
/// Takes an exclusive advisory lock without waiting: 0, EWOULDBLOCK while another holds it, or
/// another errno value when the file system cannot lock.
int TryLockExclusive(int fd);

/// Follows `path` through any chain of symbolic links to the file they name (which may not
/// exist yet); a path that is no link comes back unchanged. Writing there keeps the links.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

/// The names of the entries of `dir` (no "." or ".."); empty when it cannot be read.
std::vector<std::string> ListDirectory(const std::filesystem::path& dir);

/// Creates `dir` and any missing parents with `mode`; an existing directory is fine.
int MakeDirectories(const std::filesystem::path& dir, mode_t mode);

/// Makes a rename inside `dir` durable. Some file systems refuse to sync a directory; that is
/// not an error worth reporting, so nothing is returned.
void SyncDirectory(const std::filesystem::path& dir);

/// Test seam: counting from this call, the `callNumber`-th file-system call made through this
/// file ends the process with `_exit(exitCode)` instead of running, as a kill at that instant
/// would. 0 disarms it.
void CrashBeforeFileCall(std::uint64_t callNumber, int exitCode);

}  // namespace engine::prefs
