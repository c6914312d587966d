/*
 * Carries bytes both ways between one file and one storage key. Restore() decodes the stored text
 * into the file and has to run before the file is opened; FileChanged() then reads the whole file
 * back and stores it encoded. status_ remembers how storing went, so a run of refusals is logged
 * once, while told_ limits the player to a single notice whichever method raises it.
 */
#include "engine/prefs/storage_mirror.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "engine/core/log.hpp"
#include "engine/prefs/base64.hpp"
#include "engine/prefs/posix_file.hpp"

namespace engine::prefs {
namespace {

constexpr const char* kRefusedNotice =
    "This browser will not store the game's progress (its storage is full or blocked). "
    "You can keep playing, but progress is lost when the page is closed.";

int WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    // The directory comes first because O_CREAT makes the file but not the path to it. O_TRUNC
    // below matters when an older, longer file exists, whose tail would otherwise follow the new
    // bytes.
    if (const int error = MakeDirectories(file.parent_path(), 0700)) return error;
    UniqueFd out(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!out.Valid()) return errno;
    return WriteAll(out.Get(), bytes);
}

}  // namespace

StorageMirror::StorageMirror(TextStorage& storage, std::string key, std::filesystem::path file, Notice notice)
    : storage_(storage), key_(std::move(key)), file_(std::move(file)), notice_(std::move(notice)) {}

const char* StorageMirror::StatusName() const {
    switch (status_) {
        case Status::Ok: return "ok";
        case Status::MemoryOnly: return "memory";
        case Status::NoStorage: return "none";
    }
    return "none";
}

void StorageMirror::Tell(const std::string& text) {
    // The flag is set before the callback runs, so a notice that leads back here cannot repeat
    // itself.
    if (std::exchange(told_, true)) return;
    if (notice_) notice_(text);
}

void StorageMirror::Restore() {
    if (!storage_.Available()) {
        status_ = Status::NoStorage;
        Log("The browser gives the game no storage; the profile is kept in memory only");
        Tell(kRefusedNotice);
        return;
    }
    const std::optional<std::string> text = storage_.Read(key_);
    if (!text) return;  // a new profile
    std::optional<std::string> bytes = Base64Decode(*text);
    if (!bytes) {
        // Kept for inspection, as a damaged profile file is; the profile starts anew.
        const bool kept = storage_.Write(key_ + ".damaged", *text);
        Log("The browser's copy of the profile ({0}) is not readable; starting a new profile{1}", key_,
            kept ? Format(" and keeping the old text under {0}.damaged", key_) : std::string());
        return;
    }
    if (const int error = WriteWholeFile(file_, *bytes))
        Log("The browser's copy of the profile cannot be put in place ({0}); starting a new profile", ErrorText(error));
}

void StorageMirror::FileChanged(const std::filesystem::path& path) {
    // Paths are compared as spelled, without following links, so the caller must report the same
    // form the constructor was given. NoStorage is final: no write is tried after it.
    if (path != file_ || status_ == Status::NoStorage) return;
    const FileContents file = ReadRegularFile(file_);
    if (file.status != FileContents::Status::Ok) return;  // the store reports its own file's trouble
    if (storage_.Write(key_, Base64Encode(file.bytes))) {
        // Only the change from refused to accepted is logged, not each successful write.
        if (status_ == Status::MemoryOnly) Log("The browser stores the profile again");
        status_ = Status::Ok;
        return;
    }
    // This refusal continues an earlier one that was already logged; the next change will try
    // again.
    if (status_ == Status::MemoryOnly) return;
    status_ = Status::MemoryOnly;
    Log("The browser refused to store the profile ({0} bytes); changes are kept in memory and storing is retried "
        "with every change", file.bytes.size());
    Tell(kRefusedNotice);
}

void StorageMirror::SavingFailed(const std::filesystem::path& path, const std::string&) {
    // The in-memory file itself failed (the page out of memory): the player learns the same thing.
    if (path == file_) Tell(kRefusedNotice);
}

}  // namespace engine::prefs
