#pragma once
// A key → value map kept in memory and mirrored to one file, so reads never touch storage and a
// value written survives the process being killed right after the write returns.
//
// Durability model:
//  * every change appends one checksummed record with a plain write(2); the page cache keeps it
//    through a process kill, and nothing waits on the disk during play;
//  * MakeDurable() writes a compact snapshot to a temporary file of this process, syncs it and
//    renames it over the file (then syncs the directory), so after it returns the data also
//    survives power loss;
//  * on load, a torn or corrupted tail is cut off: the intact records before it are kept, a copy
//    of the damaged bytes is put aside for inspection (`<file>.damaged-<n>`) and only then is a
//    clean file renamed over the damaged one, so a loadable profile is there at every instant;
//  * a start that finds no file but a damaged copy or a temporary file beside it recovers from
//    the best of them;
//  * one run at a time owns a profile: an advisory lock on `<file>.lock` is held for the store's
//    life, and a second run on the same profile reads it but never writes it;
//  * a symbolic link is followed: the file it names is what is written, the link stays.
// Problems never stop the game: they are logged once and the map goes on in memory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/prefs/posix_file.hpp"
#include "engine/prefs/prefs_value.hpp"
#include "engine/prefs/record_codec.hpp"

namespace engine::prefs {

class PrefsFile {
public:
    /// A map that lives in memory only; MakeDurable() has nothing to save.
    PrefsFile() = default;
    enum class Access {
        ReadWrite,  // mirror every change to the file, repairing and compacting it as needed
        ReadOnly,   // load only: the files on disk are left exactly as they are
    };

    /// Loads `path` (missing is a new, empty profile) and, for ReadWrite, mirrors every later
    /// change to it. The file and its directory (mode 0700) are created by the first change. An
    /// empty path (no home directory found) gives an in-memory map and says so in the log. A
    /// profile another run holds is loaded read-only; the log and a notice say so.
    explicit PrefsFile(std::filesystem::path path, Access access = Access::ReadWrite);

    PrefsFile(PrefsFile&&) noexcept = default;
    PrefsFile& operator=(PrefsFile&&) noexcept = default;
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;
    ~PrefsFile() = default;

    /// nullptr while the key is absent.
    const Value* Find(std::string_view key) const;
    /// Creates or replaces the entry; the change is in memory at once and journalled to the file.
    void Set(std::string_view key, Value value);
    std::size_t Size() const { return entries_.size(); }
    /// Every entry ordered by key (byte-wise); the views stay valid until the next Set.
    std::vector<std::pair<std::string_view, const Value*>> SortedEntries() const;

    /// Opens a record group: the changes until the matching EndGroup are in memory at once but
    /// reach the file as one record, so a kill leaves either none of them or all. Groups nest
    /// (the outermost one writes) and must close before the caller returns to the frame loop.
    void BeginGroup() { ++groupDepth_; }
    void EndGroup();

    /// Compacts the file and forces it to durable storage. True when everything written so far is
    /// on disk. A store that could not save retries here, so a freed disk resumes saving.
    bool MakeDurable();

    /// The bound file as it was given; empty for an in-memory map.
    const std::filesystem::path& Path() const { return path_; }
    /// True while changes reach the file (false for in-memory maps and after a save failure).
    bool Saving() const { return state_ == State::Journalling || state_ == State::NotCreated; }

private:
    enum class State {
        MemoryOnly,   // no file, or one we must not overwrite
        NotCreated,   // no file yet; the first change creates it
        Journalling,  // changes are appended to journal_
        Failed,       // saving failed (reported once); MakeDurable retries
    };

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    enum class Lock { Held, Busy, Unavailable };

    void Load(Access access);
    /// Reads the records of a whole file into entries_; the reason when it is not all intact.
    std::optional<std::string> ReadEntries(std::string_view bytes);
    /// Loads the best damaged copy or temporary file left beside a missing profile; its name, or
    /// empty when there is none.
    std::filesystem::path LoadLeftovers();
    /// Keeps the damaged bytes as a new `.damaged-<n>`, then writes the clean file over the old.
    void Repair(const std::string& bytes, const std::string& reason);
    /// Takes the profile's lock once; later calls give the first answer.
    Lock TakeLock();
    /// Says (once, in the log and as a notice) that another run owns the profile.
    void ReportInUse();
    void Journal(std::string_view key, const Value& value);
    /// Appends one encoded record (or group) to the journal, compacting when it has grown.
    void AppendToJournal(const std::string& record);
    /// Writes the whole map as a fresh file and reopens the journal on it; 0 or an errno value.
    int WriteSnapshot();
    void ReportFailure(int error);
    void PlanNextCompaction(bool lastFailed);

    std::filesystem::path path_;    // as given, for messages
    std::filesystem::path file_;    // path_ with its links followed: the file that is written
    UniqueFd lock_;
    bool lockTried_ = false;
    Lock lockState_ = Lock::Unavailable;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> entries_;
    UniqueFd journal_;
    State state_ = State::MemoryOnly;
    std::size_t journalBytes_ = 0;   // size of the file behind journal_
    std::size_t snapshotBytes_ = kHeaderSize;  // size a snapshot of entries_ would have
    std::size_t compactAt_ = 0;      // journal size that triggers a compaction during play
    bool failureReported_ = false;
    int groupDepth_ = 0;
    std::vector<std::pair<std::string, Value>> group_;  // the open group's changes, in order
    bool durableAfterGroup_ = false;  // MakeDurable was asked for while a group was open
};

}  // namespace engine::prefs
