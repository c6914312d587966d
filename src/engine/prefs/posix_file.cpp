/*
 * Wraps the POSIX calls that read, write, sync, rename, lock and list files, handing most failures
 * back as errno values. The wrappers pass through BeforeFileCall ahead of their file-system work,
 * so an armed counter can end the process at a chosen step. Descriptors travel in UniqueFd, which
 * closes them on every early return. WriteNewFile shows how the pieces combine: create, write
 * everything, sync, and remove the file if a later step failed.
 */
#include "engine/prefs/posix_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::prefs {
namespace {
// The crash seam; plain globals, because a test arms it in a child process that does nothing else.
std::uint64_t crashAt = 0;
std::uint64_t callsSinceArmed = 0;
int crashExitCode = 0;

void BeforeFileCall() {
    // The counter moves only while armed; armed with 3, two calls run and the third never does.
    // _exit skips destructors and exit handlers, so nothing gets tidied up that a real kill would
    // leave behind.
    if (crashAt != 0 && ++callsSinceArmed == crashAt) ::_exit(crashExitCode);
}

// A chain longer than this is a loop; the kernel's own limit is 40.
constexpr int kMaxLinkHops = 40;
}  // namespace

void CrashBeforeFileCall(std::uint64_t callNumber, int exitCode) {
    crashAt = callNumber;
    callsSinceArmed = 0;
    crashExitCode = exitCode;
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Without this test, moving an object onto itself would close its descriptor and keep -1.
    if (this != &other) {
        Reset();
        fd_ = other.Release();
    }
    return *this;
}

int UniqueFd::Release() {
    int fd = fd_;
    // Ownership passes to the caller; the destructor now has nothing to close.
    fd_ = -1;
    return fd;
}

// Closing changes nothing on disk, so it is no crash point.
void UniqueFd::Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string ErrorText(int error) { return std::strerror(error); }

UniqueFd OpenFile(const std::filesystem::path& path, int flags, mode_t mode) {
    BeforeFileCall();
    // O_CLOEXEC keeps the descriptor from being inherited by a program started with exec.
    return UniqueFd(::open(path.c_str(), flags | O_CLOEXEC, mode));
}

FileContents ReadRegularFile(const std::filesystem::path& path) {
    FileContents out;
    // O_NONBLOCK keeps open(2) from waiting on a FIFO that has no writer.
    UniqueFd fd = OpenFile(path, O_RDONLY | O_NONBLOCK);
    if (!fd.Valid()) {
        out.error = errno;
        // ENOTDIR: a parent is a plain file, so this file does not exist either; saving will say
        // precisely why it cannot create it.
        const bool missing = out.error == ENOENT || out.error == ENOTDIR;
        out.status = missing ? FileContents::Status::Missing : FileContents::Status::Error;
        return out;
    }
    struct stat info {};
    BeforeFileCall();
    // Checks the open descriptor rather than the path, so the file examined is the one read even
    // if the path is replaced meanwhile.
    if (::fstat(fd.Get(), &info) != 0) {
        // The status is still its default, Error, so only the errno value needs filling in.
        out.error = errno;
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.status = FileContents::Status::NotRegular;
        return out;
    }
    // The size is only a hint: reading goes on until read returns 0, so a file that grows
    // meanwhile is still read to its end.
    out.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        BeforeFileCall();
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.error = errno;
            // A partial read must not pass for a shorter file.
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
        BeforeFileCall();
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // A write of nothing sets no errno, and retrying it could loop forever.
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
    UniqueFd out = OpenFile(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (!out.Valid()) return errno;
    int error = WriteAll(out.Get(), bytes);
    if (error == 0) error = SyncFile(out.Get());
    if (error != 0) RemoveFile(path);  // ours (O_EXCL made it), and only part of what it should be
    return error;
}

int SyncFile(int fd) {
    BeforeFileCall();
    return ::fsync(fd) == 0 ? 0 : errno;
}

int SyncFileData(int fd) {
    // fdatasync may leave out metadata such as timestamps, but still flushes a changed file size,
    // which appended data needs to be read back.
    BeforeFileCall();
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

int TruncateFile(int fd, std::size_t size) {
    BeforeFileCall();
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    BeforeFileCall();
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RemoveFile(const std::filesystem::path& path) {
    BeforeFileCall();
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

bool PathTaken(const std::filesystem::path& path) {
    struct stat info {};
    BeforeFileCall();
    // lstat looks at a link itself, so a dangling link still counts as taken.
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

std::int64_t ModifiedTime(const std::filesystem::path& path) {
    struct stat info {};
    BeforeFileCall();
    if (::stat(path.c_str(), &info) != 0) return -1;
    return std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
}

int TryLockExclusive(int fd) {
    BeforeFileCall();
    // The lock belongs to the open file, so it lasts only while the descriptor, or a duplicate of
    // it, stays open.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        BeforeFileCall();
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec))) return at;
        std::filesystem::path target = std::filesystem::read_symlink(at, ec);
        if (ec) return at;
        // A relative target starts from the link's own directory: /a/link pointing to b/f becomes
        // /a/b/f.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return at;  // a loop: opening it fails with ELOOP and says so
}

std::vector<std::string> ListDirectory(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    BeforeFileCall();
    // The parent of a bare file name is an empty path, which stands for the current directory
    // here.
    for (std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

int MakeDirectories(const std::filesystem::path& dir, mode_t mode) {
    if (dir.empty()) return 0;
    struct stat info {};
    BeforeFileCall();
    // stat follows links, so a link to a directory is accepted as one.
    if (::stat(dir.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    const std::filesystem::path parent = dir.parent_path();
    // A root is its own parent, which ends the recursion. Otherwise parents come first: with only
    // a present, a/b/c makes a/b and then a/b/c.
    if (parent != dir) {
        if (int error = MakeDirectories(parent, mode)) return error;
    }
    BeforeFileCall();
    // EEXIST means that something else created the name after the stat above.
    if (::mkdir(dir.c_str(), mode) != 0 && errno != EEXIST) return errno;
    return 0;
}

void SyncDirectory(const std::filesystem::path& dir) {
    UniqueFd fd = OpenFile(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY);
    if (fd.Valid()) SyncFile(fd.Get());
}

}  // namespace engine::prefs
