#include "engine/prefs/posix_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::prefs {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        Reset();
        fd_ = other.Release();
    }
    return *this;
}

int UniqueFd::Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void UniqueFd::Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string ErrorText(int error) { return std::strerror(error); }

FileContents ReadRegularFile(const std::filesystem::path& path) {
    FileContents out;
    // O_NONBLOCK keeps open(2) from waiting on a FIFO that has no writer.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) {
        out.error = errno;
        // ENOTDIR: a parent is a plain file, so this file does not exist either; saving will say
        // precisely why it cannot create it.
        const bool missing = out.error == ENOENT || out.error == ENOTDIR;
        out.status = missing ? FileContents::Status::Missing : FileContents::Status::Error;
        return out;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        out.error = errno;
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.status = FileContents::Status::NotRegular;
        return out;
    }
    out.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.error = errno;
            out.bytes.clear();
            return out;
        }
        if (n == 0) break;
        out.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    out.status = FileContents::Status::Ok;
    return out;
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int MakeDirectories(const std::filesystem::path& dir, mode_t mode) {
    if (dir.empty()) return 0;
    struct stat info {};
    if (::stat(dir.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    const std::filesystem::path parent = dir.parent_path();
    if (parent != dir) {
        if (int error = MakeDirectories(parent, mode)) return error;
    }
    if (::mkdir(dir.c_str(), mode) != 0 && errno != EEXIST) return errno;
    return 0;
}

void SyncDirectory(const std::filesystem::path& dir) {
    UniqueFd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) ::fsync(fd.Get());
}

}  // namespace engine::prefs
