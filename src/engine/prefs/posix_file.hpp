#pragma once
// Thin POSIX file helpers for the prefs store: errors come back as errno values (0 = success)
// so the caller can decide how loudly to report them.
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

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

/// write(2) until everything is written, retrying interrupted and short writes.
int WriteAll(int fd, std::string_view bytes);

/// Creates `dir` and any missing parents with `mode`; an existing directory is fine.
int MakeDirectories(const std::filesystem::path& dir, mode_t mode);

/// Makes a rename inside `dir` durable. Some file systems refuse to sync a directory; that is
/// not an error worth reporting, so nothing is returned.
void SyncDirectory(const std::filesystem::path& dir);

}  // namespace engine::prefs
