#pragma once
// The profile in a browser: the file lives in the page's in-memory file system, and its bytes are
// kept, base64-encoded, under one key of the browser's storage. Restore() puts the kept copy back
// as the file before the profile is opened; after every change that reaches the file the whole
// file is stored again, so a value written survives a reload or the tab closing right after.
//
// Storage that refuses a write (full, or blocked by the player's settings) is reported once, to
// the log and through `notice` for the player to see; play goes on with the profile in memory and
// every later change tries the storage again.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/file_mirror.hpp"

namespace engine::prefs {

/// A browser's text storage (localStorage), or a stand-in for tests.
class TextStorage {
public:
    virtual ~TextStorage() = default;
    /// False when there is no storage to reach at all (the browser denies it to the page).
    virtual bool Available() = 0;
    /// Nothing while the key is absent or cannot be read.
    virtual std::optional<std::string> Read(std::string_view key) = 0;
    /// False when the storage refuses the value (full, or blocked).
    virtual bool Write(std::string_view key, std::string_view value) = 0;
};

class StorageMirror final : public FileMirror {
public:
    enum class Status { Ok, MemoryOnly, NoStorage };
    using Notice = std::function<void(const std::string& text)>;

    StorageMirror(TextStorage& storage, std::string key, std::filesystem::path file, Notice notice);

    /// Writes the stored copy as `file` (or leaves no file for a new profile). A copy that is not
    /// base64 is kept under `key` + ".damaged" and the profile starts anew.
    void Restore();

    void FileChanged(const std::filesystem::path& path) override;
    void SavingFailed(const std::filesystem::path& path, const std::string& message) override;

    Status status() const { return status_; }
    /// "ok", "memory" (the storage refused a write) or "none" (no storage at all).
    const char* StatusName() const;

private:
    void Tell(const std::string& text);

    TextStorage& storage_;
    std::string key_;
    std::filesystem::path file_;
    Notice notice_;
    Status status_ = Status::Ok;
    bool told_ = false;  // the player has been told once; the log hears of every change of state
};

}  // namespace engine::prefs
