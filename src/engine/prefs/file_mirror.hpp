#pragma once
// A copy of the profile file kept outside the file system, for platforms whose files do not
// outlive the run (a browser's in-memory file system): it hears of every change that reached the
// file and of every failure to save, and keeps its own copy up to date.
#include <filesystem>
#include <string>

namespace engine::prefs {

class FileMirror {
public:
    virtual ~FileMirror() = default;
    /// After each change that reached `path`: a journal record, a fresh snapshot.
    virtual void FileChanged(const std::filesystem::path& path) = 0;
    /// The store at `path` cannot save (the message is the one the log gets, once per failure).
    virtual void SavingFailed(const std::filesystem::path& path, const std::string& message) = 0;
};

/// The process's mirror, told by every PrefsFile; null (the default) for none. Not owned: the
/// installer keeps it alive while it is installed.
void SetFileMirror(FileMirror* mirror);
FileMirror* CurrentFileMirror();

}  // namespace engine::prefs
