#include "engine/prefs/prefs_file.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/prefs/file_mirror.hpp"

namespace engine::prefs {
namespace {
FileMirror* g_mirror = nullptr;

// A journal may grow to this size, or to a multiple of its snapshot, before play pauses to
// compact it; scene loads and quitting compact it far more often in practice.
constexpr std::size_t kCompactFloorBytes = 1u << 20;
constexpr std::size_t kCompactSnapshotFactor = 4;
// At load, a file this much larger than its snapshot is rewritten straight away.
constexpr std::size_t kLoadCompactSlackBytes = 4096;
// Damaged copies are kept for the player to inspect; past this many something else is wrong.
constexpr int kMaxSetAsideCopies = 1000;

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path out = path;
    out += suffix;
    return out;
}

bool Exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}
}  // namespace

void SetFileMirror(FileMirror* mirror) { g_mirror = mirror; }
FileMirror* CurrentFileMirror() { return g_mirror; }

PrefsFile::PrefsFile(std::filesystem::path path) : path_(std::move(path)) {
    if (path_.empty()) {
        Log("No place to save the profile was found; the profile is kept in memory only");
        return;
    }
    Load();
}

const Value* PrefsFile::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void PrefsFile::Set(std::string_view key, Value value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), std::move(value)).first;
    } else {
        if (it->second == value) return;  // nothing changes, so the journal need not grow
        snapshotBytes_ -= RecordSize(it->first, it->second);
        it->second = std::move(value);
    }
    snapshotBytes_ += RecordSize(it->first, it->second);
    Journal(it->first, it->second);
}

std::vector<std::pair<std::string_view, const Value*>> PrefsFile::SortedEntries() const {
    std::vector<std::pair<std::string_view, const Value*>> out;
    out.reserve(entries_.size());
    for (const auto& [key, value] : entries_) out.emplace_back(key, &value);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

void PrefsFile::EndGroup() {
    if (groupDepth_ == 0 || --groupDepth_ > 0) return;
    std::vector<std::pair<std::string, Value>> changes = std::move(group_);
    group_.clear();
    if (!changes.empty()) {
        switch (state_) {
            case State::MemoryOnly:
            case State::Failed: break;
            case State::NotCreated:
                if (const int error = WriteSnapshot()) ReportFailure(error);
                break;
            case State::Journalling: {
                std::string record;
                if (changes.size() == 1) AppendRecord(record, changes.front().first, changes.front().second);
                else AppendGroupRecord(record, changes);
                AppendToJournal(record);
                break;
            }
        }
    }
    if (std::exchange(durableAfterGroup_, false)) MakeDurable();
}

bool PrefsFile::MakeDurable() {
    if (groupDepth_ > 0) {
        // A snapshot now would hold half a group; it is taken as soon as the group closes.
        durableAfterGroup_ = true;
        return false;
    }
    switch (state_) {
        case State::MemoryOnly: return false;
        case State::NotCreated:
            if (entries_.empty()) return true;
            break;
        case State::Journalling:
        case State::Failed: break;
    }
    const State before = state_;
    const int error = WriteSnapshot();
    if (error == 0) {
        if (failureReported_) Log("Profile {0} is being saved again", path_.string());
        failureReported_ = false;
        return true;
    }
    // The snapshot could not replace the file (a read-only directory, say) but the journal is
    // still good: syncing it gives the same durability, only without the compaction.
    if (before == State::Journalling && journal_.Valid() && ::fdatasync(journal_.Get()) == 0) {
        state_ = State::Journalling;
        PlanNextCompaction(true);
        return true;
    }
    ReportFailure(error);
    return false;
}

void PrefsFile::Load() {
    FileContents file = ReadRegularFile(path_);
    const std::string shown = path_.string();
    switch (file.status) {
        case FileContents::Status::Missing:
            Log("Profile {0} does not exist yet; starting a new profile", shown);
            state_ = State::NotCreated;
            return;
        case FileContents::Status::NotRegular:
            Log("Profile {0} is not a regular file; the profile is kept in memory only", shown);
            return;
        case FileContents::Status::Error:
            Log("Profile {0} cannot be read ({1}); it is left untouched and the profile is kept in memory only",
                shown, ErrorText(file.error));
            return;
        case FileContents::Status::Ok: break;
    }
    if (file.bytes.empty()) {
        Log("Profile {0} is empty; starting a new profile", shown);
        state_ = State::NotCreated;
        return;
    }

    const HeaderCheck header = CheckHeader(file.bytes);
    if (header.status == HeaderStatus::NotAPrefsFile) return SetAside("is not a profile file");
    if (header.status == HeaderStatus::NewerVersion)
        return SetAside(Format("has format version {0}, newer than this game reads", header.version));

    RecordReader reader(file.bytes);
    while (auto record = reader.Next()) {
        const std::string_view key = record->key;
        auto it = entries_.find(key);
        if (it != entries_.end()) {
            snapshotBytes_ -= RecordSize(it->first, it->second);
            it->second = std::move(record->value);
        } else {
            it = entries_.emplace(std::move(record->key), std::move(record->value)).first;
        }
        snapshotBytes_ += RecordSize(it->first, it->second);
    }
    if (reader.Damaged()) return SetAside(Format("is damaged at byte {0}", reader.Offset()));

    journal_ = UniqueFd(::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (!journal_.Valid()) {
        state_ = State::Failed;
        ReportFailure(errno);
        return;
    }
    state_ = State::Journalling;
    journalBytes_ = file.bytes.size();
    PlanNextCompaction(false);
    if (journalBytes_ > 2 * snapshotBytes_ + kLoadCompactSlackBytes) MakeDurable();
}

void PrefsFile::SetAside(const std::string& reason) {
    const std::string shown = path_.string();
    std::filesystem::path aside;
    int error = EEXIST;
    for (int n = 1; n <= kMaxSetAsideCopies; ++n) {
        aside = WithSuffix(path_, ".damaged-" + std::to_string(n));
        if (Exists(aside)) continue;
        error = ::rename(path_.c_str(), aside.c_str()) == 0 ? 0 : errno;
        break;
    }
    if (error != 0) {
        // Writing a clean file would destroy the only copy of whatever the damaged one holds.
        Log("Profile {0} {1}; kept {2} intact entries, but the file could not be moved aside ({3}), "
            "so it is left untouched and the profile is kept in memory only",
            shown, reason, entries_.size(), ErrorText(error));
        state_ = State::MemoryOnly;
        return;
    }
    Log("Profile {0} {1}; kept {2} intact entries and moved the file to {3}", shown, reason, entries_.size(),
        aside.string());
    state_ = State::NotCreated;
    error = WriteSnapshot();
    if (error != 0) ReportFailure(error);
}

void PrefsFile::Journal(std::string_view key, const Value& value) {
    if (groupDepth_ > 0) {
        group_.emplace_back(std::string(key), value);
        return;
    }
    switch (state_) {
        case State::MemoryOnly:
        case State::Failed: return;
        case State::NotCreated:
            if (const int error = WriteSnapshot()) ReportFailure(error);
            return;
        case State::Journalling: break;
    }
    std::string record;
    AppendRecord(record, key, value);
    AppendToJournal(record);
}

void PrefsFile::AppendToJournal(const std::string& record) {
    if (const int error = WriteAll(journal_.Get(), record)) {
        // Cut off any part that reached the file so the journal stays appendable; the loader
        // would drop a torn tail anyway, this just keeps the file tidy.
        if (::ftruncate(journal_.Get(), static_cast<off_t>(journalBytes_)) != 0) {
            // Nothing more to do: the tail is detected and dropped on the next load.
        }
        journal_.Reset();
        state_ = State::Failed;
        ReportFailure(error);
        return;
    }
    journalBytes_ += record.size();
    if (journalBytes_ >= compactAt_) MakeDurable();
    else if (g_mirror) g_mirror->FileChanged(path_);  // a compaction has told it already
}

int PrefsFile::WriteSnapshot() {
    const std::filesystem::path dir = path_.parent_path();
    const std::filesystem::path temp = WithSuffix(path_, ".tmp");
    auto fail = [&](int error) {
        ::unlink(temp.c_str());
        if (state_ == State::NotCreated) state_ = State::Failed;
        if (state_ == State::Journalling && !journal_.Valid()) state_ = State::Failed;
        return error;
    };
    if (const int error = MakeDirectories(dir, 0700)) return fail(error);

    std::string bytes;
    bytes.reserve(snapshotBytes_);
    AppendHeader(bytes);
    for (const auto& [key, value] : SortedEntries()) AppendRecord(bytes, key, *value);

    {
        UniqueFd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (!out.Valid()) return fail(errno);
        if (const int error = WriteAll(out.Get(), bytes)) return fail(error);
        if (::fsync(out.Get()) != 0) return fail(errno);
    }
    if (::rename(temp.c_str(), path_.c_str()) != 0) return fail(errno);
    SyncDirectory(dir);

    UniqueFd reopened(::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    const int openError = errno;  // read before closing the old journal can touch errno
    journal_ = std::move(reopened);
    if (!journal_.Valid()) {
        state_ = State::Failed;
        return openError;
    }
    state_ = State::Journalling;
    journalBytes_ = bytes.size();
    PlanNextCompaction(false);
    if (g_mirror) g_mirror->FileChanged(path_);
    return 0;
}

void PrefsFile::ReportFailure(int error) {
    if (failureReported_) return;
    failureReported_ = true;
    const std::string message = Format("Profile {0} cannot be saved ({1}); changes are kept in memory and saving is retried later",
                                       path_.string(), ErrorText(error));
    Log(message);
    if (g_mirror) g_mirror->SavingFailed(path_, message);
}

void PrefsFile::PlanNextCompaction(bool lastFailed) {
    compactAt_ = std::max(kCompactFloorBytes, kCompactSnapshotFactor * snapshotBytes_);
    // After a failed compaction wait for the journal to double, so a read-only directory never
    // turns every write into a sync.
    if (lastFailed) compactAt_ = std::max(compactAt_, 2 * journalBytes_);
}

}  // namespace engine::prefs
