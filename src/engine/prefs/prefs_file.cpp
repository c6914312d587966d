#include "engine/prefs/prefs_file.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/core/notice.hpp"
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

constexpr const char* kDamagedSuffix = ".damaged-";
constexpr const char* kTempSuffix = ".tmp";

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path out = path;
    out += suffix;
    return out;
}

// Unique to this process, so two runs that somehow both save can never write one another's.
std::filesystem::path TempPathFor(const std::filesystem::path& file) {
    return WithSuffix(file, kTempSuffix + std::string("-") + std::to_string(::getpid()));
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
}  // namespace

void SetFileMirror(FileMirror* mirror) { g_mirror = mirror; }
FileMirror* CurrentFileMirror() { return g_mirror; }

PrefsFile::PrefsFile(std::filesystem::path path, Access access) : path_(std::move(path)) {
    if (path_.empty()) {
        Log("No place to save the profile was found; the profile is kept in memory only");
        return;
    }
    file_ = FollowLinks(path_);
    Load(access);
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
    if (state_ == State::MemoryOnly) return false;  // another run owns the file after all
    // The snapshot could not replace the file (a read-only directory, say) but the journal is
    // still good: syncing it gives the same durability, only without the compaction.
    if (before == State::Journalling && journal_.Valid() && SyncFileData(journal_.Get()) == 0) {
        state_ = State::Journalling;
        PlanNextCompaction(true);
        return true;
    }
    ReportFailure(error);
    return false;
}

void PrefsFile::Load(Access access) {
    bool writable = access == Access::ReadWrite;
    FileContents file = ReadRegularFile(file_);
    // Only a file we may go on to write needs the lock (never a device or a directory). The lock
    // lives beside the file, whose directory may not exist yet; then no other run can be using
    // it either, and the first save takes the lock.
    const bool mayWrite = file.status == FileContents::Status::Ok || file.status == FileContents::Status::Missing;
    if (writable && mayWrite && PathTaken(file_.parent_path().empty() ? "." : file_.parent_path())) {
        switch (TakeLock()) {
            case Lock::Busy:
                ReportInUse();
                writable = false;
                break;
            case Lock::Held:
                file = ReadRegularFile(file_);  // the run that held it until now may have saved since
                break;
            case Lock::Unavailable: break;
        }
    }

    const std::string shown = path_.string();
    switch (file.status) {
        case FileContents::Status::Missing: {
            const std::filesystem::path leftover = LoadLeftovers();
            if (leftover.empty()) {
                Log("Profile {0} does not exist yet; starting a new profile", shown);
                if (writable) state_ = State::NotCreated;
                return;
            }
            Log("Profile {0} was missing; recovered {1} entries from {2}", shown, entries_.size(), leftover.string());
            if (!writable) return;
            state_ = State::NotCreated;
            if (const int error = WriteSnapshot()) return ReportFailure(error);
            // A temporary file has served its purpose; a damaged copy stays for inspection.
            if (StartsWith(leftover.filename().string(), file_.filename().string() + kTempSuffix)) RemoveFile(leftover);
            return;
        }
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
        if (writable) state_ = State::NotCreated;
        return;
    }

    if (std::optional<std::string> damage = ReadEntries(file.bytes)) {
        if (writable) return Repair(file.bytes, *damage);
        Log("Profile {0} {1}; kept {2} intact entries and left the file as it is", shown, *damage, entries_.size());
        return;
    }
    if (!writable) return;

    journal_ = OpenFile(file_, O_WRONLY | O_APPEND);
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

std::optional<std::string> PrefsFile::ReadEntries(std::string_view bytes) {
    const HeaderCheck header = CheckHeader(bytes);
    if (header.status == HeaderStatus::NotAPrefsFile) return "is not a profile file";
    if (header.status == HeaderStatus::NewerVersion)
        return Format("has format version {0}, newer than this game reads", header.version);

    RecordReader reader(bytes);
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
    if (reader.Damaged()) return Format("is damaged at byte {0}", reader.Offset());
    return std::nullopt;
}

std::filesystem::path PrefsFile::LoadLeftovers() {
    const std::string name = file_.filename().string();
    struct Candidate {
        std::filesystem::path path;
        bool intact = false;
        std::int64_t modified = 0;
    };
    std::optional<Candidate> best;
    for (const std::string& entry : ListDirectory(file_.parent_path())) {
        if (!StartsWith(entry, name + kDamagedSuffix) && !StartsWith(entry, name + kTempSuffix)) continue;
        Candidate candidate{file_.parent_path() / entry};
        FileContents contents = ReadRegularFile(candidate.path);
        if (contents.status != FileContents::Status::Ok) continue;
        if (CheckHeader(contents.bytes).status != HeaderStatus::Ok) continue;
        PrefsFile probe;
        candidate.intact = !probe.ReadEntries(contents.bytes).has_value();
        candidate.modified = ModifiedTime(candidate.path);
        // An intact file beats a damaged one; among equals the newest wins.
        const bool better = !best || candidate.intact > best->intact ||
                            (candidate.intact == best->intact && candidate.modified > best->modified);
        if (better) best = std::move(candidate);
    }
    if (!best) return {};
    const FileContents chosen = ReadRegularFile(best->path);
    ReadEntries(chosen.bytes);
    return best->path;
}

void PrefsFile::Repair(const std::string& bytes, const std::string& reason) {
    const std::string shown = path_.string();
    std::filesystem::path aside;
    int error = EEXIST;
    for (int n = 1; n <= kMaxSetAsideCopies && error == EEXIST; ++n) {
        aside = WithSuffix(file_, kDamagedSuffix + std::to_string(n));
        if (PathTaken(aside)) continue;
        error = WriteNewFile(aside, bytes);  // EEXIST only if another program took the name just now
    }
    if (error != 0) {
        // Writing a clean file would destroy the only copy of whatever the damaged one holds.
        Log("Profile {0} {1}; kept {2} intact entries, but no copy of the file could be kept aside ({3}), "
            "so it is left untouched and the profile is kept in memory only",
            shown, reason, entries_.size(), ErrorText(error));
        state_ = State::MemoryOnly;
        return;
    }
    Log("Profile {0} {1}; kept {2} intact entries and a copy of the damaged file as {3}", shown, reason,
        entries_.size(), aside.string());
    state_ = State::NotCreated;
    // The clean file replaces the damaged one in a single rename: a kill before it leaves the
    // damaged file, which loads its intact part again.
    error = WriteSnapshot();
    if (error != 0) ReportFailure(error);
}

PrefsFile::Lock PrefsFile::TakeLock() {
    if (std::exchange(lockTried_, true)) return lockState_;
    UniqueFd fd = OpenFile(WithSuffix(file_, ".lock"), O_RDWR | O_CREAT, 0600);
    if (!fd.Valid()) {
        // No lock file can be made where the profile cannot be saved either (a read-only
        // directory): saving reports that itself, so there is nothing to add here.
        lockState_ = Lock::Unavailable;
        return lockState_;
    }
    const int error = TryLockExclusive(fd.Get());
    if (error == 0) {
        lock_ = std::move(fd);
        lockState_ = Lock::Held;
    } else if (error == EWOULDBLOCK) {
        lockState_ = Lock::Busy;
    } else {
        // A file system without locks: save as before; the temporary files are per process.
        Log("Profile {0} cannot be locked ({1}); another run on it could overwrite its saves", path_.string(),
            ErrorText(error));
        lockState_ = Lock::Unavailable;
    }
    return lockState_;
}

void PrefsFile::ReportInUse() {
    state_ = State::MemoryOnly;
    failureReported_ = true;  // nothing is retried, so no "cannot be saved" follows
    Log("Profile {0} is in use by another run of the game; this run reads it but saves nothing", path_.string());
    notice::Post("Your profile is open in another copy of the game, so this one saves nothing.");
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
        if (TruncateFile(journal_.Get(), journalBytes_) != 0) {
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
    const std::filesystem::path dir = file_.parent_path();
    const std::filesystem::path temp = TempPathFor(file_);
    auto fail = [&](int error) {
        RemoveFile(temp);
        if (state_ == State::NotCreated) state_ = State::Failed;
        if (state_ == State::Journalling && !journal_.Valid()) state_ = State::Failed;
        return error;
    };
    if (const int error = MakeDirectories(dir, 0700)) return fail(error);
    // The first save of a new profile may be the first moment its directory exists.
    if (TakeLock() == Lock::Busy) {
        ReportInUse();
        return EWOULDBLOCK;
    }

    std::string bytes;
    bytes.reserve(snapshotBytes_);
    AppendHeader(bytes);
    for (const auto& [key, value] : SortedEntries()) AppendRecord(bytes, key, *value);

    {
        UniqueFd out = OpenFile(temp, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (!out.Valid()) return fail(errno);
        if (const int error = WriteAll(out.Get(), bytes)) return fail(error);
        if (const int error = SyncFile(out.Get())) return fail(error);
    }
    if (const int error = RenameFile(temp, file_)) return fail(error);
    SyncDirectory(dir);

    UniqueFd reopened = OpenFile(file_, O_WRONLY | O_APPEND);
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
